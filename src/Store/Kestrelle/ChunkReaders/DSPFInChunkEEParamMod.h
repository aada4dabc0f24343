#ifndef STORE_KESTRELLE_DSPFINCHUNKEEPARAMMOD_H
#define STORE_KESTRELLE_DSPFINCHUNKEEPARAMMOD_H

#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkEEParamMod.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Store/Kestrelle/Parameters/DSPFParameterReader.h"

namespace Store {

// An EEParamMod chunk read from a result file: one changed parameter and the axis positions at
// which it changed (a later entry of an axis replaces an earlier one).
class DSPFInChunkEEParamMod : public ChunkEEParamMod, public DSPFBaseChunkReader, public DSPFParameterReader {
public:
    DSPFInChunkEEParamMod();
    ~DSPFInChunkEEParamMod() override;

    Base::String getInstanceName() const override { return m_body.instanceName; }
    Base::String getParameterName() const override { return m_body.parameterName; }
    Base::String getParameterUnit() const override { return m_body.unitName; }
    // Null before a value was read.
    const Base::Value* getParameterValue() const override { return m_body.value.get(); }
    // 0 before a value was read.
    int getParameterValueType() const override { return m_body.valueType; }
    std::map<int64_t, int64_t> getAxisPositions() const override { return m_body.axisPositions; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    EEParamModBody m_body;
};

}  // namespace Store

#endif
