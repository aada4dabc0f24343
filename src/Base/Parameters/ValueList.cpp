/*
 * Holds raw pointers that the list itself must delete, with null as a legitimate entry. Copying
 * goes through addValues(), which clones, so two lists share no value and null entries keep their
 * place.
 */
#include "Base/Parameters/ValueList.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace Base {

ValueList::ValueList(const std::vector<Value*>& values)
{
    addValues(values);
}

ValueList::ValueList(const ValueList& other)
{
    addValues(other.m_values);
}

ValueList& ValueList::operator=(const ValueList& other)
{
    // Assigning a list to itself must be skipped, as clear() would delete the values about to be
    // cloned.
    if (this != &other) {
        clear();
        addValues(other.m_values);
    }
    return *this;
}

ValueList::~ValueList()
{
    clear();
}

void ValueList::addValue(std::unique_ptr<Value> value)
{
    // Growing the vector can throw, so the slot is made while the unique_ptr still owns the value;
    // handing the pointer over afterwards cannot fail, and nothing leaks.
    m_values.push_back(nullptr);
    m_values.back() = value.release();
}

void ValueList::addValues(const std::vector<Value*>& values)
{
    m_values.reserve(m_values.size() + values.size());
    for (const Value* value : values) {
        addValue(value != nullptr ? value->clone() : nullptr);
    }
}

void ValueList::clear()
{
    for (Value* value : m_values) {
        delete value;
    }
    m_values.clear();
}

size_t ValueList::getNumberOfNotNullEntries() const
{
    return static_cast<size_t>(
        std::count_if(m_values.begin(), m_values.end(), [](const Value* value) { return value != nullptr; }));
}

std::wostream& ValueList::printToStream(std::wostream& stream) const
{
    // The count in the classic form, whatever locale the caller's stream carries.
    std::wostringstream count;
    count.imbue(std::locale::classic());
    count << m_values.size();
    stream << L"ValueList mit " << count.str() << L" entries " << std::endl;
    for (const Value* value : m_values) {
        if (value != nullptr) {
            stream << value->toString() << L", ";
        } else {
            stream << L"Null-Pointer, ";
        }
    }
    stream << std::endl;
    return stream;
}

}  // namespace Base
