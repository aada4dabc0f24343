/*
 * Maps load states to their names and numbers back to states, using one name table that is built
 * at the first lookup and read under a mutex.
 */
#include "Store/Kestrelle/Loading/LoadState.h"

namespace Store {

Base::Mutex LoadState::_mutex(true);

LoadState::Names::Names() : ListOfAdditionalNames<enLoadState>(L"chunk_Unknown")
{
    addName(ls_Undefined, L"undefined");
    addName(ls_Ready, L"LoadManager ready");
    addName(ls_Uninitialized, L"LoadManager uninitialized");
    addName(ls_Loading, L"Loading");
    addName(ls_Paused, L"Paused");
    addName(ls_Done, L"Done");
    addName(ls_Aborted, L"Aborted");
}

LoadState::enLoadState LoadState::getKind(int id)
{
    if (id >= ls_Ready && id <= ls_Aborted) {
        return static_cast<enLoadState>(id);
    }
    return ls_Undefined;
}

std::vector<LoadState::enLoadState> LoadState::getKinds()
{
    return {ls_Undefined, ls_Ready, ls_Uninitialized, ls_Loading, ls_Paused, ls_Done, ls_Aborted};
}

Base::String LoadState::getName(enLoadState state)
{
    // Taken before the static table is reached, so that its construction and the lookups of
    // several threads run one after the other.
    Base::MutexWrapper lock(_mutex);
    // Built at the first call, destroyed at program exit.
    static const Names names;
    return names.getName(state);
}

}  // namespace Store
