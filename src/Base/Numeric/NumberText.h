#ifndef BASE_NUMBERTEXT_H
#define BASE_NUMBERTEXT_H

#include "Base/Core/String.h"

#include <cstdint>

namespace Base {

// Locale-independent number text, as the classic "C" wide stream reads and writes it: parsing
// skips leading white space and takes the longest leading piece that forms a number; the rest
// of the text is ignored. Each reader returns false (and leaves `value` alone) when no number
// can be read or it lies outside the type's range.
bool readLeadingInt(const wchar_t* text, size_t length, int32_t& value);
bool readLeadingInt(const String& text, int32_t& value);
bool readLeadingDouble(const wchar_t* text, size_t length, double& value);
bool readLeadingDouble(const String& text, double& value);

// General notation with the given number of significant digits (the stream's default
// format with that precision): "2.5", "100", "1.23457e+06".
String formatDouble(double value, int significantDigits);
String formatInt(int64_t value);

}  // namespace Base

#endif
