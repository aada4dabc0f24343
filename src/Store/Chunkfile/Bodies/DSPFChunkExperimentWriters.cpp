/*
 * Holds two small writers: one copies the experiment's and project's texts into its body during
 * construction, the other passes its chunk straight to the layout writer.
 */
#include "Store/Chunkfile/Bodies/DSPFChunkExperimentWriters.h"

namespace Store {

DSPFChunkExperimentWriter::DSPFChunkExperimentWriter(ChunkExperiment* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    // Without a chunk the body keeps its default texts.
    if (chunk != nullptr) {
        m_body.experimentName = chunk->getExperimentName();
        m_body.experimentVersion = chunk->getExperimentVersion();
        m_body.description = chunk->getDescription();
        m_body.experimentPath = chunk->getExperimentPath();
        m_body.projectName = chunk->getProjectName();
        m_body.projectVersion = chunk->getProjectVersion();
        m_body.projectPath = chunk->getProjectPath();
    }
}

DSPFChunkExperimentWriter::~DSPFChunkExperimentWriter() = default;

// Nothing is copied from the chunk, since this kind of chunk has no body to fill.
DSPFChunkExpStructModWriter::DSPFChunkExpStructModWriter(ChunkExpStructMod* chunk, bool ownsChunk,
                                                         DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
}

DSPFChunkExpStructModWriter::~DSPFChunkExpStructModWriter() = default;

}  // namespace Store
