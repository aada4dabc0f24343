#ifndef STORE_REALCHUNKS_H
#define STORE_REALCHUNKS_H

#include "Store/Chunkfile/Model/ChunkBrickletReference.h"
#include "Store/Chunkfile/Model/ChunkChain.h"
#include "Store/Chunkfile/Model/ChunkEEParams.h"
#include "Store/Chunkfile/Model/ChunkExpStruct.h"
#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Model/ChunkFileSeq.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"

#include <map>
#include <utility>
#include <vector>

namespace Store {

class Experiment;
class ExperimentElementParameterSetter;
class Project;

// The chunks the writer manager makes itself for every result file, filled from the running
// program, the logged-in user and the experiment and project descriptions. Each is made for one
// write and deleted after it.

// Who wrote the file: program, version, user (empty when nobody is logged in) and account.
class RealChunkMeta : public ChunkMeta {
public:
    RealChunkMeta();
    // A non-empty creator version stands in for the program's own.
    explicit RealChunkMeta(const Base::String& creatorVersion);
    ~RealChunkMeta() override;

    const Base::String& getFileCreatorName() const override { return m_fileCreatorName; }
    const Base::String& getFileCreatorVersion() const override { return m_fileCreatorVersion; }
    const Base::String& getFileUserName() const override { return m_fileUserName; }
    const Base::String& getFileAccountName() const override { return m_fileAccountName; }
    int64_t getTimeStamp() const override { return m_timeStamp; }
    int getKeyLength() const override { return m_keyLength; }

private:
    Base::String m_fileCreatorName;
    Base::String m_fileCreatorVersion;
    Base::String m_fileUserName;
    Base::String m_fileAccountName;
    int64_t m_timeStamp;
    int m_keyLength;
};

// The experiment's name, version, description and path, the project's name, version and path.
class RealChunkExperiment : public ChunkExperiment {
public:
    RealChunkExperiment(Experiment* experiment, Project* project);
    ~RealChunkExperiment() override;

    const Base::String& getExperimentName() const override { return m_experimentName; }
    const Base::String& getExperimentVersion() const override { return m_experimentVersion; }
    const Base::String& getDescription() const override { return m_experimentDescription; }
    const Base::String& getExperimentPath() const override { return m_experimentPath; }
    const Base::String& getProjectName() const override { return m_projectName; }
    const Base::String& getProjectVersion() const override { return m_projectVersion; }
    const Base::String& getProjectPath() const override { return m_projectPath; }

private:
    Base::String m_experimentName;
    Base::String m_experimentVersion;
    Base::String m_experimentDescription;
    Base::String m_experimentPath;
    Base::String m_projectName;
    Base::String m_projectVersion;
    Base::String m_projectPath;
};

// Every experiment structure, depth first; the texts of the first top-level one (empty when the
// experiment has none).
class RealChunkExpStruct : public ChunkExpStruct {
public:
    explicit RealChunkExpStruct(Experiment* experiment);
    ~RealChunkExpStruct() override;

    const Base::String& getName() const override { return m_name; }
    const Base::String& getVersion() const override { return m_versionId; }
    const Base::String& getDescription() const override { return m_description; }
    std::vector<const ExperimentStructure*> getExperimentStructures() const override { return m_structures; }

private:
    Base::String m_name;
    Base::String m_versionId;
    Base::String m_description;
    Base::String m_fourthText;
    std::vector<const ExperimentStructure*> m_structures;
};

// The element parameters of the experiment's parameter set "Current"; array elements as
// name + "." + index, those that have a value.
class RealChunkEEParams : public ChunkEEParams {
public:
    explicit RealChunkEEParams(Experiment* experiment);
    ~RealChunkEEParams() override;

    ParameterDirectory getParameterDirectory() const override { return m_parameters; }
    const Base::Value* getParameterValue(const Base::String& instanceName,
                                         const Base::String& parameterName) const override;
    Base::String getParameterUnit(const Base::String& instanceName, const Base::String& parameterName) const override;

private:
    ExperimentElementParameterSetter* m_setter;
    ParameterDirectory m_parameters;
};

class RealChunkFileSeq : public ChunkFileSeq {
public:
    explicit RealChunkFileSeq(int fileNumber);
    ~RealChunkFileSeq() override;

    int getSequenceNumber() const override { return m_fileNumber; }

private:
    int m_fileNumber;
};

// The number and name (without folder) of the next file of the chain.
class RealChunkChain : public ChunkChain {
public:
    explicit RealChunkChain(const std::pair<int, Base::String>& nextFile);
    ~RealChunkChain() override;

    int getSequenceNumber() const override { return m_nextFile.first; }
    const Base::String& getFileName() const override { return m_nextFile.second; }

private:
    std::pair<int, Base::String> m_nextFile;
};

// A final bricklet that goes into a data file of its own; the bricklet is borrowed.
class RealChunkBrickletReference : public ChunkBrickletReference {
public:
    RealChunkBrickletReference(ChunkBricklet& bricklet, const Base::String& baseName, const Base::String& path,
                               const std::map<Base::String, Base::String>& fileTypePostfixes, uint64_t maxFileLength);
    ~RealChunkBrickletReference() override;

    ChunkBricklet* getBricklet() const override { return m_bricklet; }
    Base::String getBaseName() const override { return m_baseName; }
    Base::String getDirectory() const override { return m_path; }
    uint64_t getMaxFileLength() const override { return m_maxFileLength; }
    std::map<Base::String, Base::String> getFileTypePostfixes() const override { return m_fileTypePostfixes; }

private:
    ChunkBricklet* m_bricklet;
    Base::String m_baseName;
    Base::String m_path;
    std::map<Base::String, Base::String> m_fileTypePostfixes;
    uint64_t m_maxFileLength;
};

}  // namespace Store

#endif
