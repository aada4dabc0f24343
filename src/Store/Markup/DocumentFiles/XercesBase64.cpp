/*
 * Turns bytes into Base64 lines and back through Xerces, and turns bytes of mixed encoding into
 * text. Both coder functions keep an XmlPlatform alive for the call and hold the coder's result in
 * a XercesBuffer, which frees it on every way out. The text conversion is separate: it walks the
 * bytes with utf8SequenceLength and converts whole runs of valid sequences at once.
 */
#include "Store/Markup/DocumentFiles/XercesBase64.h"

#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Writing/XmlEscape.h"

#include <xercesc/util/Base64.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace Store {

namespace {

XERCES_CPP_NAMESPACE_USE

class XercesBuffer {
public:
    explicit XercesBuffer(XMLByte* data) : m_data(data) { }
    // Releases through the same memory manager that the coder calls below pass in; copying is
    // deleted because two owners would free the block twice.
    ~XercesBuffer()
    {
        if (m_data != nullptr) {
            XMLPlatformUtils::fgMemoryManager->deallocate(m_data);
        }
    }
    XercesBuffer(const XercesBuffer&) = delete;
    XercesBuffer& operator=(const XercesBuffer&) = delete;
    XMLByte* get() const { return m_data; }

private:
    XMLByte* m_data;
};

// Length of the valid UTF-8 sequence at `position`, or 0 when none starts there.
size_t utf8SequenceLength(const std::string& bytes, size_t position)
{
    const auto byte = [&](size_t index) { return static_cast<unsigned char>(bytes[index]); };
    const unsigned char lead = byte(position);
    size_t length;
    unsigned minimum;
    unsigned codePoint;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input counts as invalid, which also keeps the loop
    // below within the string.
    if (position + length > bytes.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(position + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC,
        // and gives length 3.
        codePoint = (codePoint << 6) | (byte(position + i) & 0x3F);
    }
    // Rejects overlong forms (C0 80 yields 0, below the minimum 0x80), surrogates and values past
    // the Unicode range.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string encodeBase64Lines(const std::string& bytes)
{
    if (bytes.empty()) {
        return std::string();
    }
    // Declared before the buffer, so it is destroyed after the buffer has been released.
    XmlPlatform xerces;
    XMLSize_t length = 0;
    XercesBuffer encoded(Base64::encode(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), &length,
                                        XMLPlatformUtils::fgMemoryManager));
    std::string result;
    if (encoded.get() == nullptr) {
        return result;
    }
    for (XMLSize_t i = 0; i < length; ++i) {
        const char ch = static_cast<char>(encoded.get()[i]);
        if (ch == '\n') {
            result += xmlLineEnd;
        } else {
            result += ch;
        }
    }
    return result;
}

bool decodeBase64(const std::string& text, std::string& bytes)
{
    XmlPlatform xerces;
    XMLSize_t length = 0;
    XercesBuffer decoded(Base64::decode(reinterpret_cast<const XMLByte*>(text.c_str()), &length,
                                        XMLPlatformUtils::fgMemoryManager, Base64::Conf_RFC2045));
    // On failure the caller's `bytes` keep their old content.
    if (decoded.get() == nullptr) {
        return false;
    }
    bytes.assign(reinterpret_cast<const char*>(decoded.get()), length);
    return true;
}

bool isBlankText(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

Base::String textFromUtf8OrAnsi(const std::string& bytes)
{
    Base::String text;
    size_t runStart = 0;
    size_t position = 0;
    const auto flushRun = [&] {
        if (position > runStart) {
            text += Base::String(bytes.substr(runStart, position - runStart), false);
        }
    };
    while (position < bytes.size()) {
        const size_t length = utf8SequenceLength(bytes, position);
        if (length == 0) {
            // The valid run before the stray byte goes first, to keep the order. For 41 C3 A9 E9
            // 42 the run 41 C3 A9 is flushed, E9 is converted alone, and a new run starts at 42.
            flushRun();
            text += Base::String(std::string(1, bytes[position]), true);
            runStart = ++position;
        } else {
            position += length;
        }
    }
    flushRun();
    return text;
}

}  // namespace Store
