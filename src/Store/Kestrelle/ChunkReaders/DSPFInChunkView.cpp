#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

DSPFInChunkView::DSPFInChunkView() : ChunkView(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkView::~DSPFInChunkView() = default;

bool DSPFInChunkView::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readLayoutBody<ViewBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
