#include "Store/Chunkfile/Codes/ChunkKinds.h"

namespace Store {

Base::Mutex ChunkKinds::m_mutex(true);

ChunkKinds::Names::Names() : ListOfAdditionalNames<KindOfChunk>(L"chunk_Unknown")
{
    addName(chnk_Unknown, L"chnk_Unknown");
    addName(chnk_Magic, L"chnk_Magic");
    addName(chnk_Meta, L"chnk_Meta");
    addName(chnk_Experiment, L"chnk_Experiment");
    addName(chnk_ExpStruct, L"chnk_ExpStruct");
    addName(chnk_CCS, L"chnk_CCS");
    addName(chnk_EEParams, L"chnk_EEParams");
    addName(chnk_Processor, L"chnk_Processor");
    addName(chnk_View, L"chnk_View");
    addName(chnk_Bricklet, L"chnk_Bricklet");
    addName(chnk_BrickletReference, L"chnk_BrickletReference");
    addName(chnk_ExpStructMod, L"chnk_ExpStructMod");
    addName(chnk_EEParamMod, L"chnk_EEParamMod");
    addName(chnk_Incident, L"chnk_Incident");
    addName(chnk_Marker, L"chnk_Marker");
    addName(chnk_Chain, L"chnk_Chain");
    addName(chnk_FileSeq, L"chnk_FileSeq");
    addName(chnk_EOED, L"chnk_EOED");
}

ChunkKinds::KindOfChunk ChunkKinds::getKind(int id)
{
    switch (id) {
    case chnk_Magic:
    case chnk_Meta:
    case chnk_Experiment:
    case chnk_ExpStruct:
    case chnk_ExpStructMod:
    case chnk_EEParams:
    case chnk_EEParamMod:
    case chnk_CCS:
    case chnk_View:
    case chnk_Processor:
    case chnk_Bricklet:
    case chnk_BrickletReference:
    case chnk_Incident:
    case chnk_Marker:
    case chnk_Chain:
    case chnk_FileSeq:
    case chnk_EOED: return static_cast<KindOfChunk>(id);
    default: return chnk_Unknown;
    }
}

Base::String ChunkKinds::getName(KindOfChunk kind)
{
    Base::MutexWrapper lock(m_mutex);
    // Built at the first call, destroyed at program exit.
    static const Names names;
    return names.getName(kind);
}

std::vector<ChunkKinds::KindOfChunk> ChunkKinds::getKinds()
{
    return {chnk_Magic,     chnk_Meta,   chnk_Experiment, chnk_ExpStruct,         chnk_CCS,          chnk_EEParams,
            chnk_Processor, chnk_View,   chnk_Bricklet,   chnk_BrickletReference, chnk_ExpStructMod, chnk_EEParamMod,
            chnk_Incident,  chnk_Marker, chnk_Chain,      chnk_FileSeq,           chnk_EOED};
}

}  // namespace Store
