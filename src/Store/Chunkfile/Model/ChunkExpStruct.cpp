/*
 * Supplies the kind; the defaulted copies carry over base state only, since the class itself
 * declares no fields.
 */
#include "Store/Chunkfile/Model/ChunkExpStruct.h"

namespace Store {

ChunkExpStruct::ChunkExpStruct(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_ExpStruct, cause)
{
}

ChunkExpStruct::ChunkExpStruct(const ChunkExpStruct& other) = default;
ChunkExpStruct& ChunkExpStruct::operator=(const ChunkExpStruct& other) = default;
ChunkExpStruct::~ChunkExpStruct() = default;

}  // namespace Store
