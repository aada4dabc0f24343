#include "Store/Chunkfile/Writing/RealChunks.h"

#include "Base/Config/VersionInfo.h"
#include "Base/Names/UserManager.h"
#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"
#include "Store/Markup/Writing/ExperimentStructure.h"

#include <set>
#include <string>

namespace Store {

namespace {

const Base::String& currentSet()
{
    static const Base::String name(L"Current");
    return name;
}

void collectStructures(ExperimentStructure* structure, std::vector<const ExperimentStructure*>& list,
                       std::set<const ExperimentStructure*>& seen)
{
    // A structure that lists itself below itself is taken once.
    if (structure == nullptr || !seen.insert(structure).second) {
        return;
    }
    list.push_back(structure);
    for (ExperimentStructure* child : structure->getExperimentStructure()) {
        collectStructures(child, list, seen);
    }
}

}  // namespace

RealChunkMeta::RealChunkMeta() : RealChunkMeta(Base::String())
{
}

RealChunkMeta::RealChunkMeta(const Base::String& creatorVersion)
    : ChunkMeta(ChunkCreationCause::cause_Mandatory), m_keyLength(0)
{
    try {
        const Base::LocalVersionInfo& version = Base::LocalVersionInfo::getInstance();
        m_fileCreatorName = version.getProductName();
        m_fileCreatorVersion = version.getFullProductVersion();
    } catch (const Base::Exception&) {
        // A program without a version record writes empty creator texts.
    }
    if (!creatorVersion.empty()) {
        m_fileCreatorVersion = creatorVersion;
    }
    Base::UserManager& users = Base::UserManager::getInstance();
    if (const Base::User* user = users.getCurrentUser()) {
        m_fileUserName = user->getName();
    }
    m_fileAccountName = users.getUserAccountName();
    m_timeStamp = getHeaderInformation().getTimeStamp();
    STORE_RESULT_TRACE(Base::Info,
                       L"RealChunkMetaCreationInfo: " << L"m_fileCreatorName = \"" << m_fileCreatorName << L"\", "
                                                      << L"m_fileCreatorVersion = \"" << m_fileCreatorVersion << L"\", "
                                                      << L"m_fileUserName = \"" << m_fileUserName << L"\", "
                                                      << L"m_fileAccountName = \"" << m_fileAccountName << L"\", ");
}

RealChunkMeta::~RealChunkMeta() = default;

RealChunkExperiment::RealChunkExperiment(Experiment* experiment, Project* project)
    : ChunkExperiment(ChunkCreationCause::cause_Mandatory)
{
    if (experiment != nullptr) {
        Base::String fileName, structureURI, viewSystemURI, stateRepresentative;
        experiment->getExperimentInfo(m_experimentName, m_experimentVersion, m_experimentDescription, m_experimentPath,
                                      structureURI, viewSystemURI, stateRepresentative);
    }
    if (project != nullptr) {
        Base::String description;
        project->getIdentity(m_projectName, m_projectVersion, description, m_projectPath);
    }
}

RealChunkExperiment::~RealChunkExperiment() = default;

RealChunkExpStruct::RealChunkExpStruct(Experiment* experiment) : ChunkExpStruct(ChunkCreationCause::cause_Mandatory)
{
    if (experiment == nullptr) {
        return;
    }
    const std::vector<ExperimentStructure*> topLevel = experiment->getExperimentStructures();
    if (!topLevel.empty() && topLevel.front() != nullptr) {
        topLevel.front()->getExperimentStructureInfo(m_name, m_versionId, m_description, m_fourthText);
    }
    std::set<const ExperimentStructure*> seen;
    for (ExperimentStructure* structure : topLevel) {
        collectStructures(structure, m_structures, seen);
    }
}

RealChunkExpStruct::~RealChunkExpStruct() = default;

RealChunkEEParams::RealChunkEEParams(Experiment* experiment)
    : ChunkEEParams(ChunkCreationCause::cause_Mandatory),
      m_setter(experiment != nullptr ? experiment->getExperimentElementParameterSetter() : nullptr)
{
    if (m_setter == nullptr) {
        return;
    }
    const auto* parameters = m_setter->getGroupParameters(currentSet());
    if (parameters == nullptr) {
        return;
    }
    for (const auto& entry : *parameters) {
        const Base::String& name = entry.first;
        const GroupParameterInfo& info = entry.second;
        ParameterList& list = m_parameters[info.instanceName];
        if (!info.isArray) {
            list.emplace_back(name, info.valueType);
            continue;
        }
        const int size = m_setter->getParameterArraySize(info.instanceName, name, currentSet());
        for (int index = 0; index == 0 || index < size; ++index) {
            const Base::String element = name + L"." + Base::String(std::to_wstring(index));
            if (m_setter->getParameterValue(info.instanceName, element, currentSet()) != nullptr) {
                list.emplace_back(element, m_setter->getParameterType(info.instanceName, element));
            }
        }
    }
}

RealChunkEEParams::~RealChunkEEParams() = default;

const Base::Value* RealChunkEEParams::getParameterValue(const Base::String& instanceName,
                                                        const Base::String& parameterName) const
{
    return m_setter == nullptr ? nullptr : m_setter->getParameterValue(instanceName, parameterName, currentSet());
}

Base::String RealChunkEEParams::getParameterUnit(const Base::String& instanceName,
                                                 const Base::String& parameterName) const
{
    return m_setter == nullptr ? Base::String() : m_setter->getParameterUnit(instanceName, parameterName);
}

RealChunkFileSeq::RealChunkFileSeq(int fileNumber)
    : ChunkFileSeq(ChunkCreationCause::cause_Mandatory), m_fileNumber(fileNumber)
{
}

RealChunkFileSeq::~RealChunkFileSeq() = default;

RealChunkChain::RealChunkChain(const std::pair<int, Base::String>& nextFile) : m_nextFile(nextFile)
{
}

RealChunkChain::~RealChunkChain() = default;

RealChunkBrickletReference::RealChunkBrickletReference(ChunkBricklet& bricklet, const Base::String& baseName,
                                                       const Base::String& path,
                                                       const std::map<Base::String, Base::String>& fileTypePostfixes,
                                                       uint64_t maxFileLength)
    : ChunkBrickletReference(ChunkCreationCause::cause_Mandatory), m_bricklet(&bricklet), m_baseName(baseName),
      m_path(path), m_fileTypePostfixes(fileTypePostfixes), m_maxFileLength(maxFileLength)
{
}

RealChunkBrickletReference::~RealChunkBrickletReference() = default;

}  // namespace Store
