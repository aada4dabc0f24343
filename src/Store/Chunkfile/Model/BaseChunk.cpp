/*
 * Holds the state that chunks share: kind, cause, header, footer and an optional outbox name. The
 * cause is kept twice, here as the enumerator and in the header as its id, so setHeaderInformation
 * changes both. Copies are deep, because the outbox name sits behind a unique_ptr.
 */
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <utility>

namespace Store {

BaseChunk::BaseChunk(ChunkKinds::KindOfChunk kind, ChunkCreationCause::Kind cause)
    : m_headerInformation(kind, cause), m_kind(kind), m_cause(cause)
{
}

BaseChunk::~BaseChunk() = default;

BaseChunk::BaseChunk(const BaseChunk& other)
    : m_outboxName(other.m_outboxName ? std::make_unique<const Base::String>(*other.m_outboxName) : nullptr),
      m_headerInformation(other.m_headerInformation), m_footerInformation(other.m_footerInformation),
      m_kind(other.m_kind), m_cause(other.m_cause)
{
}

BaseChunk& BaseChunk::operator=(const BaseChunk& other)
{
    if (this != &other) {
        // The new name is made before any member changes, so if this throws, the chunk stays as it
        // was.
        m_outboxName = other.m_outboxName ? std::make_unique<const Base::String>(*other.m_outboxName) : nullptr;
        m_headerInformation = other.m_headerInformation;
        m_footerInformation = other.m_footerInformation;
        m_kind = other.m_kind;
        m_cause = other.m_cause;
    }
    return *this;
}

void BaseChunk::setHeaderInformation(int64_t timeStamp, ChunkCreationCause::Kind cause)
{
    // The kind and the header's chunk id stay as constructed.
    m_cause = cause;
    m_headerInformation.setReason(cause);
    m_headerInformation.setTimestamp(timeStamp);
}

void BaseChunk::setOutboxName(Base::String name)
{
    // An empty name is stored as null, which getOutboxName turns back into an empty string.
    m_outboxName = name.empty() ? nullptr : std::make_unique<const Base::String>(std::move(name));
}

Base::String BaseChunk::getOutboxName() const
{
    return m_outboxName ? *m_outboxName : Base::String();
}

}  // namespace Store
