#ifndef STORE_KESTRELLE_DSPFINCHUNKVIEW_H
#define STORE_KESTRELLE_DSPFINCHUNKVIEW_H

#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkView.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <memory>

namespace Store {

// A View chunk read from a result file. It keeps the view type only as its code; the type's name
// comes from the view snapshot, so getViewTypeName is empty here. The body is shared with chunks of
// the same body bytes read before on the thread (SharedBodyRead.h).
class DSPFInChunkView : public ChunkView, public DSPFBaseChunkReader {
public:
    DSPFInChunkView();
    ~DSPFInChunkView() override;

    Base::String getViewName() const override { return m_body->viewName; }
    Base::String getViewTypeName() const override { return Base::String(); }
    int64_t getViewType() const override { return m_body->viewType; }
    Base::String getCaption() const override { return m_body->caption; }
    int64_t getChannelID() const override { return m_body->channelID; }
    std::map<Base::String, Base::String> getViewParameters() const override { return m_body->parameters; }
    std::vector<Base::String> getProcessors() const override { return m_body->processors; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    // Never changed once read.
    std::shared_ptr<const ViewBody> m_body;
};

}  // namespace Store

#endif
