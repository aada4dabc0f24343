#ifndef STORE_BASECHUNKWRITER_H
#define STORE_BASECHUNKWRITER_H

namespace Store {

class BaseChunk;

// Writes one chunk: header, body, footer. A writer is made for one chunk and used once.
class BaseChunkWriter {
public:
    // With ownsChunk the writer deletes the chunk when it is destroyed.
    BaseChunkWriter(BaseChunk* chunk, bool ownsChunk);

    virtual bool writeHeader() = 0;
    virtual bool writeFooter() = 0;
    virtual bool writeBody() = 0;
    virtual ~BaseChunkWriter();

    BaseChunkWriter(const BaseChunkWriter&) = delete;
    BaseChunkWriter& operator=(const BaseChunkWriter&) = delete;

    // Header, body and footer in this order. A step that fails ends the chunk: nothing after it is
    // attempted, and the result is false.
    bool writeChunk();

protected:
    BaseChunk* getChunk() const { return m_chunk; }

private:
    BaseChunk* m_chunk;
    bool m_ownsChunk;
};

}  // namespace Store

#endif
