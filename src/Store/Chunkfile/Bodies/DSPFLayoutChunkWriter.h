#ifndef STORE_DSPFLAYOUTCHUNKWRITER_H
#define STORE_DSPFLAYOUTCHUNKWRITER_H

#include "Store/Chunkfile/Writing/DSPFBaseChunkWriter.h"

namespace Store {

// A chunk writer that takes its chunk's content into the kind's body record when it is made and
// writes that record with the kind's body layout, so that later changes to the chunk do not reach
// the body and its length and bytes always agree.
template <typename Layout> class DSPFLayoutChunkWriter : public DSPFBaseChunkWriter {
public:
    int getBodyLength() override { return toBodyLength(Layout::getLength(m_body)); }

    const typename Layout::Body& getBody() const { return m_body; }

protected:
    DSPFLayoutChunkWriter(BaseChunk* chunk, bool ownsChunk, DSPFResultOutFile* file)
        : DSPFBaseChunkWriter(chunk, ownsChunk, file)
    {
    }

    void encodeBody(DSPFBodyEncoder& encoder) override { Layout::encode(encoder, m_body); }

    typename Layout::Body m_body;
};

}  // namespace Store

#endif
