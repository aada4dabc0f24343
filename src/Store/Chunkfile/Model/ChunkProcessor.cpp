/*
 * Gives BaseChunk the kind Processor and the caller's cause, and defines the copy operations and
 * destructor out of line.
 */
#include "Store/Chunkfile/Model/ChunkProcessor.h"

namespace Store {

ChunkProcessor::ChunkProcessor(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_Processor, cause)
{
}

ChunkProcessor::ChunkProcessor(const ChunkProcessor& other) = default;
ChunkProcessor& ChunkProcessor::operator=(const ChunkProcessor& other) = default;
ChunkProcessor::~ChunkProcessor() = default;

}  // namespace Store
