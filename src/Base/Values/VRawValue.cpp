/*
 * Implements a value stored directly as a RawValue, with other kinds converted through their
 * toRawValue before assignment or comparison.
 */
#include "Base/Values/VRawValue.h"

#include "Base/Values/ValueVisitor.h"

namespace Base {

VRawValue::VRawValue(const String& text) : Value(ValueRawValue), m_value(text)
{
}

void VRawValue::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void VRawValue::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> VRawValue::clone() const
{
    return std::make_unique<VRawValue>(*this);
}

void VRawValue::assign(const Value& other)
{
    // A VString is accepted too, as its toRawValue reads the text.
    m_value = other.toRawValue();
}

void VRawValue::setValue(const String& text)
{
    m_value = RawValue(text);
}

bool VRawValue::isEqual(const Value& other) const
{
    return m_value == other.toRawValue();
}

// Ordering goes by toInt64(), not toInt(), whereas isEqual uses RawValue's own comparison.
bool VRawValue::isLess(const Value& other) const
{
    return m_value.toInt64() < other.toRawValue().toInt64();
}

bool VRawValue::isGreater(const Value& other) const
{
    return m_value.toInt64() > other.toRawValue().toInt64();
}

}  // namespace Base
