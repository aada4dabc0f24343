/*
 * Reads a View body through the thread's recent bodies, decoding with ViewBodyLayout only when no
 * equal body is found. m_body starts as the shared empty record, so the getters can dereference it
 * before a read.
 */
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"
#include "Store/Kestrelle/ChunkReaders/SharedBodyRead.h"

namespace Store {

DSPFInChunkView::DSPFInChunkView() : ChunkView(ChunkCreationCause::cause_Mandatory), m_body(getNoRecords<ViewBody>())
{
}

DSPFInChunkView::~DSPFInChunkView() = default;

bool DSPFInChunkView::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readSharedBody(file, length, level, m_body,
                          [&](ViewBody& body) { return readLayoutBody<ViewBodyLayout>(file, length, level, body); });
}

}  // namespace Store
