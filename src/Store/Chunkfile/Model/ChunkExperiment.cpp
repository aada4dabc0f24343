/*
 * Fixes the kind to Experiment; names, versions and paths lie in derived classes and are not
 * touched by these copies.
 */
#include "Store/Chunkfile/Model/ChunkExperiment.h"

namespace Store {

ChunkExperiment::ChunkExperiment(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_Experiment, cause)
{
}

ChunkExperiment::ChunkExperiment(const ChunkExperiment& other) = default;
ChunkExperiment& ChunkExperiment::operator=(const ChunkExperiment& other) = default;
ChunkExperiment::~ChunkExperiment() = default;

}  // namespace Store
