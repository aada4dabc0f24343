#ifndef STORE_KESTRELLE_LOADSTATE_H
#define STORE_KESTRELLE_LOADSTATE_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Store/Chunkfile/Codes/ListOfAdditionalNames.h"

#include <vector>

namespace Store {

// The states of the load manager: ready between loads, loading, and how a load ended.
class LoadState {
public:
    enum enLoadState : int {
        ls_Undefined = 0,
        // While the load manager is being constructed; it has no name of its own.
        ls_Constructing = 1,
        ls_Ready = 2,
        ls_Uninitialized = 3,
        ls_Loading = 4,
        ls_Paused = 5,
        ls_Done = 6,
        ls_Aborted = 7
    };

    class Names : public ListOfAdditionalNames<enLoadState> {
    public:
        Names();
    };

    static int getID(enLoadState state) { return state; }
    // The state of that number for 2 to 7, ls_Undefined for any other number (1 included).
    static enLoadState getKind(int id);
    // 0, 2, 3, 4, 5, 6, 7.
    static std::vector<enLoadState> getKinds();
    // "LoadManager ready", "Loading" and so on; "chunk_Unknown" for 1 and for numbers of no state.
    static Base::String getName(enLoadState state);

private:
    static Base::Mutex _mutex;
};

}  // namespace Store

#endif
