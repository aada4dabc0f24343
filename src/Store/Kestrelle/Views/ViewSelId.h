#ifndef STORE_KESTRELLE_VIEWSELID_H
#define STORE_KESTRELLE_VIEWSELID_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Store/Chunkfile/Codes/ListOfAdditionalNames.h"

#include <vector>

namespace Store {

// The scan directions of an image view.
class ViewSelId {
public:
    enum enViewSelId : int { SelId_Unknown = -1, Fwd_Up = 0, Bwd_Up = 1, Fwd_Down = 2, Bwd_Down = 3 };

    class Names : public ListOfAdditionalNames<enViewSelId> {
    public:
        Names();
    };

    // The direction for 0 to 3, SelId_Unknown for any other number.
    static enViewSelId getKind(int id);
    // "Fwd_Up", "Bwd_Up", "Fwd_Down", "Bwd_Down"; "SelId_Unknown" for any other value.
    static Base::String getName(enViewSelId kind);
    static std::vector<enViewSelId> getKinds();

private:
    static Base::Mutex m_mutex;
};

}  // namespace Store

#endif
