/*
 * Copies the few values of four small chunk kinds into their body records while the writers are
 * constructed. The layout base class later measures and encodes the record without asking the
 * chunk again.
 */
#include "Store/Chunkfile/Bodies/DSPFSmallChunkWriters.h"

namespace Store {

DSPFChunkChainWriter::DSPFChunkChainWriter(ChunkChain* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    // Without a chunk the record keeps its initial values; the file sequence and incident writers
    // do likewise.
    if (chunk != nullptr) {
        m_body.sequenceNumber = chunk->getSequenceNumber();
        m_body.fileName = chunk->getFileName();
    }
}

DSPFChunkChainWriter::~DSPFChunkChainWriter() = default;

DSPFChunkFileSeqWriter::DSPFChunkFileSeqWriter(ChunkFileSeq* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    if (chunk != nullptr) {
        m_body.sequenceNumber = chunk->getSequenceNumber();
    }
}

DSPFChunkFileSeqWriter::~DSPFChunkFileSeqWriter() = default;

DSPFChunkIncidentWriter::DSPFChunkIncidentWriter(ChunkIncident* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    if (chunk != nullptr) {
        m_body.cause = chunk->getIncidentCause();
    }
}

DSPFChunkIncidentWriter::~DSPFChunkIncidentWriter() = default;

// This kind has no content to copy, so the chunk goes to the base class only.
DSPFChunkEOEDWriter::DSPFChunkEOEDWriter(ChunkEOED* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
}

DSPFChunkEOEDWriter::~DSPFChunkEOEDWriter() = default;

}  // namespace Store
