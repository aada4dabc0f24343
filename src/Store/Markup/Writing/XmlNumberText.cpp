/*
 * Writes a double as XML Schema text through one routine that fills room given by the caller; the
 * two string forms borrow a stack buffer for it and copy the result.
 */
#include "Store/Markup/Writing/XmlNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Store {

std::string formatXmlDouble(double value)
{
    std::string text;
    appendXmlDouble(text, value);
    return text;
}

void appendXmlDouble(std::string& out, double value)
{
    char buffer[xmlDoubleRoom];
    out.append(buffer, writeXmlDouble(buffer, value));
}

char* writeXmlDouble(char* at, double value)
{
    if (std::isnan(value)) {
        return std::copy_n("NaN", 3, at);
    }
    if (std::isinf(value)) {
        return value < 0 ? std::copy_n("-INF", 4, at) : std::copy_n("INF", 3, at);
    }
    // The shortest text ("-2.2250738585072014e-308" at the longest) has at most one '+', in its exponent.
    char* const end = std::to_chars(at, at + xmlDoubleRoom, value).ptr;
    // With 1e300 the buffer holds "1e+300"; moving "300" one byte left over the '+' gives "1e300"
    // and an end one byte earlier.
    char* const plus = std::find(at, end, '+');
    if (plus == end) {
        return end;
    }
    return std::copy(plus + 1, end, plus);
}

}  // namespace Store
