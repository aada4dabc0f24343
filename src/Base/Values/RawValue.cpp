#include "Base/Values/RawValue.h"

#include "Base/Core/Exception.h"
#include "Base/Numeric/NumberText.h"
#include "Base/Values/Value.h"

#include <cmath>
#include <limits>

namespace Base {

namespace {

bool parseRawValue(String text, int64_t& value)
{
    text.trim();
    if (text.empty()) {
        return false;
    }
    size_t i = 0;
    const bool negative = text[0] == L'-';
    if (text[0] == L'+' || text[0] == L'-') {
        i = 1;
    }
    // Accumulated as a negative number so that the most negative value fits.
    int64_t result = 0;
    const int64_t lowest = std::numeric_limits<int64_t>::min();
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9') {
            return false;
        }
        const int digit = c - L'0';
        if (result < (lowest + digit) / 10) {
            return false;
        }
        result = result * 10 - digit;
    }
    if (!negative) {
        if (result == lowest) {
            return false;
        }
        result = -result;
    }
    value = result;
    return true;
}

}  // namespace

RawValue::RawValue(const String& text)
{
    if (!parseRawValue(text, m_value)) {
        throw ValueException(L"Failed to initialise RawValue object: >" + text +
                             L"< is not an integer value representation");
    }
}

RawValue RawValue::operator+(const RawValue& other) const
{
    return RawValue(static_cast<long long>(static_cast<uint64_t>(m_value) + static_cast<uint64_t>(other.m_value)));
}

RawValue RawValue::operator-(const RawValue& other) const
{
    return RawValue(static_cast<long long>(static_cast<uint64_t>(m_value) - static_cast<uint64_t>(other.m_value)));
}

RawValue RawValue::operator*(const RawValue& other) const
{
    return RawValue(static_cast<long long>(static_cast<uint64_t>(m_value) * static_cast<uint64_t>(other.m_value)));
}

RawValue RawValue::operator/(const RawValue& other) const
{
    if (other.m_value == 0) {
        throw MathException(L"Integer divide by zero");
    }
    // The one quotient that does not fit wraps like the other operations.
    if (other.m_value == -1) {
        return RawValue(0) - *this;
    }
    return RawValue(static_cast<long long>(m_value / other.m_value));
}

int RawValue::toInt() const
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(m_value)));
}

void RawValue::fromDouble(double value)
{
    if (std::isnan(value)) {
        throw MathException(L"Floating invalid operation");
    }
    // 2^63 is exact in a double; every double below it (and at or above -2^63) fits.
    if (value >= 9223372036854775808.0 || value < -9223372036854775808.0) {
        throw MathException(L"Floating point overflow");
    }
    m_value = static_cast<int64_t>(value);
}

String RawValue::toString() const
{
    return formatInt(m_value);
}

void RawValue::printToStream(std::wostream& stream) const
{
    stream << toString();
}

}  // namespace Base
