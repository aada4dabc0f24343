/*
 * Turns wide text into escaped UTF-8 for XML attributes or element content. The appending and
 * returning functions reserve worst-case room in a string, and the write functions fill a buffer
 * of the caller's; both end in the same loop. That loop copies runs of plain ASCII in bulk and
 * handles each other character singly, as a reference, as UTF-8 bytes or by throwing. The mode is
 * a template argument and decides only how quotes, tabs, line feeds and "]]>" come out. No state
 * is kept between calls.
 */
#include "Store/Markup/Writing/XmlEscape.h"

#include "Store/Markup/Core/StoreException.h"

#include <cstdio>
#include <cwchar>

#if defined(__SSE2__) && WCHAR_MAX > 0xFFFF
#include <emmintrin.h>
// The vector path treats each wchar_t as one 32-bit lane, so it is built only where wchar_t is
// that wide.
#define STORE_XMLESCAPE_SSE2 1
#endif

namespace Store {

namespace {

// Refuses surrogates as well, so writeUtf8 never has to encode one.
bool isXmlCharacter(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
        (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Writes one to four bytes without a terminator and returns the position behind them. U+20AC takes
// the three-byte branch and gives E2 82 AC.
char* writeUtf8(char* at, char32_t code)
{
    if (code < 0x80) {
        *at++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *at++ = static_cast<char>(0xC0 | (code >> 6));
        *at++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *at++ = static_cast<char>(0xE0 | (code >> 12));
        *at++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *at++ = static_cast<char>(0xF0 | (code >> 18));
        *at++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *at++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return at;
}

[[noreturn]] void refuseCharacter(char32_t code)
{
    // Sixteen places are enough: "U+", at most eight hex digits and the terminator make eleven.
    wchar_t number[16];
    std::swprintf(number, sizeof number / sizeof number[0], L"U+%04X", static_cast<unsigned>(code));
    throw StoreException(Base::String(L"The character ") + number + L" cannot be written into an XML document");
}

// A character every text writes as it is: printable ASCII but for the four that may need a reference.
bool isPlain(wchar_t code)
{
    return code >= 0x20 && code < 0x7F && code != L'&' && code != L'<' && code != L'"' && code != L'>';
}

// The array length counts the terminating null, which is not copied: "&lt;" has length 5, and at
// advances by 4.
template <size_t length> char* copyReference(char* at, const char (&reference)[length])
{
    for (size_t i = 0; i + 1 < length; ++i) {
        at[i] = reference[i];
    }
    return at + length - 1;
}

// The run of plain characters at the start of `chars`, narrowed into `at`; returns its length. Most
// texts of a document are such runs, eight characters of them are judged and narrowed at a time.
size_t copyPlainRun(char* at, const wchar_t* chars, size_t size)
{
    size_t i = 0;
#ifdef STORE_XMLESCAPE_SSE2
    const __m128i belowPlain = _mm_set1_epi32(0x1F);
    const __m128i abovePlain = _mm_set1_epi32(0x7F);
    const __m128i ampersand = _mm_set1_epi32(L'&');
    const __m128i less = _mm_set1_epi32(L'<');
    const __m128i quote = _mm_set1_epi32(L'"');
    const __m128i greater = _mm_set1_epi32(L'>');
    // The comparisons are signed, so a code with its top bit set counts as negative and fails the
    // lower bound.
    auto plainLanes = [&](__m128i codes) {
        const __m128i inRange = _mm_and_si128(_mm_cmpgt_epi32(codes, belowPlain), _mm_cmplt_epi32(codes, abovePlain));
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(codes, ampersand), _mm_cmpeq_epi32(codes, less)),
                         _mm_or_si128(_mm_cmpeq_epi32(codes, quote), _mm_cmpeq_epi32(codes, greater)));
        return _mm_andnot_si128(special, inRange);
    };
    // A block with even one special character is left to the loop below, which copies the
    // characters before it. For "abc&defgh" that loop copies three and stops.
    for (; i + 8 <= size; i += 8) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i + 4));
        if (_mm_movemask_epi8(_mm_and_si128(plainLanes(first), plainLanes(second))) != 0xFFFF) {
            break;
        }
        // Every code is below 0x7F: both packs keep it as it is.
        const __m128i narrow = _mm_packs_epi32(first, second);
        // Stores exactly eight bytes, so the output never runs ahead of the characters judged.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at + i), _mm_packus_epi16(narrow, narrow));
    }
#endif
    for (; i < size && isPlain(chars[i]); ++i) {
        at[i] = static_cast<char>(chars[i]);
    }
    return i;
}

