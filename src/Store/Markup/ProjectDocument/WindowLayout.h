#ifndef STORE_WINDOWLAYOUT_H
#define STORE_WINDOWLAYOUT_H

#include "Base/Core/String.h"

namespace Store {

// One named layout of a project's windows, floating or integrated, with the place and size of each window.
// Implemented by the library's users.
class WindowLayout {
public:
    WindowLayout();
    WindowLayout(const WindowLayout& other);
    WindowLayout& operator=(const WindowLayout& other);
    virtual ~WindowLayout();

    virtual void getName(Base::String& name) = 0;
    virtual void setFloating(bool floating) = 0;
    virtual bool isFloating() = 0;
    // glueParentWindowRef may be empty.
    virtual void addWindowSettings(const Base::String& windowRef, int sizeX, int sizeY, int posX, int posY,
                                   const Base::String& visible, const Base::String& glueParentWindowRef) = 0;
    // The settings appended at the index, from 0.
    virtual void getWindowSettings(int index, Base::String& windowRef, int& sizeX, int& sizeY, int& posX, int& posY,
                                   Base::String& visible, Base::String& glueParentWindowRef) = 0;
    virtual int getWindowSettingsCount() = 0;
};

}  // namespace Store

#endif
