#include "Store/Kestrelle/Markers/MarkerTextScanner.h"

#include <langinfo.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Store {

namespace {

bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

bool isMarkerDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

int hexDigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9') {
        return c - L'0';
    }
    if (c >= L'a' && c <= L'f') {
        return c - L'a' + 10;
    }
    if (c >= L'A' && c <= L'F') {
        return c - L'A' + 10;
    }
    return -1;
}

wchar_t lower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Whether the format at `f` begins with `directive`; the format is not measured first.
bool startsWith(const wchar_t* f, const wchar_t* directive)
{
    for (; *directive != L'\0'; ++f, ++directive) {
        if (*f != *directive) {
            return false;
        }
    }
    return true;
}

// Whether the locale writes the decimal point as '.', as the "C" locale does: then a plain decimal
// number reads the same without the locale.
bool hasPlainDecimalPoint(locale_t locale)
{
    const char* point = ::nl_langinfo_l(RADIXCHAR, locale);
    return point != nullptr && point[0] == '.' && point[1] == '\0';
}

locale_t classicLocale()
{
    // Made once; the C library keeps it for the life of the process.
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

// A position in the text that never passes its end.
class MarkerTextScanner::Cursor {
public:
    Cursor(const wchar_t* text, size_t length) : m_text(text), m_length(length) { }

    bool atEnd() const { return m_pos >= m_length; }
    wchar_t peek(size_t ahead = 0) const { return m_pos + ahead < m_length ? m_text[m_pos + ahead] : L'\0'; }
    void advance(size_t count = 1) { m_pos = m_pos + count < m_length ? m_pos + count : m_length; }
    size_t position() const { return m_pos; }
    const wchar_t* at(size_t pos) const { return m_text + pos; }

    void skipSpace()
    {
        while (!atEnd() && isSpace(peek())) {
            advance();
        }
    }

    // Whether the next characters equal `word`, ignoring the case of letters.
    bool startsWithNoCase(const wchar_t* word, size_t offset) const
    {
        for (size_t i = 0; word[i] != L'\0'; ++i) {
            if (m_pos + offset + i >= m_length || lower(m_text[m_pos + offset + i]) != word[i]) {
                return false;
            }
        }
        return true;
    }

    // Optional sign, then at least one decimal digit; the value must lie in [minimum, maximum].
    bool readDecimal(int64_t minimum, int64_t maximum, int64_t& value)
    {
        const bool negative = peek() == L'-';
        if (negative || peek() == L'+') {
            advance();
        }
        if (!isMarkerDigit(peek())) {
            return false;
        }
        const uint64_t limit = negative ? uint64_t(0) - static_cast<uint64_t>(minimum) : static_cast<uint64_t>(maximum);
        uint64_t magnitude = 0;
        bool inRange = true;
        while (isMarkerDigit(peek())) {
            const uint64_t digit = static_cast<uint64_t>(peek() - L'0');
            if (magnitude > limit / 10 || (magnitude == limit / 10 && digit > limit % 10)) {
                inRange = false;
            } else {
                magnitude = magnitude * 10 + digit;
            }
            advance();
        }
        if (!inRange) {
            return false;
        }
        value = negative ? static_cast<int64_t>(uint64_t(0) - magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }

    // Optional sign, optional "0x", then at least one hexadecimal digit, at most 64 bits; a minus
    // negates modulo 2^64 as the C library does.
    bool readHexadecimal(int64_t& value)
    {
        const bool negative = peek() == L'-';
        if (negative || peek() == L'+') {
            advance();
        }
        if (peek() == L'0' && lower(peek(1)) == L'x') {
            advance(2);
        }
        if (hexDigitValue(peek()) < 0) {
            return false;
        }
        uint64_t magnitude = 0;
        bool inRange = true;
        for (int digit = hexDigitValue(peek()); digit >= 0; digit = hexDigitValue(peek())) {
            if (magnitude >> 60 != 0) {
                inRange = false;
            }
            magnitude = (magnitude << 4) | static_cast<uint64_t>(digit);
            advance();
        }
        if (!inRange) {
            return false;
        }
        value = static_cast<int64_t>(negative ? uint64_t(0) - magnitude : magnitude);
        return true;
    }

    // The longest piece that begins a floating-point number; a mismatch unless that piece is a
    // whole number, or when the number overflows.
    bool readDouble(locale_t locale, double& value)
    {
        const size_t start = m_pos;
        bool complete = false;
        bool decimal = false;
        if (peek() == L'-' || peek() == L'+') {
            advance();
        }
        if (startsWithNoCase(L"inf", 0)) {
            advance(3);
            complete = true;
            // "infinity" in full, or "inf" when the rest of the word does not follow; a piece in
            // between ("infin") was taken by the scan and is no number.
            size_t matched = 0;
            const wchar_t* rest = L"inity";
            while (rest[matched] != L'\0' && lower(peek(matched)) == rest[matched]) {
                ++matched;
            }
            if (matched == 5) {
                advance(5);
            } else if (matched > 0) {
                advance(matched);
                complete = false;
            }
        } else if (startsWithNoCase(L"nan", 0)) {
            advance(3);
            complete = true;
            if (peek() == L'(') {
                advance();
                while (isMarkerDigit(peek()) || (lower(peek()) >= L'a' && lower(peek()) <= L'z') || peek() == L'_') {
                    advance();
                }
                if (peek() == L')') {
                    advance();
                } else {
                    complete = false;
                }
            }
        } else if (peek() == L'0' && lower(peek(1)) == L'x') {
            advance(2);
            complete = readMantissa(true) && readExponent(L'p');
        } else {
            complete = readMantissa(false) && readExponent(L'e');
            decimal = true;
        }
        if (!complete) {
            return false;
        }
        // The piece holds only the characters checked above, all of them ASCII.
        std::string narrow;
        narrow.reserve(m_pos - start);
        for (size_t i = start; i < m_pos; ++i) {
            narrow.push_back(static_cast<char>(m_text[i]));
        }
        // A plain decimal number converts without the C library's locale-aware parse, which costs
        // several times as much; both round correctly, so the value is the same. What it does not
        // take whole, or takes as out of range (an underflow that the C library reads as a tiny
        // value), goes the C library's way.
        if (decimal && hasPlainDecimalPoint(locale)) {
            const char* first = narrow.data() + (narrow[0] == '+' ? 1 : 0);
            const char* last = narrow.data() + narrow.size();
            double converted = 0;
            const std::from_chars_result result = std::from_chars(first, last, converted);
            if (result.ec == std::errc() && result.ptr == last) {
                value = converted;
                return true;
            }
        }
        errno = 0;
        char* end = nullptr;
        const double converted = ::strtod_l(narrow.c_str(), &end, locale);
        if (end != narrow.c_str() + narrow.size() || (errno == ERANGE && std::isinf(converted))) {
            return false;
        }
        value = converted;
        return true;
    }

private:
    // Digits with an optional point; at least one digit.
    bool readMantissa(bool hexadecimal)
    {
        auto isMantissaDigit = [hexadecimal](wchar_t c) {
            return hexadecimal ? hexDigitValue(c) >= 0 : isMarkerDigit(c);
        };
        bool digits = false;
        while (isMantissaDigit(peek())) {
            digits = true;
            advance();
        }
        if (peek() == L'.') {
            advance();
            while (isMantissaDigit(peek())) {
                digits = true;
                advance();
            }
        }
        return digits;
    }

    // An exponent is optional, but once its letter is taken it needs its digits.
    bool readExponent(wchar_t letter)
    {
        if (lower(peek()) != letter) {
            return true;
        }
        advance();
        if (peek() == L'-' || peek() == L'+') {
            advance();
        }
        if (!isMarkerDigit(peek())) {
            return false;
        }
        while (isMarkerDigit(peek())) {
            advance();
        }
        return true;
    }

    const wchar_t* m_text;
    size_t m_length;
    size_t m_pos = 0;
};

int MarkerTextScanner::scan(const wchar_t* text, size_t length, const wchar_t* format,
                            std::initializer_list<Target> targets, locale_t locale)
{
    if (locale == static_cast<locale_t>(0)) {
        locale = classicLocale();
    }
    Cursor cursor(text, length);
    const Target* nextTarget = targets.begin();
    int assigned = 0;
    auto takeTarget = [&](auto* typed) {
        if (nextTarget == targets.end()) {
            throw std::invalid_argument("marker scan: more conversions than targets");
        }
        const auto* target = std::get_if<decltype(typed)>(nextTarget++);
        if (target == nullptr) {
            throw std::invalid_argument("marker scan: target of the wrong type");
        }
        return *target;
    };
    for (const wchar_t* f = format; *f != L'\0';) {
        if (isSpace(*f)) {
            cursor.skipSpace();
            ++f;
            continue;
        }
        if (*f != L'%') {
            if (cursor.atEnd() || cursor.peek() != *f) {
                return assigned;
            }
            cursor.advance();
            ++f;
            continue;
        }
        if (startsWith(f, L"%%")) {
            cursor.skipSpace();
            if (cursor.peek() != L'%' || cursor.atEnd()) {
                return assigned;
            }
            cursor.advance();
            f += 2;
        } else if (startsWith(f, L"%d")) {
            int32_t* target = takeTarget(static_cast<int32_t*>(nullptr));
            int64_t value = 0;
            cursor.skipSpace();
            if (!cursor.readDecimal(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), value)) {
                return assigned;
            }
            *target = static_cast<int32_t>(value);
            ++assigned;
            f += 2;
        } else if (startsWith(f, L"%I64d")) {
            int64_t* target = takeTarget(static_cast<int64_t*>(nullptr));
            cursor.skipSpace();
            if (!cursor.readDecimal(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                                    *target)) {
                return assigned;
            }
            ++assigned;
            f += 5;
        } else if (startsWith(f, L"%I64x")) {
            int64_t* target = takeTarget(static_cast<int64_t*>(nullptr));
            cursor.skipSpace();
            if (!cursor.readHexadecimal(*target)) {
                return assigned;
            }
            ++assigned;
            f += 5;
        } else if (startsWith(f, L"%le")) {
            double* target = takeTarget(static_cast<double*>(nullptr));
            cursor.skipSpace();
            if (!cursor.readDouble(locale, *target)) {
                return assigned;
            }
            ++assigned;
            f += 3;
        } else {
            throw std::invalid_argument("marker scan: unknown format directive");
        }
    }
    return assigned;
}

int MarkerTextScanner::scan(const Base::String& text, const wchar_t* format, std::initializer_list<Target> targets,
                            locale_t locale)
{
    return scan(text.data(), text.size(), format, targets, locale);
}

int64_t MarkerTextScanner::readLeadingInteger(const Base::String& text, int64_t minimum, int64_t maximum)
{
    Cursor cursor(text.data(), text.size());
    cursor.skipSpace();
    int64_t value = 0;
    return cursor.readDecimal(minimum, maximum, value) ? value : 0;
}

}  // namespace Store
