#ifndef STORE_KESTRELLE_DSPFINCHUNKEEPARAMS_H
#define STORE_KESTRELLE_DSPFINCHUNKEEPARAMS_H

#include "Store/Chunkfile/Model/ChunkEEParams.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Store/Kestrelle/Parameters/DSPFParameterReader.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"

#include <memory>

namespace Store {

// An EEParams chunk read from a result file: the parameters of every experiment-element instance,
// held as experiment parameters (a repeated name replaces the earlier parameter). They are shared
// with chunks of the same body bytes read before on the thread (SharedBodyRead.h).
class DSPFInChunkEEParams : public ChunkEEParams, public DSPFBaseChunkReader, public DSPFParameterReader {
public:
    DSPFInChunkEEParams();
    ~DSPFInChunkEEParams() override;

    // Per instance, its parameters with their value type codes, in the order the parameters keep them.
    ParameterDirectory getParameterDirectory() const override;
    // An unknown parameter gives the one shared text value "Invalid".
    const Base::Value* getParameterValue(const Base::String& instanceName,
                                         const Base::String& parameterName) const override;
    // The unit's symbol; "Invalid" for an unknown parameter.
    Base::String getParameterUnit(const Base::String& instanceName, const Base::String& parameterName) const override;

    const ExpParameters& getParameters() const { return *m_parameters; }
    // The same records, shared: they are never changed once read.
    const std::shared_ptr<const ExpParameters>& getSharedParameters() const { return m_parameters; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    // Never changed once read.
    std::shared_ptr<const ExpParameters> m_parameters;
};

}  // namespace Store

#endif
