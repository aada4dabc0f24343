#ifndef STORE_CHUNKCREATIONCAUSE_H
#define STORE_CHUNKCREATIONCAUSE_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Store/Chunkfile/Codes/ListOfAdditionalNames.h"

#include <vector>

namespace Store {

// Why a chunk was made: the last Int32 of every chunk header.
class ChunkCreationCause {
public:
    enum Kind : int { cause_Mandatory = 0, cause_UserInitiated = 1 };

    class Names : public ListOfAdditionalNames<Kind> {
    public:
        Names();
    };

    static int getID(Kind kind) { return kind; }
    // cause_UserInitiated for 1, cause_Mandatory for every other value.
    static Kind getKind(int id);
    // "cause_Mandatory", "cause_UserInitiated"; "Cause_Mandatory" for any other value.
    static Base::String getName(Kind kind);
    static std::vector<Kind> getKinds();

private:
    static Base::Mutex m_mutex;
};

}  // namespace Store

#endif
