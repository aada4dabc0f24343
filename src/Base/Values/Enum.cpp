/*
 * Implements a choice from a list of names. The current choice is kept as a name, not an index, so
 * toInt looks it up in the list each time. Other values come in through assign: an enumeration
 * brings its list along, while an integer or a string selects within the present list.
 */
#include "Base/Values/Enum.h"

#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"
#include "Base/Values/ValueVisitor.h"

namespace Base {

Enum::Enum(const std::vector<String>& names) : Value(ValueEnumeration), m_names(names)
{
    init();
}

// Copies the list but not the choice: init selects the first name whatever the source had
// selected. The copy constructor, by contrast, keeps the choice.
Enum::Enum(const Value& other) : Value(ValueEnumeration)
{
    const Enum* source = dynamic_cast<const Enum*>(&other);
    if (source == nullptr) {
        throw ValueException(L"Invalid assignment of unknown value to enumeration");
    }
    m_names = source->m_names;
    init();
}

void Enum::init()
{
    m_current = m_names.empty() ? String() : m_names.front();
}

// The first match wins. With the names A, B, A, assigning the Integer 2 stores "A", and toInt then
// reports 0.
int Enum::findName(const String& name) const
{
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Enum::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void Enum::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> Enum::clone() const
{
    return std::make_unique<Enum>(*this);
}

void Enum::assign(const Value& other)
{
    if (const Enum* source = dynamic_cast<const Enum*>(&other)) {
        if (source != this) {
            m_names = source->m_names;
            m_current = source->m_current;
        }
    } else if (dynamic_cast<const Integer*>(&other) != nullptr) {
        const int index = other.toInt();
        // The sign is tested first because a negative index cast to size_t would become a huge
        // number. With three names, 0 to 2 pass; an empty list refuses every index.
        if (index < 0 || static_cast<size_t>(index) >= m_names.size()) {
            throw ValueException(L"New enumeration value is out of range");
        }
        m_current = m_names[static_cast<size_t>(index)];
    } else if (dynamic_cast<const VString*>(&other) != nullptr) {
        setValue(other.toString());
    } else {
        throw ValueException(L"Invalid assignment of unknown value to enumeration");
    }
}

void Enum::setValue(const String& text)
{
    // Checked before storing, so a refused name leaves the current choice in place.
    if (findName(text) < 0) {
        throw ValueException(L"Invalid enumeration value: " + text);
    }
    m_current = text;
}

// For an empty list the lookup finds nothing, so this throws instead of giving an index.
int Enum::toInt() const
{
    const int index = findName(m_current);
    if (index < 0) {
        throw ValueException(L"Inconsistent enumeration. Unsupported value " + m_current);
    }
    return index;
}

// Two enumerations are equal when both the lists, order included, and the choices match. A string
// is compared with the current name and an integer with the name at its index. An index outside
// the list, or a value of another kind, throws instead of giving false.
bool Enum::isEqual(const Value& other) const
{
    if (const Enum* source = dynamic_cast<const Enum*>(&other)) {
        return m_names == source->m_names && m_current == source->m_current;
    }
    if (dynamic_cast<const VString*>(&other) != nullptr) {
        return m_current == other.toString();
    }
    if (dynamic_cast<const Integer*>(&other) != nullptr) {
        const int index = other.toInt();
        if (index < 0 || static_cast<size_t>(index) >= m_names.size()) {
            throw ValueException(L"Enumeration value to compare is out of range");
        }
        return m_current == m_names[static_cast<size_t>(index)];
    }
    throw ValueException(L"Trying to compare invalid value type to enumeration");
}

}  // namespace Base
