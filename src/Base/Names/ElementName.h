#ifndef BASE_ELEMENTNAME_H
#define BASE_ELEMENTNAME_H

#include "Base/Core/String.h"

#include <deque>
#include <ostream>

namespace Base {

// One component of a dotted element name.
class NameComponent {
public:
    NameComponent(const String& name) : m_name(name) { }
    virtual ~NameComponent() = default;

    const String& getComponentName() const { return m_name; }
    operator const String&() const { return m_name; }
    void printToStream(std::wostream& stream) const { stream << m_name; }
    bool operator==(const NameComponent& other) const { return m_name == other.m_name; }

private:
    String m_name;
};

// A dotted element name such as Stage.Axis.X, as its sequence of components.
class ElementName {
public:
    ElementName(const NameComponent& component);
    // Split at "."; empty pieces are dropped.
    ElementName(String name);
    ElementName(const std::deque<NameComponent>& components);
    ElementName(const ElementName&) = default;
    ElementName(ElementName&&) = default;
    ElementName& operator=(const ElementName&) = default;
    ElementName& operator=(ElementName&&) = default;
    virtual ~ElementName() = default;

    virtual ElementName& appendNameComponent(const NameComponent& component);
    // A copy without the first component; an empty name stays empty.
    virtual const ElementName stripFirstComponent() const;
    // Throw Base::Exception on an empty name or an index out of range.
    virtual const NameComponent& getFirstComponent() const;
    virtual ElementName& insertNameComponent(const NameComponent& component);
    virtual const String& getItem(int index) const;

    int size() const { return static_cast<int>(m_components.size()); }
    String toString() const;
    void printToStream(std::wostream& stream) const { stream << toString(); }
    bool operator<(const ElementName& other) const { return toString() < other.toString(); }

private:
    std::deque<NameComponent> m_components;
};

}  // namespace Base

#endif
