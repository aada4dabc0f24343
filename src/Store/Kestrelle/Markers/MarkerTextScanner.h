#ifndef STORE_KESTRELLE_MARKERTEXTSCANNER_H
#define STORE_KESTRELLE_MARKERTEXTSCANNER_H

#include "Base/Core/String.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <locale.h>
#include <variant>

namespace Store {

// Reads the fields of a marker text by a scanf-like format, accepting what the C library's scanf
// accepts for these formats and nothing beyond, without ever reading past the text.
//
// Format directives: "%d" (Int32), "%I64d" (Int64, decimal), "%I64x" (Int64 from up to 64 bits of
// hexadecimal, an optional "0x" in front), "%le" (double, C-locale notation: decimal, hexadecimal,
// "inf", "infinity", "nan"), "%%" (one '%'); a blank matches any run of white space, every other
// character itself. Conversions and "%%" skip leading white space and take an optional sign.
//
// The scan stops at the first directive that does not match: fields converted before it keep
// their values, the rest of the targets stay as they were. A number outside its type's range is a
// mismatch, as is a number cut short ("1e+", "0x", "infin").
class MarkerTextScanner {
public:
    using Target = std::variant<int32_t*, int64_t*, double*>;

    // `locale` reads the doubles; null means the classic "C" locale. Throws std::invalid_argument
    // for a format it does not know or a target of the wrong type (a programming error).
    static int scan(const wchar_t* text, size_t length, const wchar_t* format, std::initializer_list<Target> targets,
                    locale_t locale = static_cast<locale_t>(0));
    static int scan(const Base::String& text, const wchar_t* format, std::initializer_list<Target> targets,
                    locale_t locale = static_cast<locale_t>(0));

    // A decimal integer at the beginning of the text as a C integer conversion reads it: leading
    // white space, an optional sign, digits. 0 when no digit follows or the number leaves the range.
    static int64_t readLeadingInteger(const Base::String& text, int64_t minimum, int64_t maximum);

private:
    class Cursor;
};

}  // namespace Store

#endif
