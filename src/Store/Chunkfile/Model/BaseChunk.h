#ifndef STORE_BASECHUNK_H
#define STORE_BASECHUNK_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/ChunkHeaderInformation.h"

#include <memory>

namespace Store {

// Root of every chunk: the abstract class of each kind, the chunks the writing side fills and the
// result store's chunk readers. Chunks are deleted through this class.
class BaseChunk {
public:
    virtual ~BaseChunk();

    BaseChunk(const BaseChunk& other);
    BaseChunk& operator=(const BaseChunk& other);

    ChunkKinds::KindOfChunk getKindOfChunk() const { return m_kind; }
    ChunkCreationCause::Kind getChunkCreationCause() const { return m_cause; }
    const ChunkHeaderInformation& getHeaderInformation() const { return m_headerInformation; }
    const ChunkFooterInformation& getFooterInformation() const { return m_footerInformation; }

    // Gives the chunk the time stamp and cause of a header read from a file.
    void setHeaderInformation(int64_t timeStamp, ChunkCreationCause::Kind cause);

    // The service-bus outbox to which the writing side announces the written chunk.
    void setOutboxName(Base::String name);
    Base::String getOutboxName() const;

protected:
    // The header's time stamp is the moment of construction.
    BaseChunk(ChunkKinds::KindOfChunk kind, ChunkCreationCause::Kind cause);

private:
    // Only chunks on their way to a writer have one: a pointer wide in each chunk read.
    std::unique_ptr<const Base::String> m_outboxName;
    ChunkHeaderInformation m_headerInformation;
    ChunkFooterInformation m_footerInformation;
    ChunkKinds::KindOfChunk m_kind;
    ChunkCreationCause::Kind m_cause;
};

}  // namespace Store

#endif
