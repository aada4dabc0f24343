/*
 * Says all it has to say through kind, cause and time stamp, which BaseChunk keeps; the
 * constructor here fixes the kind.
 */
#include "Store/Chunkfile/Model/ChunkExpStructMod.h"

namespace Store {

ChunkExpStructMod::ChunkExpStructMod(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_ExpStructMod, cause)
{
}

ChunkExpStructMod::ChunkExpStructMod(const ChunkExpStructMod& other) = default;
ChunkExpStructMod& ChunkExpStructMod::operator=(const ChunkExpStructMod& other) = default;
ChunkExpStructMod::~ChunkExpStructMod() = default;

}  // namespace Store
