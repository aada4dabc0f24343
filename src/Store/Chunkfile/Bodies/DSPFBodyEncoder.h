#ifndef STORE_DSPFBODYENCODER_H
#define STORE_DSPFBODYENCODER_H

#include "Base/Core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Base {
class Value;
}

namespace Store {

class Signature;

// Builds the bytes of chunk bodies in memory, in the encodings of the result-file format: numbers
// least significant byte first, Strings as an Int32 count of UTF-16 code units followed by the
// units, Values as a four-letter type identifier and their payload. The out file writes its typed
// fields through the same encodings, and chunk writers encode a whole body before its first byte
// reaches the file, so that a chunk that cannot be encoded leaves nothing behind.
class DSPFBodyEncoder {
public:
    DSPFBodyEncoder() = default;
    explicit DSPFBodyEncoder(size_t expectedSize) { m_bytes.reserve(expectedSize); }

    void writeInt32(int32_t value);
    void writeInt64(int64_t value);
    void writeDouble(double value);
    void writeString(const Base::String& text);
    // The kind is chosen by the value's class: Boolean, Integer, VRawValue, Double, VString, Enum, in
    // this order; any other value is written as the String of its text.
    void writeValue(const Base::Value& value);
    // A missing value is the String value "not defined".
    void writeValue(const Base::Value* value);
    void writeDoubleValue(double value);
    void writeSignature(const Signature& signature);
    void writeBytes(const void* data, size_t count);
    // Makes room for count Int32 at the end and returns where the first goes; the caller stores them
    // with storeInt32.
    unsigned char* appendInt32Slots(size_t count);
    static void storeInt32(unsigned char* where, int32_t value);

    const std::vector<unsigned char>& getBytes() const { return m_bytes; }
    size_t getSize() const { return m_bytes.size(); }
    void clear() { m_bytes.clear(); }

    // The Value type identifier (DSPFResultFile::ValueIdBool and its siblings) that writeValue writes.
    static int32_t getValueTypeId(const Base::Value& value);
    // The encoded lengths that a body's length is summed from, as the result file counts them.
    static int64_t getStringLength(const Base::String& text);
    static int64_t getValueLength(const Base::Value* value);
    static int64_t getSignatureLength(const Signature& signature);
    static constexpr int64_t doubleValueLength = 12;

private:
    std::vector<unsigned char> m_bytes;
};

}  // namespace Store

#endif
