/*
 * Puts the schemas carried in the module's resources onto disk and tells callers their paths. A
 * store works out its folder when it is made, then the first store of the process to get through
 * writes all files under a lock, after the folder has passed its checks. SchemaId ties the parts
 * together: it indexes the resource table, the file names read from the configuration, and the
 * path getters. A failure on the way throws and leaves the written flag unset, so that a later
 * store starts over.
 */
#include "Store/Markup/Schemas/SchemaStore.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Files/Directory.h"
#include "Platform/Module/Folders.h"
#include "Platform/Module/Module.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/PackageName.h"
#include "Store/Markup/Core/StoreException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>

namespace Store {

namespace {

namespace Keys = Base::ConfigurationKeys;

// Must equal the number of SchemaId values, as the enum is used to index the table and the file
// names.
constexpr int schemaCount = 13;

// In SchemaId order: the configuration key with the default file name, and the resource id.
struct SchemaEntry {
    // A reference, so the key object must live as long as the table; its text is first read in
    // getFileNames.
    const Keys::StringKey& key;
    int resourceId;
};

// The position decides, not the resource id: ExperimentSchemaId is 2 and so takes the third row
// with resource 113. A row moved without its enum value would write one schema under another's
// file name.
const SchemaEntry schemaTable[schemaCount] = {
    {Keys::schemaCalibration, 109},
    {Keys::schemaCommonTypes, 110},
    {Keys::schemaExperiment, 113},
    {Keys::schemaInstrument, 111},
    {Keys::schemaExperimentElementParameter, 112},
    {Keys::schemaExperimentElementParameterGroup, 119},
    {Keys::schemaProject, 114},
    {Keys::schemaSession, 116},
    {Keys::schemaExperimentStructure, 115},
    {Keys::schemaViewSystem, 117},
    {Keys::schemaViewSystemParameters, 118},
    {Keys::schemaUserProfile, 120},
    {Keys::schemaWindowDescription, 108},
};

// Read at the first use in the process: later changes of a file name are not seen.
const std::array<Base::String, schemaCount>& getFileNames()
{
    // Built once even when several threads arrive together, and never deleted, so that the names
    // can still be used while the process is ending.
    static const auto* names = [] {
        auto* result = new std::array<Base::String, schemaCount>;
        Base::Configuration& configuration = Base::Configuration::getInstance();
        for (int id = 0; id < schemaCount; ++id) {
            (*result)[id] = configuration.getStringValue(schemaTable[id].key.key, schemaTable[id].key.defaultValue);
        }
        return result;
    }();
    return *names;
}

// Tells stores that the files are complete. It is set with release order after the last file is
// written and read with acquire order, so a thread that sees true without taking the lock also
// sees the work done before it.
std::atomic<bool> schemaFilesWritten{false};

std::mutex& writeMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// An external schema location is a list separated by blanks, so a blank in a path would split it
// in two: "/a/My Dir/x.xsd" becomes "/a/My%20Dir/x.xsd". Other characters, '%' among them, pass
// unchanged.
Base::String escapeBlanks(const Base::String& path)
{
    if (path.find(L' ') == Base::String::npos) {
        return path;
    }
    Base::String result;
    for (const wchar_t ch : path) {
        if (ch == L' ') {
            result += L"%20";
        } else {
            result += ch;
        }
    }
    return result;
}

Base::String getDefaultDirectory()
{
    Base::String base(getUserCacheFolderPath());
    // Without a cache folder the schemas go below the temporary path, without the company, product
    // and version parts.
    if (base.empty()) {
        return Base::Configuration::getInstance().getTemporaryPath() + L"/Schema";
    }
    // Every document read asks; the names after the cache folder are the process's own, so the thread keeps
    // the folder it made last for as long as the cache folder stays.
    thread_local Base::String lastBase;
    thread_local Base::String lastFolder;
    if (lastFolder.empty() || base != lastBase) {
        const Base::LocalVersionInfo& version = Base::LocalVersionInfo::getInstance();
        lastFolder = base + L"/" + version.getCompanyName() + L"/" + version.getProductName() + L"/" +
            version.getProductVersion() + L"/Schema";
        // Remembered after the folder is built: if building it throws, the old base still differs
        // and the next call builds again.
        lastBase = base;
    }
    return lastFolder;
}

Base::String describeError(int error)
{
    return Base::String(std::error_code(error, std::generic_category()).message(), false);
}

// lstat on a path that ends with '/' follows a symbolic link, which would hide the link from
// checkFolder. "/a/b//" becomes "/a/b", "/" stays, and empty text becomes ".", the current folder.
std::string withoutTrailingSeparator(const Base::String& folder)
{
    std::string path = folder.empty() ? std::string(".") : folder.getString(false);
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Only the user may be able to change the files that every document is validated against.
void checkFolder(const Base::String& folder)
{
    const std::string path = withoutTrailingSeparator(folder);
    struct stat status { };
    // lstat describes the link itself where stat would describe its target, so the next test can
    // see it.
    if (::lstat(path.c_str(), &status) != 0) {
        throw StoreException(L"Schema folder >" + folder + L"< cannot be used: " + describeError(errno));
    }
    if (S_ISLNK(status.st_mode)) {
        throw StoreException(L"Schema folder >" + folder + L"< is refused: it is a symbolic link");
    }
    if (!S_ISDIR(status.st_mode)) {
        throw StoreException(L"Schema folder >" + folder + L"< is refused: it is not a folder");
    }
    // Mode 0755 passes; 0775 fails for its group write bit. A folder owned by another account
    // fails whatever its mode, even if that account is root.
    if (status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        throw StoreException(L"Schema folder >" + folder + L"< is refused: it is writable by another user");
    }
}

struct ResourceRelease {
    void operator()(char* contents) const { freeResourceContents(contents); }
};

}  // namespace

SchemaStore::SchemaStore()
{
    // The default folder is looked up only when no folder is configured: a store is made per document
    // read. No configured text holds the character U+0001.
    const Base::String unset(1, L'\u0001');
    Base::String folder = Base::Configuration::getInstance().getStringValue(Keys::schemaDirectory, unset);
    if (folder == unset) {
        folder = getDefaultDirectory();
    }
    // Comes before the '/' is added, since the replaced text may end with or without one.
    folder.replaceEnvironment();
    if (!folder.empty() && folder.back() != L'/') {
        folder += L'/';
    }
    // Must be set before writeSchemaFiles, which works on the member.
    m_directory = folder;

    // The paths are made when asked for: a reader asks for one of the eleven.
    if (!schemaFilesWritten.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(writeMutex());
        // Asked again under the lock: another thread may have written the files while this one
        // waited. The lock orders the accesses here, so a relaxed load is enough.
        if (!schemaFilesWritten.load(std::memory_order_relaxed)) {
            writeSchemaFiles();
            schemaFilesWritten.store(true, std::memory_order_release);
        }
    }
}

SchemaStore::~SchemaStore() = default;

void SchemaStore::writeSchemaFiles()
{
    if (!m_directory.empty()) {
        Base::Directory directory(m_directory);
        // Noted before create, so that only a folder made here has its mode changed; one that was
        // there keeps its mode and is left to checkFolder to judge.
        const bool existed = directory.exists();
        directory.create();
        if (!existed) {
            // A folder made under a permissive umask would be refused below.
            struct stat status { };
            const std::string path = withoutTrailingSeparator(m_directory);
            // With umask 0002 a new folder has mode 0775, and masking with 0755 takes the group
            // write bit away. The mask only removes bits. The outcome is not tested here because
            // checkFolder looks at the mode again.
            if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
                ::chmod(path.c_str(), status.st_mode & 0755);
            }
        }
    }
    // Runs before the first file is written, so a refused folder receives none. An empty directory
    // was not created above and is checked as ".".
    checkFolder(m_directory);
    const std::array<Base::String, schemaCount>& names = getFileNames();
    // An exception ends the loop and leaves the files written so far; the next attempt truncates
    // and writes them again.
    for (int id = 0; id < schemaCount; ++id) {
        writeSchema(m_directory + names[id], static_cast<SchemaId>(id));
    }
}

void SchemaStore::writeSchema(const Base::String& path, SchemaId id)
{
    if (id < 0 || id >= schemaCount) {
        STORE_ERRLOG(Error, L"Unsupported schema ID >" << static_cast<int>(id) << L"< has been ignored");
        return;
    }
    const std::unique_ptr<char, ResourceRelease> contents(
        getModuleResourceContents(getHModule(), schemaTable[id].resourceId, L"SCHEMA", true));
    // Thrown before the file is opened, so a missing resource does not truncate a file that is
    // already there.
    if (!contents) {
        throw StoreException(L"Cannot write schema file >" + path + L"<: the library holds no schema " +
                             Base::String(std::to_wstring(schemaTable[id].resourceId)));
    }
    // The contents are taken as text ending at the first zero character.
    const std::string text = std::string(contents.get()) + "\n";
    const std::string fileName = path.getString(false);
    // O_NOFOLLOW makes the open fail when the file name itself is a symbolic link, so the text
    // never lands in the link's target.
    const int file = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) {
        throw StoreException(L"Cannot write schema file >" + path + L"<: " + describeError(errno));
    }
    size_t written = 0;
    int error = 0;
    // write may take less than it is offered: if 600 of 1000 bytes go out, the next turn offers
    // the remaining 400. An interrupted call is repeated from the same place.
    while (written < text.size()) {
        const ssize_t count = ::write(file, text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        written += static_cast<size_t>(count);
    }
    // close can report a write error that showed up late, so its result counts too, but an earlier
    // error is kept as the cause. The file is closed before anything is thrown.
    if (::close(file) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        throw StoreException(L"Cannot write schema file >" + path + L"<: " + describeError(error));
    }
}

// Like the getters below, joins this store's folder with the process-wide file name and does not
// look whether the file exists. The common types and window description schemas are written too
// but have no getter.
Base::String SchemaStore::getCalibrationSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[CalibrationSchemaId]);
}

Base::String SchemaStore::getExperimentSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[ExperimentSchemaId]);
}

Base::String SchemaStore::getInstrumentSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[InstrumentSchemaId]);
}

Base::String SchemaStore::getExperimentElementParameterSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[ExperimentElementParameterSchemaId]);
}

Base::String SchemaStore::getExperimentElementParameterGroupSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[ExperimentElementParameterGroupSchemaId]);
}

Base::String SchemaStore::getProjectSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[ProjectSchemaId]);
}

Base::String SchemaStore::getSessionSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[SessionSchemaId]);
}

Base::String SchemaStore::getExperimentStructureSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[ExperimentStructureSchemaId]);
}

Base::String SchemaStore::getViewSystemSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[ViewSystemSchemaId]);
}

Base::String SchemaStore::getViewSystemParametersSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[ViewSystemParametersSchemaId]);
}

Base::String SchemaStore::getUserProfileSchemaPath() const
{
    return escapeBlanks(m_directory + getFileNames()[UserProfileSchemaId]);
}

// Blanks stay blanks here, so this text suits file system calls, which would take "%20" literally.
Base::String SchemaStore::getDirectory() const
{
    return m_directory;
}

}  // namespace Store
