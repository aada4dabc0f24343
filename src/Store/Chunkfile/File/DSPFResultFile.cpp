#include "Store/Chunkfile/File/DSPFResultFile.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Enum.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"
#include "Store/Chunkfile/File/Signature.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace Store {

namespace {

const char magicWord[] = "TAVOZELB";
const int magicWordLength = 8;

uint64_t takeNameSerial()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool isHostLittleEndian()
{
    const int one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

}  // namespace

bool DSPFResultFile::m_endiOk = isHostLittleEndian();

DSPFResultFile::DSPFResultFile(const Base::String& name) : m_name(name), m_nameSerial(takeNameSerial())
{
}

void DSPFResultFile::rename(const Base::String& name)
{
    m_name = name;
    m_nameSerial = takeNameSerial();
}

DSPFResultFile::~DSPFResultFile() = default;

int DSPFResultFile::getLength(int32_t)
{
    return getLengthInt32();
}

int DSPFResultFile::getLength(int64_t)
{
    return getLengthInt64();
}

int DSPFResultFile::getLength(double)
{
    return getLengthDouble();
}

int DSPFResultFile::getNumberOfCodeUnits(const Base::String& text)
{
    int units = 0;
    for (wchar_t ch : text) {
        // Beyond the Basic Multilingual Plane a surrogate pair; what UTF-16 cannot hold at all is
        // written as one replacement character.
        const uint32_t code = static_cast<uint32_t>(ch);
        units += code > 0xFFFF && code <= 0x10FFFF ? 2 : 1;
    }
    return units;
}

int DSPFResultFile::getLength(const Base::String& text)
{
    return getLengthInt32() + 2 * getNumberOfCodeUnits(text);
}

int DSPFResultFile::getLength(const Base::Value& value)
{
    // The class order of the value writer: an Enum is written as its number, any other kind as text.
    if (dynamic_cast<const Base::Boolean*>(&value) != nullptr ||
        dynamic_cast<const Base::Integer*>(&value) != nullptr) {
        return getLengthInt32() + getLengthInt32();
    }
    if (dynamic_cast<const Base::VRawValue*>(&value) != nullptr) {
        return getLengthInt32() + getLengthInt64();
    }
    if (dynamic_cast<const Base::Double*>(&value) != nullptr) {
        return getLengthInt32() + getLengthDouble();
    }
    if (const auto* text = dynamic_cast<const Base::VString*>(&value)) {
        return getLengthInt32() + getLength(text->toString());
    }
    if (dynamic_cast<const Base::Enum*>(&value) != nullptr) {
        return getLengthInt32() + getLengthInt32();
    }
    return getLengthInt32() + getLength(value.toString());
}

int DSPFResultFile::getLength(const Base::Value* value)
{
    if (value == nullptr) {
        return getLength(Base::VString(L"not defined"));
    }
    return getLength(*value);
}

int DSPFResultFile::getLength(const Signature& signature)
{
    return getLength(signature.getText());
}

int DSPFResultFile::getLength(const char*, int n, bool withCount)
{
    if (n < 0) {
        return -1;
    }
    return withCount ? n + getLengthInt32() : n;
}

const char* DSPFResultFile::getDSPFHeader()
{
    static const struct Header {
        Header()
        {
            std::snprintf(text, sizeof text, "%8s%02d%02d", magicWord, getDSPFVersionMajor(), getDSPFVersionMinor());
        }
        char text[16];
    } header;
    return header.text;
}

bool DSPFResultFile::isDSPFHeader(const char* text)
{
    return text != nullptr && std::strncmp(text, magicWord, magicWordLength) == 0;
}

}  // namespace Store
