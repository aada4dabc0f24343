/*
 * Decodes a FileSeq body into m_body through the layout shared by the reader classes, which
 * refuses a negative length and stays within the body.
 */
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkFileSeq.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

DSPFInChunkFileSeq::DSPFInChunkFileSeq() : ChunkFileSeq(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkFileSeq::~DSPFInChunkFileSeq() = default;

bool DSPFInChunkFileSeq::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readLayoutBody<FileSeqBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
