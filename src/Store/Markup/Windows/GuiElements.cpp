/*
 * Defines the constructors, copy operations and destructors of the window element classes outside
 * their headers. All but those of Icon with three texts are defaulted, so copying goes member by
 * member. Panel, Stretch and Window leave their content to deriving classes through pure virtual
 * methods, while Icon holds its texts itself.
 */
#include "Store/Markup/Windows/GuiElements.h"

namespace Store {

BasicGuiElement::BasicGuiElement() = default;
BasicGuiElement::BasicGuiElement(const BasicGuiElement&) = default;
BasicGuiElement& BasicGuiElement::operator=(const BasicGuiElement&) = default;
BasicGuiElement::~BasicGuiElement() = default;

GuiContainer::GuiContainer() = default;
GuiContainer::GuiContainer(const GuiContainer&) = default;
GuiContainer& GuiContainer::operator=(const GuiContainer&) = default;
GuiContainer::~GuiContainer() = default;

Panel::Panel() = default;
Panel::Panel(const Panel&) = default;
Panel& Panel::operator=(const Panel&) = default;
Panel::~Panel() = default;

Stretch::Stretch() = default;
Stretch::Stretch(const Stretch&) = default;
Stretch& Stretch::operator=(const Stretch&) = default;
Stretch::~Stretch() = default;

Window::Window() = default;
// GuiContainer is a virtual base, so the most derived class constructs it: a hand-written copy
// constructor there has to name it, or that part starts out default-constructed.
Window::Window(const Window&) = default;
Window& Window::operator=(const Window&) = default;
Window::~Window() = default;

WindowGroup::WindowGroup() = default;
WindowGroup::WindowGroup(const WindowGroup&) = default;
WindowGroup& WindowGroup::operator=(const WindowGroup&) = default;
WindowGroup::~WindowGroup() = default;

Icon::Icon(const Base::String& iconName, const Base::String& iconFileName, const Base::String& iconDescription)
    : name(iconName), fileName(iconFileName), description(iconDescription)
{
}
Icon::Icon(const Icon&) = default;
Icon& Icon::operator=(const Icon&) = default;
Icon::~Icon() = default;

}  // namespace Store
