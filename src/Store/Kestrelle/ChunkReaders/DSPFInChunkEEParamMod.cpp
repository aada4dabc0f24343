#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParamMod.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

DSPFInChunkEEParamMod::DSPFInChunkEEParamMod() : ChunkEEParamMod(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkEEParamMod::~DSPFInChunkEEParamMod() = default;

bool DSPFInChunkEEParamMod::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readLayoutBody<EEParamModBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
