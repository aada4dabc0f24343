#ifndef STORE_DSPFRESULTFILE_H
#define STORE_DSPFRESULTFILE_H

#include "Base/Core/String.h"

#include <cstdint>

namespace Base {
class Value;
}  // namespace Base

namespace Store {

class Signature;

// What the input and output result files share: the file's name and the format's constants.
//
// A result file is the 12 characters "TAVOZELB0101" (magic word and structure level) followed by
// chunks. All numbers are little-endian. A String is an Int32 count of UTF-16 code units and the
// units; an Array an Int32 byte count and the bytes; a Value an Int32 type identifier (BOOL, LONG,
// QUAD, DOUB, STRG as four letters) and its payload; a Signature is read as an Array and written
// as a String.
class DSPFResultFile {
public:
    explicit DSPFResultFile(const Base::String& name);
    virtual ~DSPFResultFile();

    DSPFResultFile(const DSPFResultFile&) = delete;
    DSPFResultFile& operator=(const DSPFResultFile&) = delete;

    // The file's full path.
    const Base::String& getName() const { return m_name; }
    // A number that no other name of a result file object in the process has had: the same number,
    // the same name, known without comparing the texts.
    uint64_t getNameSerial() const { return m_nameSerial; }

    // Value type identifiers.
    static constexpr int ValueIdBool = 0x424F4F4C;  // BOOL
    static constexpr int ValueIdLong = 0x4C4F4E47;  // LONG
    static constexpr int ValueIdQuad = 0x51554144;  // QUAD
    static constexpr int ValueIdDouble = 0x444F5542;  // DOUB
    static constexpr int ValueIdString = 0x53545247;  // STRG

    static int getLengthInt32() { return 4; }
    static int getLengthInt64() { return 8; }
    static int getLengthDouble() { return 8; }

    // The number of bytes each field takes in a file.
    static int getLength(int32_t value);
    static int getLength(int64_t value);
    static int getLength(double value);
    // 4 + 2 x the number of UTF-16 code units.
    static int getLength(const Base::String& text);
    // 4 + the payload by the value's class: Boolean, Integer and Enum 4, VRawValue and Double 8,
    // any other class the String of its text.
    static int getLength(const Base::Value& value);
    // A null value is written as the text value "not defined": 30.
    static int getLength(const Base::Value* value);
    static int getLength(const Signature& signature);
    // -1 for a negative n; n + 4 with the count, else n.
    static int getLength(const char* data, int n, bool withCount);

    // The number of UTF-16 code units of a text.
    static int getNumberOfCodeUnits(const Base::String& text);

    // "TAVOZELB0101", 12 characters (kept in a buffer of 16).
    static const char* getDSPFHeader();
    static int getDSPFHeaderLength() { return 12; }
    // Whether the text starts with the 8-character magic word.
    static bool isDSPFHeader(const char* text);
    static int getDSPFVersionMajor() { return 1; }
    static int getDSPFVersionMinor() { return 1; }
    static Base::String getStructureLevelMajorId() { return L"01"; }
    static Base::String getStructureLevelMinorId() { return L"01"; }

    // Whether the host stores an int's least significant byte first; set when the library is
    // loaded. When false, the bytes of every Int32 and Int64 are reversed on their way to and from
    // a file; Doubles and String units are copied as they are.
    static bool m_endiOk;

protected:
    // A new name, with a new number.
    void rename(const Base::String& name);

    // Read by the files' messages; changed through rename only.
    Base::String m_name;

private:
    uint64_t m_nameSerial;
};

}  // namespace Store

#endif
