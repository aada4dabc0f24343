/*
 * Dispatches and copies the value without content.
 */
#include "Base/Values/Void.h"

#include "Base/Values/ValueVisitor.h"

namespace Base {

void Void::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void Void::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> Void::clone() const
{
    return std::make_unique<Void>(*this);
}

// There is no content to replace, so a value of another kind is accepted too.
void Void::assign(const Value&)
{
}

void Void::setValue(const String&)
{
}

}  // namespace Base
