/*
 * Read-only view of the experiment and project texts, which derived classes store and BaseChunk
 * knows nothing about.
 */
#ifndef STORE_CHUNKEXPERIMENT_H
#define STORE_CHUNKEXPERIMENT_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

namespace Store {

// The experiment a recording runs, and its project.
class ChunkExperiment : public BaseChunk {
public:
    ChunkExperiment(const ChunkExperiment& other);
    // Not virtual: assigning through ChunkExperiment references copies the base state but none of
    // the names, versions or paths.
    ChunkExperiment& operator=(const ChunkExperiment& other);
    ~ChunkExperiment() override;

    // This and the other getters return references, so an implementation must hold the strings as
    // members or otherwise keep them alive.
    virtual const Base::String& getExperimentName() const = 0;
    virtual const Base::String& getExperimentVersion() const = 0;
    virtual const Base::String& getDescription() const = 0;
    virtual const Base::String& getExperimentPath() const = 0;
    virtual const Base::String& getProjectName() const = 0;
    virtual const Base::String& getProjectVersion() const = 0;
    virtual const Base::String& getProjectPath() const = 0;

protected:
    explicit ChunkExperiment(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
