#ifndef STORE_KESTRELLE_DSPFINCHUNKEXPSTRUCT_H
#define STORE_KESTRELLE_DSPFINCHUNKEXPSTRUCT_H

#include "Store/Chunkfile/Model/ChunkExpStruct.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"

#include <memory>

namespace Store {

// An ExpStruct chunk read from a result file: the experiment structure of the recording, built
// while the body is read. It is shared with chunks of the same body bytes read before on the thread
// (SharedBodyRead.h).
class DSPFInChunkExpStruct : public ChunkExpStruct, public DSPFBaseChunkReader {
public:
    DSPFInChunkExpStruct();
    ~DSPFInChunkExpStruct() override;

    const Base::String& getName() const override { return m_structure->getName(); }
    const Base::String& getVersion() const override { return m_structure->getVersionId(); }
    const Base::String& getDescription() const override { return m_structure->getDescription(); }
    // The one structure the chunk holds.
    std::vector<const ExperimentStructure*> getExperimentStructures() const override { return {m_structure.get()}; }

    const ExperimentStructureImpl& getStructure() const { return *m_structure; }

    // Throws ResultStoreException for a present part of length 0.
    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    // Never changed once read.
    std::shared_ptr<const ExperimentStructureImpl> m_structure;
};

}  // namespace Store

#endif
