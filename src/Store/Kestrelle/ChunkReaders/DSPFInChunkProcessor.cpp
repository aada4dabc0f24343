/*
 * Decodes a Processor body into m_body with ProcessorBodyLayout; the name, caption and parameter
 * getters then answer from that record, which stays default-constructed until a read.
 */
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkProcessor.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

DSPFInChunkProcessor::DSPFInChunkProcessor() : ChunkProcessor(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkProcessor::~DSPFInChunkProcessor() = default;

bool DSPFInChunkProcessor::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readLayoutBody<ProcessorBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