enum class EscapeMode { Attribute, Text, QuotedText };

// Runs of plain characters are narrowed at once, every other character is written as its own.
template <EscapeMode mode> char* writeEscaped(char* at, const Base::String& text)
{
    constexpr bool attribute = mode == EscapeMode::Attribute;
    const wchar_t* const chars = text.data();
    const size_t size = text.size();
    size_t i = 0;
    // Each pass takes a run, possibly of length zero, and then one character that is not plain.
    // Empty text returns at the first size check.
    while (true) {
        const size_t run = copyPlainRun(at, chars + i, size - i);
        at += run;
        i += run;
        if (i == size) {
            return at;
        }
        const auto code = static_cast<char32_t>(chars[i]);
        // Earlier characters are already in the output when this throws, so a caller with a raw
        // buffer must discard them.
        if (!isXmlCharacter(code)) {
            refuseCharacter(code);
        }
        switch (code) {
        case U'&': at = copyReference(at, "&amp;"); break;
        case U'<': at = copyReference(at, "&lt;"); break;
        case U'"':
            if (mode == EscapeMode::Text) {
                *at++ = '"';
            } else {
                at = copyReference(at, "&quot;");
            }
            break;
        case U'\t':
            // A parser turns a literal tab or line feed in an attribute into a blank; a reference
            // keeps the character.
            if (attribute) {
                at = copyReference(at, "&#9;");
            } else {
                *at++ = '\t';
            }
            break;
        case U'\n':
            if (attribute) {
                at = copyReference(at, "&#10;");
            } else {
                *at++ = '\n';
            }
            break;
        // Parsers normalise a literal carriage return to a line feed in content too, so every mode
        // needs the reference.
        case U'\r': at = copyReference(at, "&#13;"); break;
        case U'>':
            // "]]>" may not appear in element content. The check looks back in the source text,
            // not the output: in "a]]>" the ">" is at index 3 and follows two brackets, so it
            // becomes "&gt;".
            if (!attribute && i >= 2 && chars[i - 1] == L']' && chars[i - 2] == L']') {
                at = copyReference(at, "&gt;");
            } else {
                *at++ = '>';
            }
            break;
        default: at = writeUtf8(at, code); break;
        }
        ++i;
    }
}

template <EscapeMode mode> void appendEscaped(std::string& out, const Base::String& text)
{
    const size_t mark = out.size();
    // Grows to the worst case first, because the loop does no bounds checks. The longest
    // replacement is "&quot;", so the room per character must be at least six bytes.
    out.resize(mark + text.size() * xmlEscapedCharacterRoom);
    try {
        char* const end = writeEscaped<mode>(&out[mark], text);
        out.resize(static_cast<size_t>(end - out.data()));
    } catch (...) {
        // Drops the partial output, so a refused text leaves the caller's string with its earlier
        // content.
        out.resize(mark);
        throw;
    }
}

template <EscapeMode mode> std::string escape(const Base::String& text)
{
    std::string out;
    appendEscaped<mode>(out, text);
    return out;
}

}  // namespace

void appendXmlAttribute(std::string& out, const Base::String& text)
{
    appendEscaped<EscapeMode::Attribute>(out, text);
}

void appendXmlText(std::string& out, const Base::String& text)
{
    appendEscaped<EscapeMode::Text>(out, text);
}

std::string escapeXmlAttribute(const Base::String& text)
{
    return escape<EscapeMode::Attribute>(text);
}

std::string escapeXmlText(const Base::String& text)
{
    return escape<EscapeMode::Text>(text);
}

// The buffer needs worst-case room for the whole text; the result points behind the last byte, and
// no terminator is written.
char* writeXmlAttribute(char* at, const Base::String& text)
{
    return writeEscaped<EscapeMode::Attribute>(at, text);
}

char* writeXmlText(char* at, const Base::String& text, bool quoteAsEntity)
{
    // The quoted form differs from plain text only in writing quotes as "&quot;"; tabs and line
    // feeds stay literal in both.
    return quoteAsEntity ? writeEscaped<EscapeMode::QuotedText>(at, text) : writeEscaped<EscapeMode::Text>(at, text);
}

}  // namespace Store
