#include "PlugIns/IgorOut/Curves/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace PlugIn {

void appendNumber(std::string& out, double value, NumberStyle style, int precision)
{
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    // std::to_chars never looks at the locale. The largest fixed text of a double is 309 integer
    // digits; the precision is bounded so the buffer always suffices.
    precision = std::clamp(precision, 0, 40);
    char buffer[400];
    std::chars_format format = style == NumberStyle::Scientific ? std::chars_format::scientific
        : style == NumberStyle::Fixed                           ? std::chars_format::fixed
                                                                : std::chars_format::general;
    if (style == NumberStyle::General && precision == 0)
        precision = 1;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    if (e == std::string_view::npos) {
        out += text;
        return;
    }
    // "e+05" becomes "e+005": the sign is always there, the digits are padded to three.
    out += text.substr(0, e + 2);
    std::string_view digits = text.substr(e + 2);
    if (digits.size() < 3)
        out.append(3 - digits.size(), '0');
    out += digits;
}

std::string formatNumber(double value, NumberStyle style, int precision)
{
    std::string text;
    appendNumber(text, value, style, precision);
    return text;
}

}  // namespace PlugIn
