/*
 * Manages a numbered array of parameters that are made from one shared template of value, limits,
 * unit and type. addEntries and removeEntries keep the numbering running from 0 without gaps and
 * name each element they create or move after its index. Both work in the same order: check,
 * announce the coming change, rearrange, announce the new layout, let the touched elements notify
 * their own listeners, then report completion. They hold the array's mutex throughout, and since
 * they call methods that lock it again, it has to be recursive.
 */
#include "Base/Parameters/ParameterArrayImpl.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Parameters/ParameterTriggerImpl.h"
#include "Base/Values/Integer.h"

#include <limits>
#include <sstream>
#include <vector>

namespace Base {

namespace {

std::unique_ptr<Value> cloneOrNull(const Value* value)
{
    return value ? value->clone() : nullptr;
}

String toDecimal(unsigned int number)
{
    std::wostringstream text;
    // These digits become part of parameter names, so a locale must not add grouping: 1234 stays
    // 1234.
    text.imbue(std::locale::classic());
    text << number;
    return String(text.str());
}

// Elements tell their own listeners about their new place and content.
void announceValue(ParameterImpl& element)
{
    const ParameterEvent event(element.getName(), element.getParent(), element.getUnit(), ParameterEvent::VALUE_CHANGED,
                               element.getValue());
    element.notifyListeners(&ParameterListener::parameterChanged, event);
}

// The caller's text ends with an opening ">", which the name and the closing "<" complete.
[[noreturn]] void failMissingTemplate(const wchar_t* what, const String& name)
{
    const String message = String(what) + name + L"< available.";
    BASE_TRACE(getPackageName(), Error, message);
    throw Exception(message);
}

}  // namespace

ParameterArrayImpl::ParameterArrayImpl(const String& name, const String& description, const String& parent,
                                       UnitType unit, ValueType valueType, const Value* value, const Value* minimum,
                                       const Value* maximum)
    : m_name(name), m_description(description), m_parent(parent), m_unit(unit), m_valueType(valueType),
      m_value(cloneOrNull(value)), m_minimum(cloneOrNull(minimum)), m_maximum(cloneOrNull(maximum))
{
}

ParameterArrayImpl::ParameterArrayImpl() : m_name(L"dummy")
{
}

// The element map starts empty because its unique_ptr entries cannot be copied; copyFrom fills it
// with clones while the source is locked.
ParameterArrayImpl::ParameterArrayImpl(const ParameterArrayImpl& other)
    : Elements(), ObservedSubject<ParameterArrayListener, ParameterArrayEvent>(other)
{
    MutexWrapper lock(other.m_mutex);
    copyFrom(other);
}

ParameterArrayImpl& ParameterArrayImpl::operator=(const ParameterArrayImpl& other)
{
    if (this != &other) {
        MutexWrapper lock(m_mutex);
        MutexWrapper otherLock(other.m_mutex);
        ObservedSubject<ParameterArrayListener, ParameterArrayEvent>::operator=(other);
        copyFrom(other);
    }
    return *this;
}

// Everything is cloned into locals first, so a clone that throws leaves the elements and templates
// of this array as they were. The caller holds the locks. The old elements are destroyed when the
// swapped local map goes out of scope.
void ParameterArrayImpl::copyFrom(const ParameterArrayImpl& other)
{
    Elements elements;
    for (const auto& entry : other) {
        elements.emplace(entry.first, entry.second->clone());
    }
    std::unique_ptr<Value> value = cloneOrNull(other.m_value.get());
    std::unique_ptr<Value> minimum = cloneOrNull(other.m_minimum.get());
    std::unique_ptr<Value> maximum = cloneOrNull(other.m_maximum.get());
    Elements::swap(elements);
    m_value = std::move(value);
    m_minimum = std::move(minimum);
    m_maximum = std::move(maximum);
    m_locked = other.m_locked;
    m_name = other.m_name;
    m_description = other.m_description;
    m_parent = other.m_parent;
    m_unit = other.m_unit;
    m_valueType = other.m_valueType;
}

ParameterArrayImpl::~ParameterArrayImpl()
{
    m_minimum.reset();
    m_maximum.reset();
    m_value.reset();
    for (auto& entry : *this) {
        entry.second.reset();
    }
}

const String& ParameterArrayImpl::getName() const
{
    MutexWrapper lock(m_mutex);
    return m_name;
}

// Elements already present keep their names; the new name reaches an element only when it is
// created or moved.
void ParameterArrayImpl::setName(const String& name)
{
    MutexWrapper lock(m_mutex);
    m_name = name;
}

const String& ParameterArrayImpl::getDescription() const
{
    MutexWrapper lock(m_mutex);
    return m_description;
}

void ParameterArrayImpl::setDescription(const String& description)
{
    MutexWrapper lock(m_mutex);
    m_description = description;
}

ValueType ParameterArrayImpl::getValueType() const
{
    MutexWrapper lock(m_mutex);
    return m_valueType;
}

namespace {

// An existing template object is assigned to, not replaced, so references handed out by the
// getters stay valid and show the new value.
void assignTemplate(std::unique_ptr<Value>& held, const Value& value)
{
    if (held) {
        held->assign(value);
    } else {
        held = value.clone();
    }
}

}  // namespace

// Changes the template alone, as the setters for the limits do: it serves elements made later, and
// present elements keep what they have.
void ParameterArrayImpl::setValue(const Value& value)
{
    MutexWrapper lock(m_mutex);
    assignTemplate(m_value, value);
}

void ParameterArrayImpl::setMinimum(const Value& minimum)
{
    MutexWrapper lock(m_mutex);
    assignTemplate(m_minimum, minimum);
}

void ParameterArrayImpl::setMaximum(const Value& maximum)
{
    MutexWrapper lock(m_mutex);
    assignTemplate(m_maximum, maximum);
}

void ParameterArrayImpl::setRange(const Value& minimum, const Value& maximum)
{
    setMaximum(maximum);
    setMinimum(minimum);
}

// The three template getters throw when nothing has been set; addEntries calls them for just this
// check.
const Value& ParameterArrayImpl::getValue() const
{
    MutexWrapper lock(m_mutex);
    if (!m_value) {
        failMissingTemplate(L"No default value for parameter array >", m_name);
    }
    return *m_value;
}

const Value& ParameterArrayImpl::getMinimum() const
{
    MutexWrapper lock(m_mutex);
    if (!m_minimum) {
        failMissingTemplate(L"No minimum value for parameter array >", m_name);
    }
    return *m_minimum;
}

const Value& ParameterArrayImpl::getMaximum() const
{
    MutexWrapper lock(m_mutex);
    if (!m_maximum) {
        failMissingTemplate(L"No maximum value for parameter array >", m_name);
    }
    return *m_maximum;
}

// Returns null for an unknown index, where getParameter throws.
Value* ParameterArrayImpl::peekValue(unsigned int index)
{
    MutexWrapper lock(m_mutex);
    const auto found = find(index);
    return found == Elements::end() ? nullptr : found->second->peekValue();
}

void ParameterArrayImpl::lock(bool locked)
{
    MutexWrapper lock(m_mutex);
    // Repeating the current state does nothing, so an element whose own lock was changed
    // individually is not brought back into line.
    if (locked == m_locked) {
        return;
    }
    for (auto& entry : *this) {
        entry.second->lock(locked);
    }
    m_locked = locked;
}

bool ParameterArrayImpl::isLocked() const
{
    MutexWrapper lock(m_mutex);
    return m_locked;
}

void ParameterArrayImpl::addParameterArrayListener(ParameterArrayListener& listener)
{
    MutexWrapper lock(m_mutex);
    addListener(listener);
}

void ParameterArrayImpl::removeParameterArrayListener(ParameterArrayListener& listener)
{
    MutexWrapper lock(m_mutex);
    removeListener(listener);
}

String ParameterArrayImpl::getParameterName(unsigned int index) const
{
    return m_name + L"." + toDecimal(index);
}

// The array keeps ownership. The pointer follows its object, not the index: an insertion in front
// gives the object a higher index, while a removal may fill it with a later entry's content or
// destroy it.
ParameterImpl* ParameterArrayImpl::getParameter(unsigned int index)
{
    const auto found = find(index);
    if (found == Elements::end()) {
        throw Exception(L"Parameter array >" + getName() + L"< does not have an element with index >" +
                        toDecimal(index) + L"<");
    }
    return found->second.get();
}

// Needs all three template values to be present, since they are dereferenced unchecked; addEntries
// makes sure of that.
std::unique_ptr<ParameterImpl> ParameterArrayImpl::createElement(unsigned int index) const
{
    const String name = getParameterName(index);
    std::unique_ptr<ParameterImpl> element;
    if (m_valueType == ValueVoid) {
        element = std::make_unique<ParameterTriggerImpl>(name);
    } else {
        element = std::make_unique<ParameterImpl>(name);
    }
    element->lock(false);
    element->setName(name);
    element->setDescription(m_description);
    element->setMinimum(*m_minimum);
    element->setMaximum(*m_maximum);
    element->setValue(*m_value);
    element->setParent(m_parent);
    element->setUnit(m_unit);
    element->setType(m_valueType);
    // Comes last, so that the setters above work on an unlocked element even when the array is
    // locked.
    element->lock(m_locked);
    return element;
}

void ParameterArrayImpl::notifyEntries(ParameterArrayEvent::Type type, unsigned int position, const Value& oldSize,
                                       const Value& newSize) const
{
    // The event only points to the two sizes, which are locals of the caller, so a listener that
    // needs them later has to copy them.
    const ParameterArrayEvent event(m_name, position, type, &oldSize, &newSize);
    notifyListeners(&ParameterArrayListener::parameterArrayChanged, event);
}

// Inserting 2 entries at position 1 of an array of 3 moves element 2 to 4 and 1 to 3, then puts
// new elements at 1 and 2; the events carry the sizes 3 and 5. A position equal to the size
// appends and moves nothing.
void ParameterArrayImpl::addEntries(unsigned int count, unsigned int position)
{
    MutexWrapper lock(m_mutex);
    if (count == 0) {
        return;
    }
    // Refused before anything changes: a position past the end would leave a gap in the
    // numbering, and elements cannot be made without the whole template.
    getValue();
    getMinimum();
    getMaximum();
    const unsigned int n = static_cast<unsigned int>(Elements::size());
    if (position > n) {
        throw Exception(L"Parameter array >" + m_name + L"< cannot add entries at position >" + toDecimal(position) +
                        L"< behind its last element");
    }
    // The sizes travel in the events as int, so the total must stay within that range. Subtracting
    // avoids the overflow that n + count could have.
    if (count > std::numeric_limits<int32_t>::max() - n) {
        throw Exception(L"Parameter array >" + m_name + L"< cannot hold >" + toDecimal(count) + L"< more entries");
    }
    // Made before anything moves, so that an element that refuses its template leaves the
    // array as it was.
    std::vector<std::unique_ptr<ParameterImpl>> created;
    for (unsigned int k = 0; k < count; ++k) {
        // Already named for its final index, although the old element may still be there.
        created.push_back(createElement(position + k));
    }

    const Integer oldSize(static_cast<int>(n));
    const Integer newSize(static_cast<int>(n + count));
    notifyEntries(ParameterArrayEvent::ENTRIES_CHANGING, position, oldSize, newSize);

    std::vector<ParameterImpl*> touched;
    // Runs from the highest index down, so that the target i + count is vacant. The loop form also
    // ends properly for position 0 with an unsigned counter.
    for (unsigned int i = n; i-- > position;) {
        // Taking out the map node allows its key to change without copying the parameter, so
        // pointers to it remain valid.
        auto moving = Elements::extract(i);
        moving.key() = i + count;
        ParameterImpl* element = moving.mapped().get();
        element->setName(getParameterName(i + count));
        Elements::insert(std::move(moving));
        touched.push_back(element);
    }
    for (unsigned int k = 0; k < count; ++k) {
        // The raw pointer is taken before the move below empties created[k].
        touched.push_back(created[k].get());
        Elements::emplace(position + k, std::move(created[k]));
    }

    notifyEntries(ParameterArrayEvent::ENTRIES_CHANGED, position, oldSize, newSize);
    // Only now is the whole array in its new shape, so listeners of one element do not find others
    // half moved.
    for (ParameterImpl* element : touched) {
        announceValue(*element);
    }
    notifyEntries(ParameterArrayEvent::ENTRIES_CHANGE_DONE, position, oldSize, newSize);
}

// Removing 2 entries at position 1 of 5 copies the content of elements 3 and 4 into 1 and 2, then
// erases 4 and 3. Unlike an insertion, the objects at the lower indexes stay and take over
// content.
void ParameterArrayImpl::removeEntries(unsigned int count, unsigned int position)
{
    MutexWrapper lock(m_mutex);
    if (count == 0) {
        return;
    }
    const unsigned int n = static_cast<unsigned int>(Elements::size());
    // The first test keeps n - position from wrapping, and no sum is formed that could overflow.
    if (position > n || count > n - position) {
        throw Exception(L"Parameter array >" + m_name + L"< cannot remove >" + toDecimal(count) +
                        L"< entries from position >" + toDecimal(position) + L"< on, it holds >" + toDecimal(n) + L"<");
    }
    const Integer oldSize(static_cast<int>(n));
    const Integer newSize(static_cast<int>(n - count));
    notifyEntries(ParameterArrayEvent::ENTRIES_CHANGING, position, oldSize, newSize);

    std::vector<ParameterImpl*> touched;
    // Runs upwards, so each source is read before it is overwritten in its turn.
    for (unsigned int i = position; i < n - count; ++i) {
        ParameterImpl& element = *Elements::at(i);
        element.lock(false);
        element = *Elements::at(i + count);
        // The assignment may have brought the source's name along; the element must carry the name
        // of its own index.
        element.setName(getParameterName(i));
        touched.push_back(&element);
    }
    // The last count objects are surplus after the copying, whichever entries were removed.
    for (unsigned int i = n; i-- > n - count;) {
        Elements::erase(i);
    }

    notifyEntries(ParameterArrayEvent::ENTRIES_CHANGED, position, oldSize, newSize);
    // Only elements that took over content speak up. Removing at the end touches none, so the
    // array events are then the only notice.
    for (ParameterImpl* element : touched) {
        announceValue(*element);
    }
    notifyEntries(ParameterArrayEvent::ENTRIES_CHANGE_DONE, position, oldSize, newSize);
}

}  // namespace Base
