#ifndef STORE_KESTRELLE_DSPFINCHUNKBRICKLETREFERENCE_H
#define STORE_KESTRELLE_DSPFINCHUNKBRICKLETREFERENCE_H

#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Model/ChunkBrickletReference.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <memory>

namespace Store {

// A BrickletReference chunk read from a result file. Of the writer's view only the data file's name
// is in the file: getBaseName gives it (a name without folder; the data file lies beside the result
// file); the referenced bricklet, the folder, the maximum file length and the postfixes stay empty.
class DSPFInChunkBrickletReference : public ChunkBrickletReference, public DSPFBaseChunkReader {
public:
    DSPFInChunkBrickletReference();
    ~DSPFInChunkBrickletReference() override;

    ChunkBricklet* getBricklet() const override { return m_bricklet.get(); }
    Base::String getBaseName() const override { return m_body.fileName; }
    Base::String getDirectory() const override { return m_directory; }
    uint64_t getMaxFileLength() const override { return m_maxFileLength; }
    std::map<Base::String, Base::String> getFileTypePostfixes() const override { return {}; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

protected:
    // One of these comes with every bricklet of a data file: its header without a cross cast.
    void takeHeaderInformation(int64_t timeStamp, ChunkCreationCause::Kind cause) override
    {
        setHeaderInformation(timeStamp, cause);
    }

private:
    BrickletReferenceBody m_body;
    std::unique_ptr<ChunkBricklet> m_bricklet;
    Base::String m_directory;
    uint64_t m_maxFileLength = 0;
};

}  // namespace Store

#endif
