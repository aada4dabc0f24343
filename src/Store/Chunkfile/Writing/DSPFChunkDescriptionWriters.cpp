#include "Store/Chunkfile/Writing/DSPFChunkDescriptionWriters.h"

#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Writing/ViewTypeTable.h"

namespace Store {

DSPFChunkMetaWriter::DSPFChunkMetaWriter(ChunkMeta* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file), m_meta(chunk)
{
    if (chunk != nullptr) {
        m_body.fileCreatorName = chunk->getFileCreatorName();
        m_body.fileCreatorVersion = chunk->getFileCreatorVersion();
        m_body.timeStamp = chunk->getTimeStamp();
        m_body.fileUserName = chunk->getFileUserName();
        m_body.fileAccountName = chunk->getFileAccountName();
    }
}

DSPFChunkMetaWriter::~DSPFChunkMetaWriter() = default;

bool DSPFChunkMetaWriter::writeBody()
{
    if (m_meta != nullptr) {
        STORE_RESULT_TRACE(Base::Info,
                           L" written Body for chunk "
                               << ChunkKinds::getName(m_meta->getKindOfChunk()) << L" : \n"
                               << L"  FileCreatorName = \"" << m_body.fileCreatorName << L"\", \n"
                               << L"  FileCreatorVersion = \"" << m_body.fileCreatorVersion << L"\", \n"
                               << L"  TimeStamp = \"" << m_body.timeStamp << L"\", \n"
                               << L"  FileUserName = \"" << m_body.fileUserName << L"\", \n"
                               << L"  FileAccountName = \"" << m_body.fileAccountName << L"\", \n"
                               << L"  KeyLength = \"" << m_meta->getKeyLength() << L"\" \n"
                               << L"with format: \n"
                               << getBodyFormat() << L"\n");
    }
    return true;
}

DSPFChunkMarkerWriter::DSPFChunkMarkerWriter(ChunkMarker* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    if (chunk != nullptr) {
        m_body.markerData = chunk->getMarkerData();
    }
}

DSPFChunkMarkerWriter::~DSPFChunkMarkerWriter() = default;

DSPFChunkProcessorWriter::DSPFChunkProcessorWriter(ChunkProcessor* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    if (chunk != nullptr) {
        m_body.processorTypeName = chunk->getProcessorTypeName();
        m_body.processorName = chunk->getProcessorName();
        m_body.caption = chunk->getCaption();
        m_body.parameters = chunk->getProcessorParameters();
    }
}

DSPFChunkProcessorWriter::~DSPFChunkProcessorWriter() = default;

DSPFChunkViewWriter::DSPFChunkViewWriter(ChunkView* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file), m_viewTypes(ViewTypeTable::getInstance())
{
    if (chunk != nullptr) {
        m_viewTypeName = chunk->getViewTypeName();
        m_body.channelID = chunk->getChannelID();
        m_body.viewName = chunk->getViewName();
        m_body.caption = chunk->getCaption();
        m_body.processors = chunk->getProcessors();
        m_body.parameters = chunk->getViewParameters();
    }
}

DSPFChunkViewWriter::~DSPFChunkViewWriter() = default;

void DSPFChunkViewWriter::encodeBody(DSPFBodyEncoder& encoder)
{
    uint64_t code = 0;
    if (!m_viewTypes.findCode(m_viewTypeName, code)) {
        const Base::String message = L"Invalid View type code >" + m_viewTypeName + L"< cannot be translated";
        STORE_RESULT_ERRLOG(Base::Error, message);
        throw ResultStoreException(message);
    }
    m_body.viewType = static_cast<int64_t>(code);
    DSPFLayoutChunkWriter::encodeBody(encoder);
}

}  // namespace Store
