/*
 * Serves what was decoded from an experiment body out of a single record, m_body. The getters
 * return references into that record instead of copies, so asking is cheap, but a reference must
 * not outlive the chunk reader it came from.
 */
#ifndef STORE_KESTRELLE_DSPFINCHUNKEXPERIMENT_H
#define STORE_KESTRELLE_DSPFINCHUNKEXPERIMENT_H

#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

namespace Store {

// An Experiment chunk read from a result file: the experiment and its project.
class DSPFInChunkExperiment : public ChunkExperiment, public DSPFBaseChunkReader {
public:
    DSPFInChunkExperiment();
    ~DSPFInChunkExperiment() override;

    const Base::String& getExperimentName() const override { return m_body.experimentName; }
    const Base::String& getExperimentVersion() const override { return m_body.experimentVersion; }
    const Base::String& getDescription() const override { return m_body.description; }
    const Base::String& getExperimentPath() const override { return m_body.experimentPath; }
    const Base::String& getProjectName() const override { return m_body.projectName; }
    const Base::String& getProjectVersion() const override { return m_body.projectVersion; }
    const Base::String& getProjectPath() const override { return m_body.projectPath; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    // The getters refer straight into this record, so a new read into it also changes what
    // references handed out earlier show.
    ExperimentBody m_body;
};

}  // namespace Store

#endif
