#include "Store/Chunkfile/Model/BaseChunk.h"

#include <utility>

namespace Store {

BaseChunk::BaseChunk(ChunkKinds::KindOfChunk kind, ChunkCreationCause::Kind cause)
    : m_headerInformation(kind, cause), m_kind(kind), m_cause(cause)
{
}

BaseChunk::~BaseChunk() = default;
BaseChunk::BaseChunk(const BaseChunk& other) = default;
BaseChunk& BaseChunk::operator=(const BaseChunk& other) = default;

void BaseChunk::setHeaderInformation(int64_t timeStamp, ChunkCreationCause::Kind cause)
{
    m_cause = cause;
    m_headerInformation.setReason(cause);
    m_headerInformation.setTimestamp(timeStamp);
}

void BaseChunk::setOutboxName(Base::String name)
{
    m_outboxName = std::move(name);
}

Base::String BaseChunk::getOutboxName() const
{
    return m_outboxName;
}

}  // namespace Store
