#ifndef STORE_DSPFCHUNKBRICKLETREFWRITER_H
#define STORE_DSPFCHUNKBRICKLETREFWRITER_H

#include "Store/Chunkfile/Bodies/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Model/ChunkBrickletReference.h"

namespace Store {

// A bricklet in a data file of its own: the data file (the file header and the bricklet's chunk)
// is written first, in the result folder, and then the reference to it into the result file. The
// data file is named by makeBrickletDataFileName after the result files' base name, the bricklet's
// run and cycle counts and its channel.
class DSPFChunkBrickletRefWriter : public DSPFLayoutChunkWriter<BrickletReferenceBodyLayout> {
public:
    DSPFChunkBrickletRefWriter(ChunkBrickletReference* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkBrickletRefWriter() override;

    // Writes the data file, then header and body of the reference. A data file that cannot be made
    // throws ResultStoreException ("Unable to create result file >path<") before anything reaches the
    // result file; a data file that cannot be written is removed again.
    bool writeHeader() override;

    const Base::String& getDataFileName() const { return m_body.fileName; }
    const Base::String& getDataFilePath() const { return m_dataFilePath; }

private:
    bool writeDataFile();

    ChunkBrickletReference* m_reference;
    ChunkBricklet* m_bricklet;
    Base::String m_dataFilePath;
};

}  // namespace Store

#endif
