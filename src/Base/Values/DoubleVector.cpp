/*
 * Implements the vector value's copying, visiting and text. The elements come from vectors or
 * other values, not from text: toString gives just their count, and setValue with a String throws.
 */
#include "Base/Values/DoubleVector.h"

#include "Base/Numeric/NumberText.h"
#include "Base/Values/ValueVisitor.h"

namespace Base {

void DoubleVector::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void DoubleVector::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> DoubleVector::clone() const
{
    return std::make_unique<DoubleVector>(*this);
}

void DoubleVector::assign(const Value& other)
{
    m_values = other.toDoubleVector();
}

void DoubleVector::setValue(const String&)
{
    throw NotImplementedException(getType(), L"Set the value by String unsupported");
}

String DoubleVector::toString() const
{
    return formatInt(static_cast<int64_t>(m_values.size()));
}

}  // namespace Base
