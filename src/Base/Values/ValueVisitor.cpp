/*
 * Supplies the fallback of both visitor classes: each overload hands its value to one helper that
 * throws. A visitor therefore starts out refusing each kind, and overriding an overload is what
 * makes it accept that kind. The refusal comes at run time, when a value of the kind invites the
 * visitor, not when the visitor is compiled. The two families differ in constness and in the
 * visitor name they pass on for the exception.
 */
#include "Base/Values/ValueVisitor.h"

#include "Base/Values/ValueKinds.h"

namespace Base {

namespace {

// Takes the kinds through their common base, which needs the full class definitions from
// ValueKinds.h, because the visitor header just declares their names. The kind in the message
// comes from the value's own type code.
[[noreturn]] void refuse(const wchar_t* visitor, const Value& value)
{
    throw NotImplementedException(visitor, L"Visiting " + value.getType() + L"values is unsupported");
}

}  // namespace

// The overload was already chosen by the static type inside the kind's invite, so no type test is
// needed here. An override that handles its value must not call this version, since it never
// returns normally.
void ValueVisitor::visitValue(StringArray& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(DoubleArray& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(Uchar8Vector& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(DoubleVector& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(VMoveVectorPair& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(VMoveVector& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(VXYPair& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(VTableset& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(VWindow& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(RangeSelector& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(Enum& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(VRawValue& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(VString& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(Boolean& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(Double& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(Integer& value)
{
    refuse(L"ValueVisitor", value);
}

void ValueVisitor::visitValue(Void& value)
{
    refuse(L"ValueVisitor", value);
}

// Overrides written for ValueVisitor do not serve here, as the two classes are unrelated. Code
// that visits both changeable and constant values has to override the overloads of both.
void ConstValueVisitor::visitValue(const StringArray& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const DoubleArray& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const Uchar8Vector& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const DoubleVector& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const VMoveVectorPair& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const VMoveVector& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const VXYPair& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const VTableset& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const VWindow& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const RangeSelector& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const Enum& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const VRawValue& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const VString& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const Boolean& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const Double& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const Integer& value)
{
    refuse(L"Constant ValueVisitor", value);
}

void ConstValueVisitor::visitValue(const Void& value)
{
    refuse(L"Constant ValueVisitor", value);
}

}  // namespace Base
