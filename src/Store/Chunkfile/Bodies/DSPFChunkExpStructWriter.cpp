/*
 * Flattens the chunk's experiment structures into one body while the writer is being constructed.
 * Instances and connections of all structures go into two common lists, and null structures or
 * instances are skipped.
 */
#include "Store/Chunkfile/Bodies/DSPFChunkExpStructWriter.h"

#include "Store/Markup/Writing/ExperimentElementInstance.h"
#include "Store/Markup/Writing/ExperimentStructure.h"

#include <map>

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
                // The pair is added whatever this call leaves in value, so a parameter name is not
                // dropped for want of a value.
                instance->getDeploymentParameter(name, value);
                entry.deploymentParameters.emplace_back(name, value);
            }
            m_body.instances.push_back(std::move(entry));
        }
        // A local copy that keeps the iterators below valid for the whole loop.
        const std::multimap<Base::String, Base::String> connections = structure->getConnections();
        for (auto source = connections.begin(); source != connections.end();) {
            // The multimap keeps equal sources side by side, so the range from source to end holds
            // all targets of one source. A to X, A to Y and B to Z give two entries: A with X and
            // Y, B with Z. A source that occurs in two structures still gets an entry for each.
            const auto end = connections.upper_bound(source->first);
            ExpStructBody::Source entry = ExpStructBodyLayout::makeSource(source->first);
            for (auto target = source; target != end; ++target) {
                entry.targets.push_back(ExpStructBodyLayout::makeTarget(target->second));
            }
            m_body.connections.push_back(std::move(entry));
            source = end;
        }
    }
}

DSPFChunkExpStructWriter::~DSPFChunkExpStructWriter() = default;

}  // namespace Store
