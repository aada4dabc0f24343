#ifndef STORE_KESTRELLE_DSPFINCHUNKPROCESSOR_H
#define STORE_KESTRELLE_DSPFINCHUNKPROCESSOR_H

#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkProcessor.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

namespace Store {

// A Processor chunk read from a result file.
class DSPFInChunkProcessor : public ChunkProcessor, public DSPFBaseChunkReader {
public:
    DSPFInChunkProcessor();
    ~DSPFInChunkProcessor() override;

    Base::String getProcessorName() const override { return m_body.processorName; }
    Base::String getProcessorTypeName() const override { return m_body.processorTypeName; }
    Base::String getCaption() const override { return m_body.caption; }
    // A later parameter of the same name replaces an earlier one.
    std::map<Base::String, Base::String> getProcessorParameters() const override { return m_body.parameters; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    ProcessorBody m_body;
};

}  // namespace Store

#endif
