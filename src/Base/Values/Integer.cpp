/*
 * Implements an int value that is parsed from text or taken from another value through its toInt.
 * Construction from text shares setValue, so both accept and refuse the same texts.
 */
#include "Base/Values/Integer.h"

#include "Base/Numeric/NumberText.h"
#include "Base/Values/ValueVisitor.h"

namespace Base {

Integer::Integer(const String& text) : Value(ValueInteger), m_value(0)
{
    setValue(text);
}

void Integer::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void Integer::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> Integer::clone() const
{
    return std::make_unique<Integer>(*this);
}

void Integer::assign(const Value& other)
{
    // The source's own conversion applies: a Double of -2.7 arrives as -2, and one outside the int
    // range throws before anything is stored.
    m_value = other.toInt();
}

void Integer::setValue(const String& text)
{
    if (text.empty()) {
        m_value = 0;
        return;
    }
    if (!readLeadingInt(text, m_value)) {
        throw ValueException(L"Failed to initialise Integer value object: >" + text +
                             L"< is not an integer value representation");
    }
}

String Integer::toString() const
{
    return formatInt(m_value);
}

}  // namespace Base
