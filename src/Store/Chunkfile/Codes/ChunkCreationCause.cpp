#include "Store/Chunkfile/Codes/ChunkCreationCause.h"

namespace Store {

Base::Mutex ChunkCreationCause::m_mutex(true);

ChunkCreationCause::Names::Names() : ListOfAdditionalNames<Kind>(L"Cause_Mandatory")
{
    addName(cause_Mandatory, L"cause_Mandatory");
    addName(cause_UserInitiated, L"cause_UserInitiated");
}

ChunkCreationCause::Kind ChunkCreationCause::getKind(int id)
{
    return id == cause_UserInitiated ? cause_UserInitiated : cause_Mandatory;
}

Base::String ChunkCreationCause::getName(Kind kind)
{
    Base::MutexWrapper lock(m_mutex);
    static const Names names;
    return names.getName(kind);
}

std::vector<ChunkCreationCause::Kind> ChunkCreationCause::getKinds()
{
    return {cause_Mandatory, cause_UserInitiated};
}

}  // namespace Store
