/*
 * Converts between wide text and its 8-bit and UTF-16 forms, and adds editing operations to the
 * wide string. The 8-bit conversions run through widen and narrow, which ask the platform
 * converter for the size first and then fill a buffer. Editing methods that return a reference
 * change the object in place, while toLower, toUpper and tokenize leave it alone. OString joins
 * text and stream: its buffer appends what is written to the owner's text at once, so no flush is
 * needed.
 */
#include "Base/Core/String.h"

#include "Platform/Conversion/Conversion.h"

#include <cstdint>
#include <istream>

namespace Base {

namespace {

// Null, empty and unconvertible input all give an empty string, so a caller cannot tell a failed
// conversion from empty text.
String widen(const char* text, bool ansi)
{
    if (text == nullptr || *text == '\0') {
        return String();
    }
    const auto convert = ansi ? atowchar : mbtowchar;
    // The size is taken to include the terminator: a needed of 4 leaves 3 characters after the
    // resize below.
    const unsigned needed = convert(text, nullptr, 0);
    if (needed == 0) {
        return String();
    }
    std::wstring buffer(needed, L'\0');
    if (convert(text, buffer.data(), needed) == 0) {
        return String();
    }
    buffer.resize(needed - 1);
    return String(std::move(buffer));
}

void narrow(const wchar_t* text, bool ansi, std::string& target)
{
    // Plain ASCII reads the same in both encodings: one pass and no conversion (log lines, file names
    // and most other texts are plain ASCII).
    const wchar_t* end = text;
    // The unsigned cast keeps a negative value, possible where wchar_t is signed, from passing as
    // ASCII.
    while (*end != 0 && static_cast<uint32_t>(*end) < 0x80) {
        ++end;
    }
    if (*end == 0) {
        target.resize(static_cast<size_t>(end - text));
        for (size_t index = 0; index < target.size(); ++index) {
            target[index] = static_cast<char>(text[index]);
        }
        return;
    }
    const auto convert = ansi ? wchartoa : wchartomb;
    const unsigned needed = convert(text, nullptr, 0);
    target.assign(needed, '\0');
    if (needed == 0 || convert(text, target.data(), needed) == 0) {
        target.clear();
        return;
    }
    target.resize(needed - 1);
}

}  // namespace

String::String(const char* text, bool ansi) : std::wstring(widen(text, ansi))
{
}

// Passing c_str means that the text ends at the first embedded null character.
String::String(const std::string& text, bool ansi) : std::wstring(widen(text.c_str(), ansi))
{
}

String::String(const wchar_t* text)
{
    if (text != nullptr) {
        assign(text);
    }
}

String::String(const unsigned short* utf16)
{
    if (utf16 == nullptr) {
        return;
    }
    // This count is used as one without the terminator, unlike the one in widen, hence the extra
    // unit of room.
    const unsigned length = wchar2tonative(utf16, nullptr, 0);
    std::wstring buffer(length + 1, L'\0');
    wchar2tonative(utf16, buffer.data(), length + 1);
    buffer.resize(length);
    std::wstring::operator=(std::move(buffer));
}

String& String::operator=(const std::wstring& text)
{
    std::wstring::operator=(text);
    return *this;
}

String& String::operator=(const wchar_t* text)
{
    clear();
    if (text != nullptr) {
        assign(text);
    }
    return *this;
}

String& String::operator=(const char* text)
{
    // Assigned 8-bit text is read as ANSI; UTF-8 text has to go through the constructor with the
    // flag set to false.
    std::wstring::operator=(widen(text, true));
    return *this;
}

String& String::operator=(const std::string& text)
{
    std::wstring::operator=(widen(text.c_str(), true));
    return *this;
}

std::string String::getString(bool ansi) const
{
    std::string text;
    getString(text, ansi);
    return text;
}

void String::getString(std::string& target, bool ansi) const
{
    if (empty()) {
        target.clear();
        return;
    }
    narrow(c_str(), ansi, target);
}

void String::toUCS2(short* destination, unsigned size) const
{
    if (destination == nullptr || size == 0) {
        return;
    }
    std::vector<unsigned short> units(size + 1, 0);
    const unsigned length = wchar4towchar2(c_str(), units.data(), size + 1);
    const unsigned copied = std::min(length, size);
    for (unsigned i = 0; i < copied; ++i) {
        destination[i] = static_cast<short>(units[i]);
    }
    // The terminator lands at size - 1 at the latest. With size 4 and a length of 6, four units
    // are copied and the last is then overwritten by 0, which leaves three.
    destination[std::min(length, size - 1)] = 0;
}

void String::fromUCS2(const short* source, unsigned)
{
    *this = String(reinterpret_cast<const unsigned short*>(source));
}

String& String::operator+=(const String& text)
{
    append(text);
    return *this;
}

String& String::operator+=(const wchar_t* text)
{
    if (text != nullptr) {
        append(text);
    }
    return *this;
}

String& String::operator+=(wchar_t ch)
{
    push_back(ch);
    return *this;
}

String String::toLower() const
{
    // The count takes in the terminator, so the length given to pwcslwr covers it; building the
    // result from c_str drops it again.
    std::wstring buffer(c_str(), size() + 1);
    pwcslwr(buffer.data(), size() + 1);
    return String(buffer.c_str());
}

String String::toUpper() const
{
    std::wstring buffer(c_str(), size() + 1);
    pwcsupr(buffer.data(), size() + 1);
    return String(buffer.c_str());
}

String& String::trim()
{
    static const wchar_t blanks[] = L" \t\n\r";
    const size_type first = find_first_not_of(blanks);
    if (first == npos) {
        clear();
        return *this;
    }
    const size_type last = find_last_not_of(blanks);
    std::wstring::operator=(substr(first, last - first + 1));
    return *this;
}

// With keepEmpty, "a;;b" split at ";" gives "a", "" and "b", and "a;" gives "a" and ""; without
// it, empty tokens are left out. An empty text gives no tokens in either mode.
std::vector<String> String::tokenize(wchar_t separator, bool keepEmpty) const
{
    std::vector<String> tokens;
    if (empty()) {
        return tokens;
    }
    size_type p = find(separator);
    String first(substr(0, p));
    if (keepEmpty || !first.empty()) {
        tokens.push_back(std::move(first));
    }
    while (p != npos) {
        const size_type start = keepEmpty ? p + 1 : find_first_not_of(separator, p);
        p = start == npos ? npos : find(separator, start);
        if (!keepEmpty && (start == p || start == npos)) {
            continue;
        }
        tokens.emplace_back(substr(start, p == npos ? npos : p - start));
    }
    return tokens;
}

String& String::remove(const String& pattern, int start)
{
    // An empty pattern would be found again without end, since erasing it changes nothing.
    if (pattern.empty() || start < 0) {
        return *this;
    }
    const auto from = static_cast<size_type>(start);
    // Each search starts at the same place again, so a match formed by joining the remains goes
    // too: removing "ab" from "aabb" leaves "ab" and then nothing.
    for (size_type p = find(pattern, from); p != npos; p = find(pattern, from)) {
        erase(p, pattern.size());
    }
    return *this;
}

String& String::findAndReplace(const String& what, const String& replacement, int start)
{
    if (start < 0) {
        return *this;
    }
    // Replaces the first match only. An empty search text matches at start, so the replacement is
    // inserted there.
    const size_type p = find(what, static_cast<size_type>(start));
    if (p != npos) {
        replace(p, what.size(), replacement);
    }
    return *this;
}

String& String::replaceEnvironment()
{
    if (empty()) {
        return *this;
    }
    std::wstring result;
    size_type pos = 0;
    while (pos < size()) {
        const size_type p1 = find(L'%', pos);
        const size_type p2 = p1 == npos ? npos : find(L'%', p1 + 1);
        if (p1 == npos || p2 == npos) {
            // Without a pair of percent signs ahead, the rest is literal text.
            result.append(*this, pos, npos);
            break;
        }
        if (pos < p1) {
            result.append(*this, pos, p1 - pos);
            pos = p1;
            continue;
        }
        const std::wstring name = substr(p1 + 1, p2 - p1 - 1);
        unsigned required = 0;
        pwgetenv(&required, nullptr, 0, name.c_str());
        if (required == 0) {
            // An unknown name stays as text, but its closing percent sign is kept back because it
            // may open the next name: with x unset and HOME set to /h, "%x%HOME%" becomes "%x/h".
            result.append(*this, p1, p2 - p1);
            pos = p2;
            continue;
        }
        std::wstring value(required, L'\0');
        if (pwgetenv(&required, value.data(), required, name.c_str()) == 0) {
            value.resize(required - 1);
            result += value;
        } else {
            result.append(*this, p1, p2 - p1);
        }
        pos = p2 + 1;
    }
    // Built apart from the source, so percent signs inside an inserted value are not expanded
    // again.
    std::wstring::operator=(std::move(result));
    return *this;
}

String operator+(const String& a, const String& b)
{
    String r(a);
    r.append(b);
    return r;
}

String operator+(const String& a, std::wstring b)
{
    b.insert(0, a);
    return String(std::move(b));
}

String operator+(std::wstring a, const String& b)
{
    a.append(b);
    return String(std::move(a));
}

String operator+(const String& a, const wchar_t* b)
{
    String r(a);
    // Goes through the member operator, which ignores a null pointer; append would not.
    r += b;
    return r;
}

String operator+(const wchar_t* a, const String& b)
{
    String r(a);
    r.append(b);
    return r;
}

String operator+(const String& a, wchar_t b)
{
    String r(a);
    r.push_back(b);
    return r;
}

std::ostream& operator<<(std::ostream& stream, const String& text)
{
    return stream << text.getString(true);
}

std::istream& operator>>(std::istream& stream, String& text)
{
    std::string word;
    // Reads one word up to white space; when nothing can be read, the target becomes empty.
    stream >> word;
    text = String(word, false);
    return stream;
}

OString::OString() : std::wostream(nullptr), m_buffer(std::make_unique<StreamBuffer>(*this))
{
    // The stream base is built before m_buffer exists and so starts with a null buffer in a bad
    // state. Attaching the real one here also clears that state.
    rdbuf(m_buffer.get());
}

OString::OString(const String& text)
    : String(text), std::wostream(nullptr), m_buffer(std::make_unique<StreamBuffer>(*this))
{
    rdbuf(m_buffer.get());
}

// Copies the text only. The copy needs a buffer bound to itself, and its stream state and
// formatting start at the defaults.
OString::OString(const OString& other)
    : std::basic_ios<wchar_t>(), String(other), std::wostream(nullptr), m_buffer(std::make_unique<StreamBuffer>(*this))
{
    rdbuf(m_buffer.get());
}

OString::~OString() = default;

OString::StreamBuffer::int_type OString::StreamBuffer::overflow(int_type ch)
{
    // An eof argument carries no character to write; returning eof would report a failure, so
    // another value is returned.
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return traits_type::not_eof(ch);
    }
    m_owner += traits_type::to_char_type(ch);
    return ch;
}

std::streamsize OString::StreamBuffer::xsputn(const wchar_t* text, std::streamsize count)
{
    m_owner.append(text, static_cast<size_t>(count));
    return count;
}

}  // namespace Base
