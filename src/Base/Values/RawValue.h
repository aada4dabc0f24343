#ifndef BASE_RAWVALUE_H
#define BASE_RAWVALUE_H

#include "Base/Core/String.h"

#include <cstdint>
#include <ostream>

namespace Base {

// A raw 64-bit reading. Arithmetic wraps as two's complement; division truncates toward zero.
class RawValue {
public:
    RawValue() = default;
    RawValue(long long value) : m_value(value) { }
    // Reads an optional sign and decimal digits (white space around them ignored); a sign alone
    // reads as 0. Anything else, or a number beyond 64 bits, throws ValueException.
    explicit RawValue(const String& text);

    RawValue operator+(const RawValue& other) const;
    RawValue operator-(const RawValue& other) const;
    RawValue operator*(const RawValue& other) const;
    // Throws MathException for a zero divisor.
    RawValue operator/(const RawValue& other) const;
    bool operator==(const RawValue& other) const { return m_value == other.m_value; }
    bool operator!=(const RawValue& other) const { return m_value != other.m_value; }

    int toInt() const;
    int64_t toInt64() const { return m_value; }
    double toDouble() const { return static_cast<double>(m_value); }
    // Throws MathException for a value that is not a number or lies outside the 64-bit range.
    void fromDouble(double value);

    String toString() const;
    void printToStream(std::wostream& stream) const;

private:
    int64_t m_value = 0;
};

}  // namespace Base

#endif
