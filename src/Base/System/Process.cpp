#include "Base/System/Process.h"

#include "Platform/System/Process.h"

namespace Base {

uint32_t Process::getProcessID()
{
    return static_cast<uint32_t>(pgetpid());
}

bool Process::isActiveProcess(const String& executable)
{
    return findProcsByName(executable) >= 1;
}

bool Process::instanceAlreadyActive(const String& executable)
{
    return findProcsByName(executable) >= 2;
}

int Process::findProcsByName(std::wstring name)
{
    const String wanted = String(name).toLower();
    // Programs on this system carry no ".exe": the callers' Windows names must still find them.
    static const String exeSuffix = L".exe";
    String wantedStem;
    if (wanted.size() > exeSuffix.size() &&
        wanted.compare(wanted.size() - exeSuffix.size(), exeSuffix.size(), exeSuffix) == 0) {
        wantedStem = String(wanted.substr(0, wanted.size() - exeSuffix.size()));
    }
    int count = 0;
    void* cursor = nullptr;
    do {
        const String found = String(getApplicationProcesses(&cursor)).toLower();
        if (cursor != nullptr && (found == wanted || (!wantedStem.empty() && found == wantedStem))) {
            ++count;
        }
    } while (cursor != nullptr);
    return count;
}

}  // namespace Base
