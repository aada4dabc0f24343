/*
 * Appends labels, aligned fields and table lines to a string the caller owns, so a file's text
 * grows in the order of the calls. The number formats all go through formatNumber. computeDigits
 * picks the precision from the span of the values, CurveTable derives its column widths from that
 * precision once, and its head and rows share those widths, which keeps the columns aligned.
 */
#include "PlugIns/CurveTextOut/Text/CurveText.h"

#include "PlugIns/IgorOut/Curves/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace PlugIn {

void appendLabel(std::string& text, const std::string& label)
{
    appendAligned(text, label, curveTextLabelWidth, true);
}

void appendLabelLine(std::string& text, const std::string& label, const std::string& value)
{
    appendLabel(text, label);
    text += value;
    text += '\n';
}

void appendTitleBlock(std::string& text, const std::string& title)
{
    appendLabel(text, title);
    text += "\n# \n";
}

void appendAligned(std::string& text, const std::string& value, std::size_t width, bool leftAligned)
{
    const std::size_t padding = value.size() < width ? width - value.size() : 0;
    if (!leftAligned) {
        text.append(padding, ' ');
    }
    text += value;
    if (leftAligned) {
        text.append(padding, ' ');
    }
}

std::string formatScientific(double value, int digits)
{
    return formatNumber(value, NumberStyle::Scientific, digits);
}

std::string formatFixed(double value, int digits)
{
    return formatNumber(value, NumberStyle::Fixed, digits);
}

std::string formatDefault(double value)
{
    return formatNumber(value, NumberStyle::General, 6);
}

namespace {

// The decimal places of the integer part of a non-negative finite value, 0 below 1.
int64_t countIntegerPlaces(double integerPart)
{
    // For 250 the logarithm is about 2.4, so floor gives 2 and the result is 3. Zero has to be
    // caught by the test below 1, because its logarithm is minus infinity and has no integer
    // value.
    return integerPart < 1.0 ? 0 : static_cast<int64_t>(std::floor(std::log10(integerPart))) + 1;
}

}  // namespace

// Example with start 0, range 0.05 and extra 3: 1 / 0.05 is 20, its logarithm 1.3 rounds up to 2
// zero places, and the fraction adds 3, which makes 5 digits.
int computeDigits(double start, double range, int extra)
{
    constexpr int64_t largest = 17;
    const double a = std::isfinite(start) ? std::fabs(start) : 0.0;
    const double b = std::isfinite(range) ? std::fabs(range) : 0.0;
    // Integer parts stay doubles: a value of 2^63 or more has no 64-bit integer part, but its
    // logarithm is exact enough.
    const double wholeA = std::trunc(a);
    const double wholeB = std::trunc(b);
    const double fraction = b - wholeB;
    const int64_t placesA = countIntegerPlaces(wholeA);
    int64_t placesB = 0;
    int64_t leadingZeros = 0;
    if (wholeB >= 1.0) {
        placesB = countIntegerPlaces(wholeB);
    } else if (fraction > 0.0) {
        const double zeros = std::ceil(std::log10(1.0 / fraction));
        // The reciprocal of a tiny subnormal fraction overflows to infinity, which must not be
        // cast to an integer.
        leadingZeros = std::isfinite(zeros) ? static_cast<int64_t>(std::min(zeros, 1000.0)) : largest;
    }
    int64_t digits = std::max(placesA, placesB) + leadingZeros;
    if (fraction > 0.0) {
        digits += extra;
    }
    return static_cast<int>(std::clamp<int64_t>(digits, 0, largest));
}

// The 8 places beyond the digits hold the sign, the leading digit, the point, the "e", the
// exponent's sign and three exponent digits. A negative digit count would turn into a huge width
// in the cast; computeDigits returns 0 to 17.
CurveTable::CurveTable(const std::string& xTitle, const std::string& yTitle, std::size_t yWidthTextLength, int xDigits,
                       int yDigits)
    : m_xTitle(xTitle), m_yTitle(yTitle),
      m_xWidth(std::max<std::size_t>(xTitle.size(), static_cast<std::size_t>(xDigits) + 8)),
      m_yWidth(std::max<std::size_t>(yWidthTextLength, static_cast<std::size_t>(yDigits) + 8)), m_xDigits(xDigits),
      m_yDigits(yDigits)
{
}

void CurveTable::appendHead(std::string& text) const
{
    text += "# ";
    appendAligned(text, m_xTitle, m_xWidth);
    text.append(13, ' ');
    appendAligned(text, m_yTitle, m_yWidth);
    text += "\n# ";
    text.append(m_xWidth, '-');
    text.append(13, ' ');
    text.append(m_yWidth, '-');
    text += '\n';
}

void CurveTable::appendRow(std::string& text, double x, double y) const
{
    text += "  ";
    appendAligned(text, formatScientific(x, m_xDigits), m_xWidth);
    text.append(13, ' ');
    appendAligned(text, formatScientific(y, m_yDigits), m_yWidth);
    text += '\n';
}

}  // namespace PlugIn
