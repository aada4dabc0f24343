/*
 * Implements a double value that is parsed from text, converted from other values and narrowed to
 * int on request. Construction from text goes through setValue, and the int range is checked in
 * toInt, not when a value is stored.
 */
#include "Base/Values/Double.h"

#include "Base/Numeric/NumberText.h"
#include "Base/Values/ValueVisitor.h"

#include <cmath>

namespace Base {

Double::Double(const String& text) : Value(ValueDouble), m_value(0.0)
{
    setValue(text);
}

void Double::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void Double::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> Double::clone() const
{
    return std::make_unique<Double>(*this);
}

void Double::assign(const Value& other)
{
    m_value = other.toDouble();
}

void Double::setValue(const String& text)
{
    if (text.empty()) {
        m_value = 0.0;
        return;
    }
    if (!readLeadingDouble(text, m_value)) {
        throw ValueException(L"Failed to initialise Double value object: >" + text +
                             L"< is not a floating point value representation");
    }
}

String Double::toString() const
{
    return formatDouble(m_value, 20);
}

// Both bounds are exclusive and lie one beyond the ends of int, so 2147483647.9 gives 2147483647
// and -2147483648.5 gives -2147483648. Negating the whole test also catches NaN, for which both
// comparisons are false.
int Double::toInt() const
{
    // Truncation is defined only for values whose integer part fits an int.
    if (!(m_value > -2147483649.0 && m_value < 2147483648.0)) {
        throw ValueException(L"Double value >" + toString() + L"< is out of the integer range");
    }
    return static_cast<int>(m_value);
}

}  // namespace Base
