#include "Store/Chunkfile/Writing/ResultFileInformation.h"

#include "Base/Config/Configuration.h"
#include "Base/Files/Directory.h"
#include "Base/Names/FileNameGenerator.h"
#include "Platform/System/Process.h"
#include "Store/Chunkfile/Model/ChunkClock.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"

#include <locale.h>
#include <time.h>

namespace Store {

namespace {

const size_t maxFileSpecLength = 256;

// Month names in English, whatever the user's locale.
Base::String formatLocalDate(const char* format)
{
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    int64_t now = getChunkClockTime();
    tm fields{};
    plocaltime(&fields, &now);
    char buffer[32] = {};
    if (classic == static_cast<locale_t>(0) || ::strftime_l(buffer, sizeof buffer, format, &fields, classic) == 0) {
        return Base::String();
    }
    return Base::String(buffer, true);
}

Base::String withSeparators(Base::String path)
{
    for (wchar_t& c : path) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    return path;
}

}  // namespace

ResultFileInformation::ResultFileInformation()
{
    init(Base::String(), Base::String(), Base::Configuration::getInstance().getResultPath(), Base::String(),
         Base::String(), Base::String(), true, false, getDefaultNameComponents(), getConfiguredMaxFileLength(), false);
}

ResultFileInformation::ResultFileInformation(const Base::String& projectName, const Base::String& experimentName)
{
    init(projectName, experimentName, Base::Configuration::getInstance().getResultPath(), Base::String(),
         Base::String(), Base::String(), true, false, getDefaultNameComponents(), getConfiguredMaxFileLength(), false);
}

ResultFileInformation::ResultFileInformation(const Base::String& projectName, const Base::String& experimentName,
                                             const ResultFileInformation& other)
{
    init(projectName, experimentName, other.m_resultFolder, Base::String(), Base::String(), other.m_customNamePart,
         other.m_dailyFolder, other.m_isoDailyFolderDate, other.getNameComponents(), other.m_maxFileLength,
         other.m_brickletsInResultFile);
    m_creatorVersion = other.m_creatorVersion;
}

ResultFileInformation::ResultFileInformation(const Base::String& projectName, const Base::String& experimentName,
                                             const Base::String& sampleName, const Base::String& dataSetName,
                                             const ResultFileInformation& other)
{
    init(projectName, experimentName, other.m_resultFolder, sampleName, dataSetName, other.m_customNamePart,
         other.m_dailyFolder, other.m_isoDailyFolderDate, other.getNameComponents(), other.m_maxFileLength,
         other.m_brickletsInResultFile);
    m_creatorVersion = other.m_creatorVersion;
}

ResultFileInformation::ResultFileInformation(const Base::String& projectName, const Base::String& experimentName,
                                             const Base::String& resultFolder, const Base::String& sampleName,
                                             const Base::String& dataSetName, const Base::String& customNamePart,
                                             bool dailyFolder, bool isoDailyFolderDate, NameComponentType component1,
                                             NameComponentType component2, NameComponentType component3,
                                             NameComponentType component4, NameComponentType component5,
                                             NameComponentType component6, uint64_t maxFileLength,
                                             bool brickletsInResultFile)
{
    init(projectName, experimentName, resultFolder, sampleName, dataSetName, customNamePart, dailyFolder,
         isoDailyFolderDate, {component1, component2, component3, component4, component5, component6}, maxFileLength,
         brickletsInResultFile);
}

void ResultFileInformation::init(const Base::String& projectName, const Base::String& experimentName,
                                 const Base::String& resultFolder, const Base::String& sampleName,
                                 const Base::String& dataSetName, const Base::String& customNamePart, bool dailyFolder,
                                 bool isoDailyFolderDate, const std::vector<NameComponentType>& components,
                                 uint64_t maxFileLength, bool brickletsInResultFile)
{
    setNameComponents(components);
    m_resultFolder = resultFolder;
    m_dailyFolder = dailyFolder;
    m_isoDailyFolderDate = isoDailyFolderDate;
    m_projectName = projectName;
    m_experimentName = experimentName;
    m_sampleName = sampleName;
    m_dataSetName = dataSetName;
    m_customNamePart = customNamePart;
    m_brickletsInResultFile = brickletsInResultFile;
    m_maxFileLength = maxFileLength;
    m_filePathEnforced = false;
    m_fileNameEnforced = false;
    getFilePath();
}

Base::String ResultFileInformation::getFilePath()
{
    if (!m_filePathEnforced) {
        m_filePath = buildFilePath();
        checkFileSpecLength();
    }
    return m_filePath;
}

Base::String ResultFileInformation::getFileName()
{
    if (!m_fileNameEnforced) {
        m_fileName = buildFileName();
        if (!m_fileName.empty()) {
            checkFileSpecLength();
        }
    }
    return m_fileName;
}

Base::String ResultFileInformation::getFileSpec()
{
    const Base::String path = getFilePath();
    return path + L"/" + getFileName();
}

std::vector<ResultFileInformation::NameComponentType> ResultFileInformation::getNameComponents() const
{
    return std::vector<NameComponentType>(m_nameComponents, m_nameComponents + m_maxFileNameComponents);
}

std::vector<ResultFileInformation::NameComponentType> ResultFileInformation::getDefaultNameComponents()
{
    return {UserName, DateWithMonthName, Time, ProjectName, ExperimentName};
}

void ResultFileInformation::setNameComponents(const std::vector<NameComponentType>& components)
{
    for (int i = 0; i < m_maxFileNameComponents; ++i) {
        m_nameComponents[i] = static_cast<size_t>(i) < components.size() ? components[i] : NoComponent;
    }
}

void ResultFileInformation::enforceFilePath(const Base::String& folder)
{
    m_filePath = m_dailyFolder ? addDailyFolderName(folder) : folder;
    checkFileSpecLength();
    m_filePathEnforced = true;
}

void ResultFileInformation::enforceFileSpec(const Base::String& fileSpec)
{
    const Base::String spec = withSeparators(fileSpec);
    const size_t separator = spec.rfind(L'/');
    if (separator == Base::String::npos) {
        m_filePath = spec;
        m_fileName = spec;
    } else {
        m_filePath = spec.substr(0, separator);
        m_fileName = spec.substr(separator + 1);
    }
    checkFileSpecLength();
    m_filePathEnforced = true;
    m_fileNameEnforced = true;
}

bool ResultFileInformation::alreadyExisting()
{
    const Base::String path = getFilePath();
    const Base::String pattern = getFileName() + L"_*.zelb";
    try {
        Base::Directory folder(path);
        return folder.exists() && !folder.getEntryList(pattern).empty();
    } catch (const Base::Exception&) {
        // A folder that cannot be listed holds no chain that could be overwritten by us.
        return false;
    }
}

Base::String ResultFileInformation::addDailyFolderName(const Base::String& folder) const
{
    return folder + L"/" + formatLocalDate(m_isoDailyFolderDate ? "%Y-%m-%d" : "%d-%b-%Y");
}

Base::String ResultFileInformation::buildFilePath() const
{
    const Base::String folder = withSeparators(m_resultFolder);
    const Base::String raw = m_dailyFolder ? addDailyFolderName(folder) : folder + L"/";
    // Repeated separators collapse and a trailing one disappears; an absolute path keeps its root.
    Base::String result = !raw.empty() && raw[0] == L'/' ? Base::String(L"/") : Base::String();
    bool first = true;
    for (const Base::String& piece : raw.tokenize(L'/', false)) {
        if (!first) {
            result += L'/';
        }
        result += piece;
        first = false;
    }
    return result;
}

Base::String ResultFileInformation::buildFileName() const
{
    Base::FileNameGenerator generator(m_projectName, m_experimentName, m_sampleName, m_dataSetName);
    std::vector<Base::FileNameGenerator::PartIdents> rule;
    for (const NameComponentType component : m_nameComponents) {
        switch (component) {
        case NoComponent: rule.push_back(Base::FileNameGenerator::NoPart); break;
        case UserName: rule.push_back(Base::FileNameGenerator::UserName); break;
        case DateWithMonthName: rule.push_back(Base::FileNameGenerator::DateWithMonthName); break;
        case Date: rule.push_back(Base::FileNameGenerator::Date); break;
        case Time: rule.push_back(Base::FileNameGenerator::Time); break;
        case SampleName: rule.push_back(Base::FileNameGenerator::SampleName); break;
        case DataSetName: rule.push_back(Base::FileNameGenerator::DataSetName); break;
        case ProjectName: rule.push_back(Base::FileNameGenerator::ProjectName); break;
        case ExperimentName: rule.push_back(Base::FileNameGenerator::ExperimentName); break;
        case CustomNamePart:
            if (!m_customNamePart.empty()) {
                generator.setCustomFileNamePart(m_customNamePart);
                rule.push_back(Base::FileNameGenerator::CustomPart);
            }
            break;
        default: break;
        }
    }
    generator.setFileNameGenerationRule(rule);
    return generator.generate();
}

void ResultFileInformation::checkFileSpecLength()
{
    const Base::String path = m_filePath.empty() ? buildFilePath() : m_filePath;
    const Base::String name = m_fileName.empty() ? buildFileName() : m_fileName;
    if (path.size() + 1 + name.size() <= maxFileSpecLength) {
        return;
    }
    const long room = 255 - static_cast<long>(path.size());
    if (room <= 0) {
        throw ResultStoreException(L"Invalid result file path length: " + Base::String(std::to_wstring(path.size())) +
                                   L" characters not supported");
    }
    m_fileName = name.substr(0, static_cast<size_t>(room));
}

uint64_t ResultFileInformation::getConfiguredMaxFileLength()
{
    const int configured =
        Base::Configuration::getInstance().getIntegerValue(Base::String(L"Store.Results.MaxFileLength"), 0);
    if (configured == 0) {
        return m_defaultMaxFileLength;
    }
    // A negative setting is a limit larger than any file.
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(configured)));
}

}  // namespace Store
