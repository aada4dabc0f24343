#ifndef BASE_DEBUGSTATEWHITEBOARD_H
#define BASE_DEBUGSTATEWHITEBOARD_H

#include <map>

namespace Base {

// Two process-wide tables of numbered states, kept for debugging sessions.
class DebugStateWhiteboard {
public:
    DebugStateWhiteboard() = default;
    DebugStateWhiteboard& operator=(const DebugStateWhiteboard&) { return *this; }

    static std::map<unsigned int, int> _states;
    static std::map<unsigned int, int> _synchronousStates;
};

}  // namespace Base

#endif
