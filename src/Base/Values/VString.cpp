/*
 * Implements the text value, whose numeric and truth conversions build a temporary Boolean, Double
 * or Integer from the text on each call and read the result back.
 */
#include "Base/Values/VString.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/ValueVisitor.h"

namespace Base {

void VString::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void VString::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> VString::clone() const
{
    return std::make_unique<VString>(*this);
}

void VString::assign(const Value& other)
{
    // Takes the text form of any kind that has one; a kind without it throws and leaves m_text
    // unchanged.
    m_text = other.toString();
}

void VString::setValue(const String& text)
{
    m_text = text;
}

bool VString::toBoolean() const
{
    return Boolean(m_text).toBoolean();
}

double VString::toDouble() const
{
    return Double(m_text).toDouble();
}

int VString::toInt() const
{
    return Integer(m_text).toInt();
}

}  // namespace Base
