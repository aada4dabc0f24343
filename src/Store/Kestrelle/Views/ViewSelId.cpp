#include "Store/Kestrelle/Views/ViewSelId.h"

namespace Store {

Base::Mutex ViewSelId::m_mutex(true);

ViewSelId::Names::Names() : ListOfAdditionalNames<enViewSelId>(L"SelId_Unknown")
{
    addName(SelId_Unknown, L"SelId_Unknown");
    addName(Fwd_Up, L"Fwd_Up");
    addName(Bwd_Up, L"Bwd_Up");
    addName(Fwd_Down, L"Fwd_Down");
    addName(Bwd_Down, L"Bwd_Down");
}

ViewSelId::enViewSelId ViewSelId::getKind(int id)
{
    return id >= Fwd_Up && id <= Bwd_Down ? static_cast<enViewSelId>(id) : SelId_Unknown;
}

Base::String ViewSelId::getName(enViewSelId kind)
{
    Base::MutexWrapper lock(m_mutex);
    static const Names names;
    return names.getName(kind);
}

std::vector<ViewSelId::enViewSelId> ViewSelId::getKinds()
{
    return {SelId_Unknown, Fwd_Up, Bwd_Up, Fwd_Down, Bwd_Down};
}

}  // namespace Store
