#include "Store/Markup/Writing/XmlEscape.h"

#include "Store/Markup/Core/StoreException.h"

#include <cstdio>

namespace Store {

namespace {

bool isXmlCharacter(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
        (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

[[noreturn]] void refuseCharacter(char32_t code)
{
    wchar_t number[16];
    std::swprintf(number, sizeof number / sizeof number[0], L"U+%04X", static_cast<unsigned>(code));
    throw StoreException(Base::String(L"The character ") + number + L" cannot be written into an XML document");
}

std::string escape(const Base::String& text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<char32_t>(text[i]);
        if (!isXmlCharacter(code)) {
            refuseCharacter(code);
        }
        switch (code) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'"': out += attribute ? "&quot;" : "\""; break;
        case U'\t': out += attribute ? "&#9;" : "\t"; break;
        case U'\n': out += attribute ? "&#10;" : "\n"; break;
        case U'\r': out += "&#13;"; break;
        case U'>': out += (!attribute && i >= 2 && text[i - 1] == L']' && text[i - 2] == L']') ? "&gt;" : ">"; break;
        default: appendUtf8(out, code); break;
        }
    }
    return out;
}

bool isPlain(wchar_t code)
{
    return code >= 0x20 && code < 0x7F && code != L'&' && code != L'<' && code != L'"' && code != L'>';
}

// One pass straight into the output: the text's length is reserved at once and plain printable ASCII
// narrowed into it; from the first other character on, each is written as escape writes it.
void appendEscaped(std::string& out, const Base::String& text, bool attribute)
{
    const wchar_t* const chars = text.data();
    const size_t size = text.size();
    const size_t mark = out.size();
    out.resize(mark + size);
    char* target = &out[mark];
    size_t i = 0;
    for (; i < size && isPlain(chars[i]); ++i) {
        target[i] = static_cast<char>(chars[i]);
    }
    if (i == size) {
        return;
    }
    out.resize(mark + i);
    for (; i < size; ++i) {
        const auto code = static_cast<char32_t>(chars[i]);
        if (isPlain(chars[i])) {
            out.push_back(static_cast<char>(code));
            continue;
        }
        if (!isXmlCharacter(code)) {
            // A refused text leaves the output as it was.
            out.resize(mark);
            refuseCharacter(code);
        }
        switch (code) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'"': out += attribute ? "&quot;" : "\""; break;
        case U'\t': out += attribute ? "&#9;" : "\t"; break;
        case U'\n': out += attribute ? "&#10;" : "\n"; break;
        case U'\r': out += "&#13;"; break;
        case U'>': out += (!attribute && i >= 2 && chars[i - 1] == L']' && chars[i - 2] == L']') ? "&gt;" : ">"; break;
        default: appendUtf8(out, code); break;
        }
    }
}

}  // namespace

void appendXmlAttribute(std::string& out, const Base::String& text)
{
    appendEscaped(out, text, true);
}

void appendXmlText(std::string& out, const Base::String& text)
{
    appendEscaped(out, text, false);
}

std::string escapeXmlAttribute(const Base::String& text)
{
    return escape(text, true);
}

std::string escapeXmlText(const Base::String& text)
{
    return escape(text, false);
}

}  // namespace Store
