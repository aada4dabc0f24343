#ifndef MULTIPAKOUT_MULTIPAKFILE_H
#define MULTIPAKOUT_MULTIPAKFILE_H

// One MultiPak file in memory: a text header of 61 fields in a fixed order between "SOFH" and "EOFH",
// then a binary part of a 16-byte header, one 96-byte region descriptor per data block and the blocks.

#include "Base/Core/String.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace PlugIn {

// One header line: written as "key: value" CR LF unless the value is empty.
struct MultiPakHeaderField {
    Base::String key;
    Base::String value;
};

// A header field of several lines with one key: one line per non-empty value, in order.
struct MultiPakHeaderList {
    Base::String key;
    std::vector<Base::String> values;
};

// The 61 fields in file order. Keys are fixed and held once for all headers; a header holds the values.
// Asking for a key that is not one of them, or for a single field as a list or the other way round,
// throws std::out_of_range (a fault of the caller, not of the data).
class MultiPakHeader {
public:
    static constexpr size_t fieldCount = 61;
    static constexpr size_t listCount = 5;

    MultiPakHeader();

    // The value of a single field.
    Base::String& operator[](const wchar_t* key);
    const Base::String& operator[](const wchar_t* key) const;
    // The field as key and value.
    MultiPakHeaderField getField(const wchar_t* key) const;
    MultiPakHeaderList& getList(const wchar_t* key);
    const MultiPakHeaderList& getList(const wchar_t* key) const;

    // The fields in file order.
    void write(std::ostream& stream) const;

private:
    std::array<Base::String, fieldCount - listCount> m_values;
    std::array<MultiPakHeaderList, listCount> m_lists;
};

// Words 1, descriptor count N, N x 96 and 16, written little-endian.
struct MultiPakBinaryHeader {
    std::array<uint32_t, 4> words{};
};

// A 96-byte region descriptor; texts are NUL-padded fields of the given sizes (longer texts are cut).
struct MultiPakRegionDescriptor {
    static constexpr size_t size = 96;

    uint32_t blockNumber = 0;
    uint32_t firstFormatCode = 0;
    uint32_t secondFormatCode = 0;
    uint32_t layoutFlag = 0;
    uint32_t blockCode = 0;
    std::array<uint32_t, 3> extents{};
    std::array<std::string, 3> axisLabels;  // 8 bytes each
    std::string unitLabel;  // 16 bytes
    std::string elementType = "f8";  // 4 bytes
    uint32_t byteCount = 0;
    uint32_t dataOffset = 0;
    uint32_t trailingCode = 0;

    // The 96 bytes as written.
    std::array<char, size> toBytes() const;
};

class MultiPakFile {
public:
    MultiPakFile();

    // Header, binary header, descriptors and data blocks, in this order, into a binary stream.
    void write(std::ostream& stream) const;
    void writeHeader(std::ostream& stream) const;
    void writeBinaryHeader(std::ostream& stream) const;
    void writeRegionDescriptors(std::ostream& stream) const;
    void writeDataBlocks(std::ostream& stream) const;

    // "Platform", "Technique", "FileType", "FileDate", "NoSpectralReg" and "NoSpatialArea" all set.
    bool hasMandatoryFields() const;

    // The data block of the doubles, 8 bytes each, little-endian.
    static std::vector<char> toBlock(const double* values, size_t count);
    // The same bytes into `out`, which must hold count x 8 bytes.
    static void toBlock(const double* values, size_t count, char* out);
    static std::vector<char> toBlock(const std::vector<double>& values)
    {
        return toBlock(values.data(), values.size());
    }

    MultiPakHeader header;
    MultiPakBinaryHeader binaryHeader;
    std::vector<MultiPakRegionDescriptor> regionDescriptors;
    std::vector<std::vector<char>> dataBlocks;
};

// A value's 8-bit text as the header line takes it: a CR or LF inside it becomes a blank, so that a
// value can never start a line of its own (a forged "EOFH" would move the binary part).
std::string toHeaderText(const Base::String& text);

std::ostream& operator<<(std::ostream& stream, const MultiPakHeaderField& field);
std::ostream& operator<<(std::ostream& stream, const MultiPakHeaderList& list);

}  // namespace PlugIn

#endif
