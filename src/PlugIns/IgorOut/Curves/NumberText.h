#ifndef IGOROUT_NUMBERTEXT_H
#define IGOROUT_NUMBERTEXT_H

// Numbers as the wave notes and the curve text files write them: the C locale whatever the user's
// locale is, and an exponent of at least three digits ("1.50e+001", "1e-005", "1.23457e+006"), the
// form files of the older exporters carry and their readers expect. Not-a-number and the infinities
// are written as "nan", "inf" and "-inf"; a negative zero keeps its sign. The wave and text exporters
// both carry this one source.

#include <string>

namespace PlugIn {

enum class NumberStyle {
    General,  // like printf's "%.<precision>g"
    Scientific,  // like "%.<precision>e"
    Fixed  // like "%.<precision>f"
};

// Appends the text of value to out; precision as printf takes it (General with 0 means 1).
void appendNumber(std::string& out, double value, NumberStyle style, int precision);

std::string formatNumber(double value, NumberStyle style, int precision);

}  // namespace PlugIn

#endif
