#include "Store/Chunkfile/DSPFChunkExpStructWriter.h"

#include "Store/Markup/ExperimentElementInstance.h"
#include "Store/Markup/ExperimentStructure.h"

namespace Store {

DSPFChunkExpStructWriter::DSPFChunkExpStructWriter(ChunkExpStruct* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file)
{
    if (chunk == nullptr) {
        return;
    }
    m_body.hasGeneralPart = true;
    m_body.name = chunk->getName();
    m_body.version = chunk->getVersion();
    m_body.description = chunk->getDescription();
    std::vector<Base::String> sources;
    for (const ExperimentStructure* structure : chunk->getExperimentStructures()) {
        if (structure == nullptr) {
            continue;
        }
        for (const ExperimentElementInstance* instance : structure->getExperimentElementInstance()) {
            if (instance == nullptr) {
                continue;
            }
            ExpStructBody::Instance entry;
            entry.name = instance->getName();
            entry.elementType = instance->getElementType();
            entry.catalogName = instance->getCatalogName();
            for (Base::String name : instance->getDeploymentParameterNames()) {
                Base::String value;
                instance->getDeploymentParameter(name, value);
                entry.deploymentParameters.emplace_back(name, value);
            }
            m_body.instances.push_back(entry);
        }
        for (const auto& connection : structure->getConnections()) {
            size_t source = 0;
            while (source < sources.size() && sources[source] != connection.first) {
                ++source;
            }
            if (source == sources.size()) {
                sources.push_back(connection.first);
                m_body.connections.push_back(ExpStructBodyLayout::makeSource(connection.first));
            }
            m_body.connections[source].targets.push_back(ExpStructBodyLayout::makeTarget(connection.second));
        }
    }
}

DSPFChunkExpStructWriter::~DSPFChunkExpStructWriter() = default;

}  // namespace Store
