/*
 * Builds the text of a wave note and reads numbers out of parameter texts. The stream operators
 * append to a single string, and the scientific flag affects only doubles added after it is set.
 * readNumber and readInteger both cut their input down with getNumberPrefix and leave the parsing
 * to std::from_chars, so the process locale does not change what counts as a decimal point.
 */
#include "PlugIns/IgorOut/Notes/NoteText.h"

#include "Foundation/Output/OutputFiles.h"
#include "PlugIns/IgorOut/Curves/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <limits>

namespace PlugIn {

namespace {

// The leading part of the text that may make a number, as ASCII; blanks before it are skipped.
std::string getNumberPrefix(const std::wstring& text)
{
    size_t begin = 0;
    while (begin < text.size() && (text[begin] == L' ' || text[begin] == L'\t')) {
        ++begin;
    }
    std::string prefix;
    for (size_t i = begin; i < text.size() && prefix.size() < 400; ++i) {
        const wchar_t c = text[i];
        // This is only a coarse filter, and std::from_chars decides how much of the prefix is a
        // number: "5eV" passes as "5e" and reads as 5.
        if (!((c >= L'0' && c <= L'9') || c == L'.' || c == L'e' || c == L'E' || c == L'+' || c == L'-')) {
            break;
        }
        prefix += static_cast<char>(c);
    }
    return prefix;
}

}  // namespace

NoteText& NoteText::operator<<(const std::wstring& text)
{
    m_text += Kestrelle::unicodeToAnsi(text);
    return *this;
}

NoteText& NoteText::operator<<(double value)
{
    appendNumber(m_text, value, m_scientific ? NumberStyle::Scientific : NumberStyle::General, m_scientific ? 3 : 6);
    return *this;
}

double readNumber(const std::wstring& text)
{
    std::string prefix = getNumberPrefix(text);
    const bool negative = !prefix.empty() && prefix[0] == '-';
    // std::from_chars accepts no leading plus. A minus is set aside and applied at the end, so
    // "-1e999" becomes minus infinity.
    const char* begin = prefix.c_str() + (!prefix.empty() && (prefix[0] == '+' || prefix[0] == '-') ? 1 : 0);
    const char* end = prefix.c_str() + prefix.size();
    // Without this check "--5" would pass, because std::from_chars takes a minus itself.
    if (begin < end && (*begin == '+' || *begin == '-')) {
        return 0.0;
    }
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(begin, end, value, std::chars_format::general);
    if (read.ec == std::errc::invalid_argument) {
        return 0.0;
    }
    if (read.ec == std::errc::result_out_of_range) {
        // Beyond the range either way: a large exponent overflows, a negative one underflows to 0.
        const size_t exponent = std::string(begin, read.ptr).find_first_of("eE");
        const bool tiny = exponent != std::string::npos && exponent + 1 < static_cast<size_t>(read.ptr - begin) &&
            begin[exponent + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

// Parsing stops at the first non-digit, so "12.7" gives 12 and "1e3" gives 1.
long long readInteger(const std::wstring& text)
{
    const std::string prefix = getNumberPrefix(text);
    const char* begin = prefix.c_str() + (!prefix.empty() && prefix[0] == '+' ? 1 : 0);
    long long value = 0;
    const std::from_chars_result read = std::from_chars(begin, prefix.c_str() + prefix.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        return -1;
    }
    return read.ec == std::errc() ? value : 0;
}

// Empty text gives false.
bool hasVisibleCharacter(const std::wstring& text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) {
        return !std::iswspace(static_cast<wint_t>(c)) && !std::iswcntrl(static_cast<wint_t>(c));
    });
}

}  // namespace PlugIn
