/*
 * Appends typed values to one growing byte vector, so the order of the write calls is the order of
 * the fields in the body. Larger encodings are put together from smaller ones: a Value is its
 * Int32 identifier followed by the payload that the matching write method appends. The length
 * methods do not look at the encoded bytes but ask DSPFResultFile, so an encoding changed here has
 * to be matched there.
 */
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Enum.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"
#include "Store/Chunkfile/File/DSPFResultFile.h"
#include "Store/Chunkfile/File/Signature.h"

#include <cstring>

namespace Store {

namespace {

const wchar_t* const notDefinedText = L"not defined";

// Characters that UTF-16 cannot hold travel as the replacement character.
uint32_t getEncodableCharacter(wchar_t ch)
{
    // Where wchar_t is signed and 32 bits wide, the cast turns a negative character into a code
    // above 0x10FFFF, so it is replaced as well.
    const uint32_t code = static_cast<uint32_t>(ch);
    return code > 0x10FFFF ? 0xFFFD : code;
}

// These names serve as case labels in writeValue, so they must stay compile-time constants.
const int32_t ValueIdBool = DSPFResultFile::ValueIdBool;
const int32_t ValueIdLong = DSPFResultFile::ValueIdLong;
const int32_t ValueIdQuad = DSPFResultFile::ValueIdQuad;
const int32_t ValueIdDouble = DSPFResultFile::ValueIdDouble;
const int32_t ValueIdString = DSPFResultFile::ValueIdString;

}  // namespace

void DSPFBodyEncoder::writeInt32(int32_t value)
{
    storeInt32(appendInt32Slots(1), value);
}

void DSPFBodyEncoder::writeInt64(int64_t value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    writeBytes(bytes, sizeof bytes);
}

void DSPFBodyEncoder::writeDouble(double value)
{
    // Doubles are stored as they stand in memory, on every host.
    writeBytes(&value, sizeof value);
}

void DSPFBodyEncoder::writeString(const Base::String& text)
{
    // The count sizes the buffer exactly and the loop below stores without a bounds check, so it
    // must include two units for each character that becomes a surrogate pair.
    const int64_t units = DSPFResultFile::getNumberOfCodeUnits(text);
    writeInt32(static_cast<int32_t>(units));
    const size_t start = m_bytes.size();
    m_bytes.resize(start + 2 * static_cast<size_t>(units));
    // Taken after the resize, which may move the storage.
    unsigned char* out = m_bytes.data() + start;
    auto putUnit = [&out](uint32_t unit) {
        *out++ = static_cast<unsigned char>(unit);
        *out++ = static_cast<unsigned char>(unit >> 8);
    };
    for (wchar_t ch : text) {
        const uint32_t code = getEncodableCharacter(ch);
        if (code >= 0x10000) {
            // Example: 0x1F600 less 0x10000 is 0xF600; its upper bits give 0xD83D and its low ten
            // bits 0xDE00.
            putUnit(0xD800 + ((code - 0x10000) >> 10));
            putUnit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            putUnit(code);
        }
    }
}

void DSPFBodyEncoder::writeValue(const Base::Value& value)
{
    const int32_t id = getValueTypeId(value);
    writeInt32(id);
    switch (id) {
    case ValueIdBool: writeInt32(value.toBoolean() ? 1 : 0); break;
    // Enum values arrive here too, because getValueTypeId gives them the same identifier as an
    // Integer.
    case ValueIdLong: writeInt32(value.toInt()); break;
    case ValueIdQuad: writeInt64(value.toRawValue().toInt64()); break;
    case ValueIdDouble: writeDouble(value.toDouble()); break;
    default: writeString(value.toString()); break;
    }
}

void DSPFBodyEncoder::writeValue(const Base::Value* value)
{
    if (value == nullptr) {
        writeInt32(ValueIdString);
        writeString(notDefinedText);
    } else {
        writeValue(*value);
    }
}

void DSPFBodyEncoder::writeDoubleValue(double value)
{
    // Identifier and double take 4 + 8 = 12 bytes, which is what doubleValueLength states.
    writeInt32(ValueIdDouble);
    writeDouble(value);
}

void DSPFBodyEncoder::writeSignature(const Signature& signature)
{
    writeString(signature.getText());
}

void DSPFBodyEncoder::writeBytes(const void* data, size_t count)
{
    // With a count of zero, data is not touched and may be null.
    if (count == 0) {
        return;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

unsigned char* DSPFBodyEncoder::appendInt32Slots(size_t count)
{
    const size_t start = m_bytes.size();
    // The new bytes are zero, so a slot that is never stored reads as 0. The returned pointer
    // holds only until the next call that grows m_bytes.
    m_bytes.resize(start + 4 * count);
    return m_bytes.data() + start;
}

void DSPFBodyEncoder::storeInt32(unsigned char* where, int32_t value)
{
    // Shifting the unsigned bits gives the same bytes on every host: -2 is stored as FE FF FF FF.
    const uint32_t bits = static_cast<uint32_t>(value);
    where[0] = static_cast<unsigned char>(bits);
    where[1] = static_cast<unsigned char>(bits >> 8);
    where[2] = static_cast<unsigned char>(bits >> 16);
    where[3] = static_cast<unsigned char>(bits >> 24);
}

int32_t DSPFBodyEncoder::getValueTypeId(const Base::Value& value)
{
    // dynamic_cast also matches derived classes, so the order of these tests decides for a value
    // that fits more than one.
    if (dynamic_cast<const Base::Boolean*>(&value) != nullptr) {
        return ValueIdBool;
    }
    if (dynamic_cast<const Base::Integer*>(&value) != nullptr) {
        return ValueIdLong;
    }
    if (dynamic_cast<const Base::VRawValue*>(&value) != nullptr) {
        return ValueIdQuad;
    }
    if (dynamic_cast<const Base::Double*>(&value) != nullptr) {
        return ValueIdDouble;
    }
    if (dynamic_cast<const Base::VString*>(&value) != nullptr) {
        return ValueIdString;
    }
    if (dynamic_cast<const Base::Enum*>(&value) != nullptr) {
        return ValueIdLong;
    }
    return ValueIdString;
}

int64_t DSPFBodyEncoder::getStringLength(const Base::String& text)
{
    return DSPFResultFile::getLength(text);
}

int64_t DSPFBodyEncoder::getValueLength(const Base::Value* value)
{
    return DSPFResultFile::getLength(value);
}

int64_t DSPFBodyEncoder::getSignatureLength(const Signature& signature)
{
    return DSPFResultFile::getLength(signature);
}

}  // namespace Store
