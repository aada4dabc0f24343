#ifndef STORE_KESTRELLE_DSPFINCHUNKMETA_H
#define STORE_KESTRELLE_DSPFINCHUNKMETA_H

#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <vector>

namespace Store {

// A Meta chunk read from a result file: who wrote the file and when.
class DSPFInChunkMeta : public ChunkMeta, public DSPFBaseChunkReader {
public:
    DSPFInChunkMeta();
    ~DSPFInChunkMeta() override;

    const Base::String& getFileCreatorName() const override { return m_body.fileCreatorName; }
    const Base::String& getFileCreatorVersion() const override { return m_body.fileCreatorVersion; }
    const Base::String& getFileUserName() const override { return m_body.fileUserName; }
    const Base::String& getFileAccountName() const override { return m_body.fileAccountName; }
    // The file's 32-bit stamp, sign-extended.
    int64_t getTimeStamp() const override { return m_body.timeStamp; }
    int getKeyLength() const override { return m_body.keyLength; }
    // One word for each full 4 bytes of the key length.
    const std::vector<int32_t>& getKeyWords() const { return m_body.keyWords; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    MetaBody m_body;
};

}  // namespace Store

#endif
