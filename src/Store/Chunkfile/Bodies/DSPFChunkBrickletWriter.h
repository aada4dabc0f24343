#ifndef STORE_DSPFCHUNKBRICKLETWRITER_H
#define STORE_DSPFCHUNKBRICKLETWRITER_H

#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"

namespace Store {

// One bricklet: its description and its data items, each written as an Int32 (signed 8- and 16-bit
// items sign-extended, unsigned ones zero-extended, 64-bit items cut to their low 32 bits). The data
// part always holds exactly the bricklet's number of data items: missing items are written as 0,
// surplus ones dropped, either with the line "Bricklet writer: Data count inconsistency, ...".
// Once written, the bricklet is announced as "Store.Result.BrickletWritten" through the outbox
// named by the chunk, when there is one.
class DSPFChunkBrickletWriter : public DSPFLayoutChunkWriter<BrickletBodyLayout> {
public:
    DSPFChunkBrickletWriter(ChunkBricklet* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkBrickletWriter() override;

    // Announces the written bricklet.
    bool writeBody() override;
    // A negative number of data items cannot be stored: ResultStoreException.
    int getBodyLength() override;

protected:
    // Takes the items from the chunk block by block, in the first item type the chunk offers.
    void encodeBody(DSPFBodyEncoder& encoder) override;

private:
    ChunkBricklet* m_bricklet;
};

}  // namespace Store

#endif
