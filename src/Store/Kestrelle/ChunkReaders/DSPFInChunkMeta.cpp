/*
 * Decodes a Meta body into m_body with MetaBodyLayout, within the given length; the result tells
 * whether the decoding succeeded, and a negative length fails.
 */
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

DSPFInChunkMeta::DSPFInChunkMeta() : ChunkMeta(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkMeta::~DSPFInChunkMeta() = default;

bool DSPFInChunkMeta::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readLayoutBody<MetaBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
