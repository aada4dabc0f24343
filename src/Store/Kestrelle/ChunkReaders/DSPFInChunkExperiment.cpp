#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

DSPFInChunkExperiment::DSPFInChunkExperiment() : ChunkExperiment(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkExperiment::~DSPFInChunkExperiment() = default;

bool DSPFInChunkExperiment::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readLayoutBody<ExperimentBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
