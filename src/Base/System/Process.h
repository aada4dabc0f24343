#ifndef BASE_PROCESS_H
#define BASE_PROCESS_H

#include "Base/Core/String.h"

#include <cstdint>
#include <string>

namespace Base {

// Which programs run. Names are executable file names compared without regard to case; a
// Windows name "X.exe" also counts a program file "X". The platform's std::runtime_error
// for an unreadable process list passes unchanged.
class Process {
public:
    static uint32_t getProcessID();
    bool isActiveProcess(const String& executable);
    // True when a second process runs under the name: the asking program is one of them.
    bool instanceAlreadyActive(const String& executable);

private:
    int findProcsByName(std::wstring name);
};

}  // namespace Base

#endif
