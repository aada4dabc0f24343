/*
 * Provides the storage of the two shared tables, which start empty.
 */
#include "Base/Config/DebugStateWhiteboard.h"

namespace Base {

std::map<unsigned int, int> DebugStateWhiteboard::_states;
std::map<unsigned int, int> DebugStateWhiteboard::_synchronousStates;

}  // namespace Base
