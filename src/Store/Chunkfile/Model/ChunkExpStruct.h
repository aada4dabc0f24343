/*
 * Read-only view of an experiment structure chunk, with the storage left to derived classes.
 */
#ifndef STORE_CHUNKEXPSTRUCT_H
#define STORE_CHUNKEXPSTRUCT_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <vector>

namespace Store {

// Only pointers to it are used here; code that looks inside a structure must include its full
// definition.
class ExperimentStructure;

// The experiment structure of a recording.
class ChunkExpStruct : public BaseChunk {
public:
    ChunkExpStruct(const ChunkExpStruct& other);
    ChunkExpStruct& operator=(const ChunkExpStruct& other);
    ~ChunkExpStruct() override;

    // Returned by reference, so an implementation must keep the string as long as callers use it,
    // not build it in the call.
    virtual const Base::String& getName() const = 0;
    virtual const Base::String& getVersion() const = 0;
    virtual const Base::String& getDescription() const = 0;
    virtual std::vector<const ExperimentStructure*> getExperimentStructures() const = 0;

protected:
    explicit ChunkExpStruct(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
