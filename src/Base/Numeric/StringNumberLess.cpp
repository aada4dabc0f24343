#include "Base/Numeric/StringNumberLess.h"

#include <charconv>
#include <climits>

namespace Base {

namespace {

const wchar_t decimalDigits[] = L"0123456789";

// The digit run read as a decimal int, saturating instead of overflowing.
int leadingNumber(const std::string& run)
{
    int value = 0;
    const auto result = std::from_chars(run.data(), run.data() + run.size(), value);
    return result.ec == std::errc::result_out_of_range ? INT_MAX : value;
}

}  // namespace

bool stringNumberLess::operator()(const String& a, const String& b) const
{
    const String::size_type endA = a.find_first_not_of(decimalDigits);
    const String::size_type endB = b.find_first_not_of(decimalDigits);
    // An empty text begins with no digit either. Read as the number 0 it would equal "0" while
    // plain order puts texts such as "-1" between the two, which breaks the ordering that map
    // keys rely on.
    if (endA == 0 || endB == 0 || a.empty() || b.empty()) {
        return static_cast<const std::wstring&>(a) < static_cast<const std::wstring&>(b);
    }
    const String runA(a.substr(0, endA));
    const String runB(b.substr(0, endB));
    const int numberA = leadingNumber(runA.getString(true));
    const int numberB = leadingNumber(runB.getString(true));
    if (numberA != numberB) {
        return numberA < numberB;
    }
    const std::wstring restA = endA == String::npos ? std::wstring() : a.substr(endA);
    const std::wstring restB = endB == String::npos ? std::wstring() : b.substr(endB);
    return restA < restB;
}

}  // namespace Base
