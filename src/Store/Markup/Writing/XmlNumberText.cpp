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
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return;
    }
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The shortest text has at most one '+', in its exponent.
    const char* const begin = buffer;
    const char* const end = result.ptr;
    const char* const plus = std::find(begin, end, '+');
    out.append(begin, plus);
    if (plus != end) {
        out.append(plus + 1, end);
    }
}

}  // namespace Store
