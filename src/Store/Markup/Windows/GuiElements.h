#ifndef STORE_GUIELEMENTS_H
#define STORE_GUIELEMENTS_H

#include "Store/Markup/Writing/GuiContainer.h"

#include "Base/Core/String.h"

#include <vector>

namespace Store {

// A panel showing one experiment element instance.
class Panel : public virtual BasicGuiElement {
public:
    Panel();
    Panel(const Panel& other);
    Panel& operator=(const Panel& other);
    ~Panel() override;

    // The texts given to addPanel.
    virtual void getAttributes(Base::String& name, Base::String& experimentElementInstanceName,
                               Base::String& panelType) = 0;
};

// A stretchable gap of a layout.
class Stretch : public virtual BasicGuiElement {
public:
    Stretch();
    Stretch(const Stretch& other);
    Stretch& operator=(const Stretch& other);
    ~Stretch() override;

    virtual int getValue() = 0;
};

// A named window; its layout and elements are those of its container part.
class Window : public virtual GuiContainer {
public:
    Window();
    Window(const Window& other);
    Window& operator=(const Window& other);
    ~Window() override;

    // The texts given to createWindow.
    virtual void getAttributes(Base::String& name, Base::String& caption) = 0;
};

// A named and captioned set of references to windows of the same owner.
class WindowGroup {
public:
    WindowGroup();
    WindowGroup(const WindowGroup& other);
    WindowGroup& operator=(const WindowGroup& other);
    virtual ~WindowGroup();

    virtual void addWindowRef(const Base::String& windowName) = 0;
    // In the order added.
    virtual void getWindowRefs(std::vector<Base::String>& windowRefs) = 0;
    // Not used by the documents.
    virtual void reservedGroupOperation() = 0;
    // The texts given to createWindowGroup; primaryWindow may be empty.
    virtual void getAttributes(Base::String& name, Base::String& caption, Base::String& icon,
                               Base::String& primaryWindow) = 0;
};

// Three texts describing an icon.
class Icon {
public:
    Icon(const Base::String& name, const Base::String& fileName, const Base::String& description);
    Icon(const Icon& other);
    Icon& operator=(const Icon& other);
    ~Icon();

    Base::String name;
    Base::String fileName;
    Base::String description;
};

}  // namespace Store

#endif
