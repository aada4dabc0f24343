/*
 * Copies the root axis and the four description lists from the chunk into the body while the
 * writer is being constructed, and leaves the encoding to the layout writer.
 */
#include "Store/Chunkfile/Bodies/DSPFChunkCCSWriter.h"

#include "Store/Chunkfile/Model/ResultLog.h"

namespace Store {

DSPFChunkCCSWriter::DSPFChunkCCSWriter(ChunkCCS* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    if (chunk == nullptr) {
        return;
    }
    m_body.rootAxisID = chunk->getRootAxisID();
    chunk->getAxisDescriptions(m_body.axes);
    chunk->getChannelDescriptions(m_body.channels);
    chunk->getChannelDataDescriptions(m_body.channelData);
    chunk->getScanDescriptions(m_body.scans);
}

DSPFChunkCCSWriter::~DSPFChunkCCSWriter() = default;

void DSPFChunkCCSWriter::encodeBody(DSPFBodyEncoder& encoder)
{
    // Traced before encoding starts, so the format is on record even when encoding throws.
    STORE_RESULT_TRACE(Base::Info, L"DSPFChunkCCSWriter: writeBody with format: \n" << getBodyFormat());
    DSPFLayoutChunkWriter::encodeBody(encoder);
}

}  // namespace Store
