/*
 * Stores a value as text and converts on demand by building a temporary Boolean, Double or Integer
 * from it, so those classes decide how the text is parsed.
 */
#include "Base/VString.h"

#include "Base/Boolean.h"
#include "Base/Double.h"
#include "Base/Integer.h"
#include "Base/ValueVisitor.h"

namespace Base {

void VString::invite(ValueVisitor& visitor) {
    // Here the static type is VString, which selects the visitor's matching overload.
    visitor.visitValue(*this);
}

void VString::const_invite(ConstValueVisitor& visitor) const {
    visitor.visitValue(*this);
}

std::unique_ptr<Value> VString::clone() const {
    return std::make_unique<VString>(*this);
}

void VString::assign(const Value& other) {
    // Going through text lets any kind of Value be assigned.
    m_text = other.toString();
}

void VString::setValue(const String& text) {
    m_text = text;
}

bool VString::toBoolean() const {
    return Boolean(m_text).toBoolean();
}

double VString::toDouble() const {
    return Double(m_text).toDouble();
}

int VString::toInt() const {
    return Integer(m_text).toInt();
}

}  // namespace Base
