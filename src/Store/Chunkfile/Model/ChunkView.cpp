#include "Store/Chunkfile/Model/ChunkView.h"

namespace Store {

ChunkView::ChunkView(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_View, cause)
{
}

ChunkView::ChunkView(const ChunkView& other) = default;
ChunkView& ChunkView::operator=(const ChunkView& other) = default;
ChunkView::~ChunkView() = default;

}  // namespace Store
