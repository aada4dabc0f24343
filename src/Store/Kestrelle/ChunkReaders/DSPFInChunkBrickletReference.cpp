#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBrickletReference.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

DSPFInChunkBrickletReference::DSPFInChunkBrickletReference()
    : ChunkBrickletReference(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkBrickletReference::~DSPFInChunkBrickletReference() = default;

bool DSPFInChunkBrickletReference::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length,
                                            enDetailLevel level)
{
    return readLayoutBody<BrickletReferenceBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
