#include "Store/Chunkfile/Writing/DSPFBaseChunkWriter.h"

#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/Model/BaseChunk.h"
#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Output/ChunkFormatRegistry.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Store {

DSPFBaseChunkWriter::DSPFBaseChunkWriter(BaseChunk* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : BaseChunkWriter(chunk, ownsChunk), m_file(file),
      m_format(chunk != nullptr ? getChunkFormatDescription(chunk->getKindOfChunk()) : nullptr)
{
}

DSPFBaseChunkWriter::~DSPFBaseChunkWriter() = default;

int DSPFBaseChunkWriter::toBodyLength(int64_t length) const
{
    if (length < 0 || length > std::numeric_limits<int32_t>::max()) {
        const BaseChunk* chunk = getChunk();
        const Base::String kind = chunk != nullptr ? ChunkKinds::getName(chunk->getKindOfChunk()) : Base::String();
        throw ResultStoreException(L"Chunk body of " + Base::String(std::to_wstring(length)) +
                                   L" bytes cannot be stored in a " + kind + L" chunk");
    }
    return static_cast<int>(length);
}

bool DSPFBaseChunkWriter::writeHeader()
{
    const BaseChunk* chunk = getChunk();
    if (chunk == nullptr) {
        return false;
    }
    const ChunkHeaderInformation& header = chunk->getHeaderInformation();
    const int length = getBodyLength();
    // Large bodies mostly end in a tail that is not copied (see setBodyTail); the encoder grows when
    // a body needs more.
    DSPFBodyEncoder encoder(16 + std::min<size_t>(static_cast<size_t>(length), 64 * 1024));
    encoder.writeInt32(header.getChunkID());
    encoder.writeInt32(length);
    encoder.writeInt32(static_cast<int32_t>(header.getTimeStamp()));
    encoder.writeInt32(header.getReason());
    m_tail = nullptr;
    m_tailSize = 0;
    encodeBody(encoder);
    if (encoder.getSize() + m_tailSize != 16 + static_cast<size_t>(length)) {
        // The chunk length is how readers find the next chunk: a body of another length is refused.
        throw ResultStoreException(L"Chunk writer of " + ChunkKinds::getName(chunk->getKindOfChunk()) + L" encoded " +
                                   Base::String(std::to_wstring(encoder.getSize() + m_tailSize - 16)) +
                                   L" body bytes instead of " + Base::String(std::to_wstring(length)));
    }
    const bool written = m_file != nullptr && m_file->writeEncoded(encoder, m_tail, m_tailSize);
    m_tail = nullptr;
    m_tailSize = 0;
    if (written) {
        m_file->flush();
    } else {
        BASE_ERRLOG(getPackageName(), Base::Failure, L"Result writer is unable to write to stream");
    }
    STORE_RESULT_TRACE(Base::Info,
                       L"writing header for chunk " << ChunkKinds::getName(chunk->getKindOfChunk()) << L":\n id = "
                                                    << header.getChunkID() << L",\n length = " << length
                                                    << L",\n timestamp = " << header.getTimeStamp() << L",\n reason = "
                                                    << header.getReason() << L",\nwith format: \n"
                                                    << getHeaderFormat() << L"\n");
    return written;
}

void DSPFBaseChunkWriter::setBodyTail(const void* bytes, size_t count)
{
    m_tail = bytes;
    m_tailSize = count;
}

bool DSPFBaseChunkWriter::writeFooter()
{
    return m_file != nullptr && m_file->flush();
}

bool DSPFBaseChunkWriter::writeBody()
{
    return true;
}

Base::String DSPFBaseChunkWriter::getHeaderFormat() const
{
    return m_format != nullptr ? m_format->getHeaderText() : Base::String();
}

Base::String DSPFBaseChunkWriter::getBodyFormat() const
{
    return m_format != nullptr ? m_format->getBodyText() : Base::String();
}

Base::String DSPFBaseChunkWriter::getFooterFormat() const
{
    return m_format != nullptr ? m_format->getFooterText() : Base::String();
}

}  // namespace Store
