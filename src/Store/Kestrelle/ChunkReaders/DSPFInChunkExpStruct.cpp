#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStruct.h"

#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"
#include "Store/Kestrelle/ChunkReaders/SharedBodyRead.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"

namespace Store {

DSPFInChunkExpStruct::DSPFInChunkExpStruct()
    : ChunkExpStruct(ChunkCreationCause::cause_Mandatory), m_structure(getNoRecords<ExperimentStructureImpl>())
{
}

DSPFInChunkExpStruct::~DSPFInChunkExpStruct() = default;

bool DSPFInChunkExpStruct::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readSharedBody(file, length, level, m_structure, [&](ExperimentStructureImpl& structure) {
        ExpStructBody body;
        const bool read = readLayoutBody<ExpStructBodyLayout>(file, length, level, body);
        // What was read completely is kept even when a later field fails.
        if (body.hasGeneralPart) {
            structure.setExperimentStructureInfo(body.name, body.version, body.description);
        }
        for (const ExpStructBody::Instance& instance : body.instances) {
            ExperimentElementInstance* added =
                structure.addNewExperimentElementInstance(instance.name, instance.elementType, instance.catalogName);
            for (const auto& parameter : instance.deploymentParameters) {
                added->setDeploymentParameter(parameter.first, parameter.second);
            }
        }
        for (const ExpStructBody::Source& source : body.connections) {
            for (const ExpStructBody::Target& target : source.targets) {
                structure.addNewConnection(source.instanceName, source.portName, target.instanceName, target.portName,
                                           Base::String());
            }
        }
        return read;
    });
}

}  // namespace Store
