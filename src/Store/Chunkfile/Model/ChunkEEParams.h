#ifndef STORE_CHUNKEEPARAMS_H
#define STORE_CHUNKEEPARAMS_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <map>
#include <utility>
#include <vector>

namespace Base {
class Value;
}  // namespace Base

namespace Store {

// The parameters of the experiment elements.
class ChunkEEParams : public BaseChunk {
public:
    typedef std::vector<std::pair<Base::String, int>> ParameterList;
    typedef std::map<Base::String, ParameterList> ParameterDirectory;

    ChunkEEParams(const ChunkEEParams& other);
    ChunkEEParams& operator=(const ChunkEEParams& other);
    ~ChunkEEParams() override;

    // Per element instance, its parameters as (name, value-type code), in the order the chunk keeps them.
    virtual ParameterDirectory getParameterDirectory() const = 0;
    virtual const Base::Value* getParameterValue(const Base::String& instanceName,
                                                 const Base::String& parameterName) const = 0;
    virtual Base::String getParameterUnit(const Base::String& instanceName,
                                          const Base::String& parameterName) const = 0;

protected:
    explicit ChunkEEParams(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
