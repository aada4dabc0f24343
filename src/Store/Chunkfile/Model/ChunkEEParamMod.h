#ifndef STORE_CHUNKEEPARAMMOD_H
#define STORE_CHUNKEEPARAMMOD_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <cstdint>
#include <map>

namespace Base {
class Value;
}  // namespace Base

namespace Store {

// A change of one element parameter.
class ChunkEEParamMod : public BaseChunk {
public:
    explicit ChunkEEParamMod(ChunkCreationCause::Kind cause);
    ChunkEEParamMod(const ChunkEEParamMod& other);
    ChunkEEParamMod& operator=(const ChunkEEParamMod& other);
    ~ChunkEEParamMod() override;

    virtual Base::String getInstanceName() const = 0;
    virtual Base::String getParameterName() const = 0;
    virtual Base::String getParameterUnit() const = 0;
    virtual const Base::Value* getParameterValue() const = 0;
    // A value-type code of Base::ValueType.
    virtual int getParameterValueType() const = 0;
    // Axis id to position.
    virtual std::map<int64_t, int64_t> getAxisPositions() const = 0;
};

}  // namespace Store

#endif
