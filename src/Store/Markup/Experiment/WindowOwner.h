#ifndef STORE_WINDOWOWNER_H
#define STORE_WINDOWOWNER_H

#include "Base/Core/String.h"

#include <vector>

namespace Store {

class Window;
class WindowGroup;

// Something that owns window descriptions: an experiment or a project. Implemented by the library's users;
// the window-description commands fill it while a document is read and its writer asks it what to write.
// Windows and groups belong to the owner.
class WindowOwner {
public:
    WindowOwner();
    WindowOwner(const WindowOwner& other);
    WindowOwner& operator=(const WindowOwner& other);
    virtual ~WindowOwner();

    virtual Window* createWindow(const Base::String& name, const Base::String& caption) = 0;
    // primaryWindow may be empty.
    virtual WindowGroup* createWindowGroup(const Base::String& name, const Base::String& caption,
                                           const Base::String& icon, const Base::String& primaryWindow) = 0;
    // In the order created.
    virtual void getWindows(std::vector<Window*>& windows) = 0;
    virtual int getWindowCount() = 0;
    virtual void getWindowGroups(std::vector<WindowGroup*>& windowGroups) = 0;
    virtual int getWindowGroupCount() = 0;
};

}  // namespace Store

#endif
