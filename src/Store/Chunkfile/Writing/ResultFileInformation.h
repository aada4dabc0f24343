#ifndef STORE_RESULTFILEINFORMATION_H
#define STORE_RESULTFILEINFORMATION_H

#include "Base/Core/String.h"

#include <cstdint>
#include <vector>

namespace Store {

// Where a chain of result files goes and what its files are called: the result folder (with an
// optional folder per day), the parts of the base name, the maximum file length and whether
// bricklet data go into data files of their own. Path and base name are built on request, once
// per call, unless they were enforced from outside.
class ResultFileInformation {
public:
    enum NameComponentType : int32_t {
        NoComponent = 0,
        UserName = 1,
        DateWithMonthName = 2,
        Date = 3,
        Time = 4,
        SampleName = 5,
        DataSetName = 6,
        ProjectName = 7,
        ExperimentName = 8,
        CustomNamePart = 9
    };

    static constexpr uint64_t m_defaultMaxFileLength = 0x20000000;
    static constexpr int m_maxFileNameComponents = 6;

    ResultFileInformation();
    ResultFileInformation(const Base::String& projectName, const Base::String& experimentName);
    ResultFileInformation(const Base::String& projectName, const Base::String& experimentName,
                          const ResultFileInformation& other);
    ResultFileInformation(const Base::String& projectName, const Base::String& experimentName,
                          const Base::String& sampleName, const Base::String& dataSetName,
                          const ResultFileInformation& other);
    ResultFileInformation(const Base::String& projectName, const Base::String& experimentName,
                          const Base::String& resultFolder, const Base::String& sampleName,
                          const Base::String& dataSetName, const Base::String& customNamePart, bool dailyFolder,
                          bool isoDailyFolderDate, NameComponentType component1, NameComponentType component2,
                          NameComponentType component3, NameComponentType component4, NameComponentType component5,
                          NameComponentType component6, uint64_t maxFileLength, bool brickletsInResultFile);

    // The folder of the chain's files, without a trailing separator.
    Base::String getFilePath();
    // The base name of the chain's files.
    Base::String getFileName();
    Base::String getFileSpec();

    std::vector<NameComponentType> getNameComponents() const;
    static std::vector<NameComponentType> getDefaultNameComponents();
    void setNameComponents(const std::vector<NameComponentType>& components);

    void enforceFilePath(const Base::String& folder);
    void enforceFileSpec(const Base::String& fileSpec);
    // True when the folder holds files of a chain of this base name already.
    bool alreadyExisting();

    uint64_t getMaxFileLength() const { return m_maxFileLength; }
    bool isBrickletsInResultFile() const { return m_brickletsInResultFile; }

    // The creator version the chain's meta chunk names; empty (the default) takes the running
    // program's version record. Recordings made to stand for another program version set it.
    const Base::String& getCreatorVersion() const { return m_creatorVersion; }
    void setCreatorVersion(const Base::String& version) { m_creatorVersion = version; }

private:
    void init(const Base::String& projectName, const Base::String& experimentName, const Base::String& resultFolder,
              const Base::String& sampleName, const Base::String& dataSetName, const Base::String& customNamePart,
              bool dailyFolder, bool isoDailyFolderDate, const std::vector<NameComponentType>& components,
              uint64_t maxFileLength, bool brickletsInResultFile);
    Base::String buildFilePath() const;
    Base::String buildFileName() const;
    void checkFileSpecLength();
    Base::String addDailyFolderName(const Base::String& folder) const;
    // "Store.Results.MaxFileLength"; absent or 0 gives the default.
    static uint64_t getConfiguredMaxFileLength();

    NameComponentType m_nameComponents[m_maxFileNameComponents];
    Base::String m_resultFolder;
    Base::String m_filePath;
    Base::String m_fileName;
    bool m_dailyFolder;
    bool m_isoDailyFolderDate;
    Base::String m_projectName;
    Base::String m_experimentName;
    Base::String m_sampleName;
    Base::String m_dataSetName;
    Base::String m_customNamePart;
    bool m_brickletsInResultFile;
    uint64_t m_maxFileLength;
    bool m_filePathEnforced;
    bool m_fileNameEnforced;
    Base::String m_creatorVersion;
};

}  // namespace Store

#endif
