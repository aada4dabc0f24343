/*
 * Reads numbers from the start of wide text and writes them back without using the global locale.
 * Both readers first skip white space and one sign, then work on the digits alone and apply the
 * sign at the end; the caller's value is written only on success. Doubles are narrowed to plain
 * characters for from_chars, with strtod as the second step for numbers out of its range.
 */
#include "Base/Numeric/NumberText.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace Base {

namespace {

bool isStreamSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool isNumberChar(wchar_t c)
{
    return isDigit(c) || c == L'.' || c == L'e' || c == L'E' || c == L'+' || c == L'-';
}

// The position after the leading white space and an optional sign, which sets `negative`.
size_t skipSpaceAndSign(const wchar_t* text, size_t length, bool& negative)
{
    size_t i = 0;
    while (i < length && isStreamSpace(text[i])) {
        ++i;
    }
    negative = false;
    if (i < length && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    return i;
}

// For the rare texts that from_chars finds out of range: strtod tells overflow (refused) from
// underflow (a tiny or zero value, which a stream accepts).
bool readOutOfRange(const char* begin, const char* end, double& value)
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // strtod needs a terminated string, which the given range is not.
    const std::string copy(begin, end);
    const double parsed = strtod_l(copy.c_str(), nullptr, classic);
    // 1e999 becomes infinite and is refused, while 1e-999 becomes 0 and is accepted.
    if (std::isinf(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

bool readLeadingInt(const wchar_t* text, size_t length, int32_t& value)
{
    bool negative = false;
    size_t i = skipSpaceAndSign(text, length, negative);
    // The digit must follow the sign directly: "- 5" is refused.
    if (i == length || !isDigit(text[i])) {
        return false;
    }
    int64_t magnitude = 0;
    // The negative side reaches one further: -2147483648 is read, 2147483648 is refused.
    const int64_t limit =
        negative ? -int64_t(std::numeric_limits<int32_t>::min()) : int64_t(std::numeric_limits<int32_t>::max());
    for (; i < length && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - L'0');
        // Tested after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit) {
            return false;
        }
    }
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

bool readLeadingInt(const String& text, int32_t& value)
{
    return readLeadingInt(text.data(), text.size(), value);
}

bool readLeadingDouble(const wchar_t* text, size_t length, double& value)
{
    bool negative = false;
    size_t i = skipSpaceAndSign(text, length, negative);
    // Only decimal notation: no "inf", "nan" or hexadecimal, as a stream reads it.
    if (i == length || !(isDigit(text[i]) || text[i] == L'.')) {
        return false;
    }
    size_t end = i;
    // This run may hold more than the number; from_chars settles where it ends. In "3-4" it reads
    // 3, in "2.5e+" it reads 2.5.
    while (end < length && isNumberChar(text[end])) {
        ++end;
    }
    char small[128] = {};  // always written before it is read; the initialiser quiets a false warning
    std::string large;
    char* narrow = small;
    const size_t count = end - i;
    if (count > sizeof small) {
        large.resize(count);
        narrow = large.data();
    }
    for (size_t k = 0; k < count; ++k) {
        // The cast loses nothing, since isNumberChar admits ASCII characters only.
        narrow[k] = static_cast<char>(text[i + k]);
    }
    if (narrow[0] == '+' || narrow[0] == '-') {
        return false;
    }
    double parsed = 0.0;
    const auto result = std::from_chars(narrow, narrow + count, parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // result.ptr marks the end of the matched number, so trailing characters of the run stay
        // out.
        if (!readOutOfRange(narrow, result.ptr, parsed)) {
            return false;
        }
    } else if (result.ec != std::errc()) {
        // Reached, for example, by a lone "." without digits.
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

bool readLeadingDouble(const String& text, double& value)
{
    return readLeadingDouble(text.data(), text.size(), value);
}

String formatDouble(double value, int significantDigits)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    return String(buffer, result.ptr);
}

String formatInt(int64_t value)
{
    // An int64_t takes at most 20 characters with its sign.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String(buffer, result.ptr);
}

}  // namespace Base
