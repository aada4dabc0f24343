#ifndef BASE_LAUNCHER_H
#define BASE_LAUNCHER_H

#include "Base/Core/String.h"

#include <vector>

namespace Base {

// Starts another program. The arguments are split as a Windows command line is ("..." groups
// blanks) and handed to the program directly, never through a shell.
class Launcher {
public:
    Launcher(String program, String arguments);
    // Hands each argument to the program exactly as given: no splitting and no quoting, so a
    // path with blanks or quotes arrives whole.
    Launcher(String program, std::vector<String> arguments);
    ~Launcher();

    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    void setWindowVisibility(bool visible) { m_visible = visible; }
    // With wait set, returns after the program has ended. Throws Base::Exception with the
    // platform's text when the program cannot be started.
    void launch(bool wait);

private:
    String m_program;
    String m_arguments;
    std::vector<String> m_argumentVector;
    bool m_hasArgumentVector = false;
    bool m_visible = true;
    void* m_task = nullptr;
};

}  // namespace Base

#endif
