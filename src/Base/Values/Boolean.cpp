/*
 * Holds a truth value that can be read from text, taken from another value or handed to a visitor.
 * The text constructor and setValue share one parser, while assign relies on the other value's
 * toBoolean.
 */
#include "Base/Values/Boolean.h"

#include "Base/Values/ValueVisitor.h"

namespace Base {

Boolean::Boolean(const String& text) : Value(ValueBoolean), m_value(false)
{
    setValue(text);
}

void Boolean::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void Boolean::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> Boolean::clone() const
{
    return std::make_unique<Boolean>(*this);
}

void Boolean::assign(const Value& other)
{
    m_value = other.toBoolean();
}

void Boolean::setValue(const String& text)
{
    if (text == L"1") {
        m_value = true;
        return;
    }
    if (text == L"0") {
        m_value = false;
        return;
    }
    // Lowering the case first admits spellings such as "TRUE". Nothing is trimmed here, and a
    // refused text leaves the stored value as it was.
    const String lower = text.toLower();
    if (lower == L"true") {
        m_value = true;
    } else if (lower == L"false") {
        m_value = false;
    } else {
        throw ValueException(L"Failed to initialise Boolean value object: >" + text +
                             L"< is not a boolean value representation");
    }
}

}  // namespace Base
