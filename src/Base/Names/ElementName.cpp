/*
 * Keeps a dotted element name as a deque of components, so that a part can be added at either end
 * or taken off the front without moving the others. Text is split on the way in and joined again
 * by toString, which also decides the order of names, because operator< compares the joined texts.
 */
#include "Base/Names/ElementName.h"

#include "Base/Core/Exception.h"

namespace Base {

ElementName::ElementName(const NameComponent& component) : m_components{component}
{
}

ElementName::ElementName(String name)
{
    // Joining does not bring dropped pieces back: Stage..X becomes Stage and X, and toString then
    // gives Stage.X.
    for (const String& piece : name.tokenize(L'.', false)) {
        m_components.emplace_back(piece);
    }
}

ElementName::ElementName(const std::deque<NameComponent>& components) : m_components(components)
{
}

ElementName& ElementName::appendNameComponent(const NameComponent& component)
{
    m_components.push_back(component);
    return *this;
}

ElementName& ElementName::insertNameComponent(const NameComponent& component)
{
    m_components.push_front(component);
    return *this;
}

const ElementName ElementName::stripFirstComponent() const
{
    ElementName rest(*this);
    if (!rest.m_components.empty()) {
        rest.m_components.pop_front();
    }
    return rest;
}

const NameComponent& ElementName::getFirstComponent() const
{
    if (m_components.empty()) {
        throw Exception(L"Element name without components");
    }
    return m_components.front();
}

const String& ElementName::getItem(int index) const
{
    // Checked while the index is still signed; the cast below would turn -1 into a huge position.
    if (index < 0 || index >= size()) {
        throw Exception(L"Element name component index out of range");
    }
    return m_components[static_cast<size_t>(index)].getComponentName();
}

String ElementName::toString() const
{
    String text;
    bool first = true;
    for (const NameComponent& component : m_components) {
        if (!first) {
            text += L'.';
        }
        text += component.getComponentName();
        first = false;
    }
    return text;
}

}  // namespace Base
