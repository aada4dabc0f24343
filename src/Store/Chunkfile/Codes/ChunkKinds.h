#ifndef STORE_CHUNKKINDS_H
#define STORE_CHUNKKINDS_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Store/Chunkfile/Codes/ListOfAdditionalNames.h"

#include <vector>

namespace Store {

// The kinds of chunk. A kind's value is the chunk id stored in the file: four letters read as a
// big-endian Int32 (META is 0x4D455441), so that on disk, little-endian, the letters stand reversed.
class ChunkKinds {
public:
    enum KindOfChunk : int {
        chnk_Unknown = 0,
        chnk_Magic = 1,
        chnk_Meta = 0x4D455441,  // META
        chnk_Experiment = 0x45585044,  // EXPD
        chnk_ExpStruct = 0x45585053,  // EXPS
        chnk_ExpStructMod = 0x534D4F44,  // SMOD
        chnk_EEParams = 0x45455041,  // EEPA
        chnk_EEParamMod = 0x504D4F44,  // PMOD
        chnk_CCS = 0x43435359,  // CCSY
        chnk_View = 0x56494557,  // VIEW
        chnk_Processor = 0x50524F43,  // PROC
        chnk_Bricklet = 0x424B4C54,  // BKLT
        chnk_BrickletReference = 0x42524546,  // BREF
        chnk_Incident = 0x494E4349,  // INCI
        chnk_Marker = 0x4D41524B,  // MARK
        chnk_Chain = 0x43484149,  // CHAI
        chnk_FileSeq = 0x46534551,  // FSEQ
        chnk_EOED = 0x454F4544  // EOED
    };

    class Names : public ListOfAdditionalNames<KindOfChunk> {
    public:
        Names();
    };

    static int getID(KindOfChunk kind) { return kind; }
    // The kind with that id; chnk_Unknown for an id of no kind.
    static KindOfChunk getKind(int id);
    // "chnk_Meta" and so on; "chunk_Unknown" for a value of no kind.
    static Base::String getName(KindOfChunk kind);
    // Magic, Meta, Experiment, ExpStruct, CCS, EEParams, Processor, View, Bricklet,
    // BrickletReference, ExpStructMod, EEParamMod, Incident, Marker, Chain, FileSeq, EOED.
    static std::vector<KindOfChunk> getKinds();

private:
    static Base::Mutex m_mutex;
};

}  // namespace Store

#endif
