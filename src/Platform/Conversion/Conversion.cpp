/*
 * Converts text between Windows-1252, UTF-8, UTF-16 and native wide characters, and between text
 * and integers. The encoding conversions build the whole result in a string first and then hand it
 * out through one of two helpers. deliver counts the terminator and fails when the destination is
 * too small, while copyBounded leaves the terminator out of its count and cuts the text to fit.
 * The helpers that walk a source text expect it to be terminated and not null, so the public
 * functions test for null before they call them.
 */
#include "Platform/Conversion/Conversion.h"

#include "Platform/Conversion/NativeText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <string>

namespace {

// Windows-1252 bytes 0x80-0x9F; the five bytes the code page leaves undefined map to the
// C1 control of the same value, as the Windows conversion does.
const char32_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

wchar_t fromCp1252(unsigned char byte)
{
    // Only 0x80-0x9F need the table; every other byte has the same value in Unicode. Byte 0x80
    // reads entry 0 and gives U+20AC, byte 0xE9 stays U+00E9.
    if (byte >= 0x80 && byte < 0xA0) {
        return static_cast<wchar_t>(cp1252High[byte - 0x80]);
    }
    return static_cast<wchar_t>(byte);
}

char toCp1252(wchar_t ch)
{
    const auto code = static_cast<char32_t>(ch);
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    // Reverse search of the table: U+20AC is found at index 0 and gives byte 0x80. The undefined
    // bytes survive a round trip because the table holds their C1 controls, so U+0081 gives 0x81
    // again. U+0080 is not in the table and ends as '?'.
    for (unsigned i = 0; i < 32; ++i) {
        if (cp1252High[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

const char32_t replacement = 0xFFFD;

// Decodes one UTF-8 sequence starting at s; advances s. Invalid input gives U+FFFD and
// consumes one byte.
char32_t decodeUtf8(const unsigned char*& s)
{
    const unsigned char lead = *s;
    if (lead < 0x80) {
        ++s;
        return lead;
    }
    int length;
    char32_t code;
    char32_t minimum;
    // The lead byte fixes the length, the first payload bits and the smallest code that may use
    // this length. E2 82 AC starts with code 2, becomes 0x82 after the second byte and 0x20AC
    // after the third.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++s;
        return replacement;
    }
    for (int i = 1; i < length; ++i) {
        // The terminator is not a continuation byte, so a sequence cut off by the end of the text
        // stops here and nothing beyond the terminator is read.
        if ((s[i] & 0xC0) != 0x80) {
            ++s;
            return replacement;
        }
        code = (code << 6) | (s[i] & 0x3F);
    }
    // Refuses overlong forms, surrogates and codes beyond Unicode. C0 80 would decode to 0, below
    // the minimum of 0x80; as one byte is consumed each time, it yields two U+FFFD.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++s;
        return replacement;
    }
    s += length;
    return code;
}

void appendUtf8(std::string& out, char32_t code)
{
    // Lone surrogates and out-of-range values have no UTF-8 form, so they are replaced before the
    // length is chosen and the output stays well formed.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = replacement;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Copies a converted text with its terminator into a destination, following the sizing
// protocol: size 0 asks for the size, too small a destination fails with 0.
template <typename Char, typename Text> unsigned deliver(const Text& text, Char* destination, unsigned size)
{
    // For "abc" needed is 4: size 0 returns 4 without touching the destination, size 3 returns 0
    // and writes nothing, size 4 writes the text and returns 4.
    const size_t needed = text.size() + 1;
    if (needed > UINT_MAX) {
        return 0;
    }
    if (size == 0) {
        return static_cast<unsigned>(needed);
    }
    if (destination == nullptr || size < needed) {
        return 0;
    }
    std::copy(text.begin(), text.end(), destination);
    destination[text.size()] = 0;
    return static_cast<unsigned>(needed);
}

std::wstring widenUtf8(const char* source)
{
    // As in narrowUtf8: a plain ASCII start (most file names wholly) is widened at once.
    const auto* s = reinterpret_cast<const unsigned char*>(source);
    while (*s != 0 && *s < 0x80) {
        ++s;
    }
    std::wstring out(reinterpret_cast<const unsigned char*>(source), s);
    while (*s) {
        // A native wide character holds a full code point here, so each decoded sequence adds
        // exactly one element.
        out += static_cast<wchar_t>(decodeUtf8(s));
    }
    return out;
}

template <typename Unit> std::string narrowUtf8(const Unit* source, bool utf16)
{
    // Texts are mostly plain ASCII (file names that are opened by the thousand): copied at once, each
    // unit checked once, with room for the rest made before.
    const Unit* p = source;
    // The cast matters where wchar_t is signed: a negative unit becomes a large value instead of
    // passing for ASCII.
    while (*p != 0 && static_cast<char32_t>(*p) < 0x80) {
        ++p;
    }
    std::string out(source, p);
    for (; *p; ++p) {
        char32_t code = static_cast<char32_t>(*p);
        // p[1] can be read because *p is not the terminator; at worst p[1] is. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step skips the second half. An
        // unpaired half goes on to appendUtf8, which turns it into U+FFFD.
        if (utf16 && code >= 0xD800 && code <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            ++p;
        }
        appendUtf8(out, code);
    }
    return out;
}

std::u32string utf16ToUtf32(const unsigned short* source)
{
    std::u32string out;
    for (const unsigned short* p = source; *p; ++p) {
        char32_t code = *p;
        if (code >= 0xD800 && code <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            // A lone half of either kind fails the pair test and is replaced in the next branch,
            // so the result holds no surrogates.
            ++p;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = replacement;
        }
        out += code;
    }
    return out;
}

std::u16string utf32ToUtf16(const wchar_t* source)
{
    std::u16string out;
    for (const wchar_t* p = source; *p; ++p) {
        char32_t code = static_cast<char32_t>(*p);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            code = replacement;
        }
        // Codes above the 16-bit range are split into a pair: 0x1F600 less 0x10000 is 0xF600,
        // whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

// Bounded copy of a converted text: the result is the length without terminator.
template <typename Char, typename Text> unsigned copyBounded(const Text& text, Char* destination, unsigned size)
{
    if (destination != nullptr && size > 0) {
        // One element is kept for the terminator. "abcd" into size 3 stores "ab" and still returns
        // 4, so a result not below size tells the caller that the text was cut.
        const size_t count = std::min<size_t>(text.size(), size - 1);
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), destination);
        destination[count] = 0;
    }
    return static_cast<unsigned>(text.size());
}

int32_t saturate32(const wchar_t* text)
{
    if (text == nullptr) {
        return 0;
    }
    // wcstol itself stops at the limits of long, so digits beyond even that range still end at the
    // right 32-bit limit below. Text without leading digits gives 0.
    const long value = std::wcstol(text, nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

unsigned atowchar(const char* source, wchar_t* destination, unsigned size)
{
    if (source == nullptr) {
        return 0;
    }
    std::wstring out;
    for (const auto* s = reinterpret_cast<const unsigned char*>(source); *s; ++s) {
        out += fromCp1252(*s);
    }
    return deliver(out, destination, size);
}

unsigned wchartoa(const wchar_t* source, char* destination, unsigned size)
{
    if (source == nullptr) {
        return 0;
    }
    std::string out;
    // Each wide character becomes exactly one byte, so the length of the source is the exact size
    // of the result.
    out.reserve(std::char_traits<wchar_t>::length(source));
    for (const wchar_t* p = source; *p; ++p) {
        out += toCp1252(*p);
    }
    return deliver(out, destination, size);
}

unsigned mbtowchar(const char* source, wchar_t* destination, unsigned size)
{
    if (source == nullptr) {
        return 0;
    }
    return deliver(widenUtf8(source), destination, size);
}

unsigned wchartomb(const wchar_t* source, char* destination, unsigned size)
{
    if (source == nullptr) {
        return 0;
    }
    return deliver(narrowUtf8(source, false), destination, size);
}

unsigned mbtowchar2(const char* source, unsigned short* destination, unsigned size)
{
    if (source == nullptr) {
        return 0;
    }
    // Goes through full code points, so that a four-byte UTF-8 sequence is split into a surrogate
    // pair in one place, utf32ToUtf16.
    const std::wstring wide = widenUtf8(source);
    const std::u16string units = utf32ToUtf16(wide.c_str());
    return deliver(units, destination, size);
}

unsigned wchar2tomb(const unsigned short* source, char* destination, unsigned size)
{
    if (source == nullptr) {
        return 0;
    }
    return deliver(narrowUtf8(source, true), destination, size);
}

unsigned wchar2tonative(const unsigned short* source, wchar_t* destination, unsigned size)
{
    return wchar2towchar4(source, destination, size);
}

unsigned wchar2towchar4(const unsigned short* source, wchar_t* destination, unsigned size)
{
    if (source == nullptr) {
        // A null source still leaves an empty string in the destination, unlike the encoding
        // conversions above, which leave the destination untouched.
        if (destination != nullptr && size > 0) {
            destination[0] = 0;
        }
        return 0;
    }
    const std::u32string code = utf16ToUtf32(source);
    return copyBounded(code, destination, size);
}

unsigned wchar4towchar2(const wchar_t* source, unsigned short* destination, unsigned size)
{
    if (source == nullptr) {
        if (destination != nullptr && size > 0) {
            destination[0] = 0;
        }
        return 0;
    }
    return copyBounded(utf32ToUtf16(source), destination, size);
}

// Copies exactly count elements without stopping at a terminator, so the source must have count
// readable elements and the destination room for count + 1.
void pwcsncpy(wchar_t* destination, const wchar_t* source, size_t count)
{
    std::wmemcpy(destination, source, count);
    destination[count] = 0;
}

// Works in place on exactly count elements, through the shared case locale rather than that of the
// process. One element maps to one element, so the length cannot change.
void pwcslwr(wchar_t* text, size_t count)
{
    const locale_t locale = PlatformText::getCaseLocale();
    for (size_t i = 0; i < count; ++i) {
        text[i] = static_cast<wchar_t>(towlower_l(static_cast<wint_t>(text[i]), locale));
    }
}

void pwcsupr(wchar_t* text, size_t count)
{
    const locale_t locale = PlatformText::getCaseLocale();
    for (size_t i = 0; i < count; ++i) {
        text[i] = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(text[i]), locale));
    }
}

int64_t atoi64(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    // Cleared so that ERANGE afterwards can only come from this conversion; strtoll then has
    // returned the nearest 64-bit limit.
    errno = 0;
    return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
}

void i64toa(int64_t value, char* destination, unsigned size)
{
    if (destination == nullptr || size == 0) {
        return;
    }
    const std::string text = std::to_string(value);
    // A short destination keeps the leading characters: 12345 into size 4 gives "123". The lowest
    // 64-bit value needs 21 elements, sign and terminator included.
    const size_t count = std::min<size_t>(text.size(), size - 1);
    std::memcpy(destination, text.data(), count);
    destination[count] = 0;
}

int32_t pwtoi(const wchar_t* text)
{
    return saturate32(text);
}

int64_t pwtoi64(const wchar_t* text)
{
    return saturate32(text);
}

// Meant to be called first with a null buffer and size 0 to learn the size, then with a buffer. An
// unset variable gives a required size of 0 and an empty one 1, which tells the two apart.
int pwgetenv(unsigned* required, wchar_t* buffer, unsigned size, const wchar_t* name)
{
    if (required == nullptr || name == nullptr || (buffer == nullptr && size != 0)) {
        return EINVAL;
    }
    *required = 0;
    std::string narrowName;
    const unsigned nameSize = wchartomb(name, nullptr, 0);
    if (nameSize == 0) {
        return EINVAL;
    }
    narrowName.resize(nameSize);
    wchartomb(name, narrowName.data(), nameSize);
    // The conversion wrote its terminator into the string as well; it is dropped so that the tests
    // below see the name alone.
    narrowName.resize(nameSize - 1);
    // No variable can have such a name, so it is reported as unset rather than as an error.
    if (narrowName.empty() || narrowName.find('=') != std::string::npos) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = 0;
        }
        return 0;
    }
    const char* value = std::getenv(narrowName.c_str());
    if (value == nullptr) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = 0;
        }
        return 0;
    }
    const std::wstring wide = widenUtf8(value);
    *required = static_cast<unsigned>(wide.size() + 1);
    if (buffer == nullptr) {
        return 0;
    }
    if (size < *required) {
        buffer[0] = 0;
        return ERANGE;
    }
    std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
    return 0;
}
