#include "Store/Markup/Writing/XmlNumberText.h"

#include <charconv>
#include <cmath>

namespace Store {

std::string formatXmlDouble(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    const size_t plus = text.find('+');
    if (plus != std::string::npos) {
        text.erase(plus, 1);
    }
    return text;
}

}  // namespace Store
