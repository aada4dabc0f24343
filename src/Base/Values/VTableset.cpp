#include "Base/Values/VTableset.h"

#include "Base/Values/ValueVisitor.h"

namespace Base {

VTableset::VTableset(const Tableset& record) : Value(ValueTableset), m_record(record.clone())
{
}

VTableset::VTableset(const VTableset& other) : Value(other), m_record(other.toTableset().clone())
{
}

void VTableset::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void VTableset::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> VTableset::clone() const
{
    return std::make_unique<VTableset>(*this);
}

void VTableset::assign(const Value& other)
{
    // Copied before the own record goes, so a refused conversion or self-assignment is harmless.
    std::unique_ptr<Tableset> copy = other.toTableset().clone();
    m_record = std::move(copy);
}

void VTableset::setValue(const String& text)
{
    m_record->setByString(text);
}

String VTableset::toString() const
{
    return m_record->toString();
}

bool VTableset::isEqual(const Value&) const
{
    // Tablesets do not compare: the answer is false whatever the other value holds.
    return false;
}

}  // namespace Base
