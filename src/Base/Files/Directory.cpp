#include "Base/Files/Directory.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Platform/FileSystem/FileSystem.h"
#include "Platform/System/Process.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace Base {

namespace {

bool isPermissionError(int code)
{
    return code == EACCES || code == EPERM;
}

bool hasSeparator(const String& pattern)
{
    return pattern.find_first_of(L"/\\") != String::npos;
}

const wchar_t* describeFailure(int code)
{
    return code == 2 ? L"No such file" : L"Access denied";
}

String joinPath(const String& folder, const String& name)
{
    if (folder.empty() || folder.back() == L'/') {
        return folder + name;
    }
    return folder + L"/" + name;
}

}  // namespace

Directory::Directory(const String& path) : m_spec(path)
{
    if (path == L".") {
        m_spec = FileSpec(String(getCurrentWorkingDirectory()));
    }
}

bool Directory::exists() const
{
    return m_spec.exists() && m_spec.isDirectory();
}

bool Directory::isReadable() const
{
    return m_spec.isReadable();
}

bool Directory::isWritable() const
{
    return m_spec.isWritable();
}

String Directory::getAbsolutePath() const
{
    return m_spec.getAbsolutePathName() + m_spec.getFileNameWithoutPath();
}

String Directory::getEntryPath(const String& name) const
{
    return joinPath(getAbsolutePath(), name);
}

String Directory::getBackupPath() const
{
    return joinPath(getAbsolutePath(), L"Backup") + L"/";
}

// Each level is created by its full path: changing the process's working directory on the
// way would disturb every other thread that uses relative paths.
int Directory::createLevels(const String& base, const std::vector<String>& components, String& errorText)
{
    String current = base;
    for (const String& component : components) {
        current = joinPath(current, component);
        int code = 0;
        char* message = nullptr;
        const SysDirectoryCreationResult result = createDirectory(current, code, &message);
        std::unique_ptr<char[]> text(message);
        if (result == SysDirectoryFailed) {
            errorText = text ? String(text.get(), false) : String();
            return code;
        }
        if (result == SysDirectoryExisted && !isObjectDirectory(current)) {
            // A file is in the way: nothing below it can be created.
            errorText = String();
            return ENOTDIR;
        }
    }
    return 0;
}

void Directory::create()
{
    if (m_spec.exists()) {
        return;
    }
    const String full = m_spec.getFileName();
    const std::vector<String> components = full.tokenize(L'/', false);
    const String base = m_spec.isAbsolutePath() ? String(L"/") : String();
    String errorText;
    const int code = createLevels(base, components, errorText);
    if (code != 0) {
        if (isPermissionError(code)) {
            throw PermissionDeniedException(PermissionDeniedException::FileObject, full);
        }
        throw SystemIOException(full, code);
    }
    m_spec = FileSpec(full);
}

void Directory::create(const String& relativePath)
{
    if (!m_spec.exists()) {
        throw FileNotFoundException(m_spec.getFileName());
    }
    const String start = getAbsolutePath();
    if (!isObjectDirectory(start)) {
        throw SystemIOException(start, ENOTDIR);
    }
    String path(relativePath);
    std::replace(path.begin(), path.end(), L'\\', L'/');
    String errorText;
    const int code = createLevels(start, path.tokenize(L'/', false), errorText);
    if (code != 0) {
        if (isPermissionError(code)) {
            throw PermissionDeniedException(PermissionDeniedException::FileObject, relativePath);
        }
        throw SystemIOException(relativePath, code);
    }
}

void Directory::diveIn()
{
    const String path = getAbsolutePath();
    if (!changeWorkingDirectory(path)) {
        throw IOException(L"Cannot change working directory to: " + path);
    }
}

std::vector<String> Directory::listNames(const String& pattern) const
{
    std::vector<String> names;
    const String folder = getAbsolutePath();
    void* handle = nullptr;
    std::wstring name = searchDirectory(folder, pattern, &handle);
    while (handle != nullptr) {
        names.emplace_back(std::move(name));
        name = searchDirectory(folder, pattern, &handle);
    }
    return names;
}

std::multimap<double, String> Directory::getTimedEntries(const String& pattern) const
{
    std::multimap<double, String> entries;
    const String folder = getAbsolutePath();
    for (String& name : listNames(pattern)) {
        // Equal times keep the order of listing: a multimap inserts behind equal keys.
        const double time = getObjectModificationTime2(joinPath(folder, name));
        entries.emplace(time, std::move(name));
    }
    return entries;
}

void Directory::checkListable() const
{
    if (!exists()) {
        throw FileNotFoundException(m_spec.getFileName());
    }
    if (!isReadable()) {
        throw PermissionDeniedException(PermissionDeniedException::FileObject, m_spec.getFileName());
    }
}

std::vector<String> Directory::getEntryList(const String& pattern) const
{
    checkListable();
    std::vector<String> names;
    if (hasSeparator(pattern)) {
        BASE_ERRLOG(getPackageName(), Error,
                    L"Search pattern of Directory::getEntryList >" << pattern << L"< invalid.");
        return names;
    }
    for (const auto& entry : getTimedEntries(pattern)) {
        names.push_back(entry.second);
    }
    return names;
}

std::vector<String> Directory::getEntryNames(const String& pattern) const
{
    checkListable();
    return hasSeparator(pattern) ? std::vector<String>() : listNames(pattern);
}

bool Directory::hasEntry(const String& pattern) const
{
    checkListable();
    if (hasSeparator(pattern)) {
        BASE_ERRLOG(getPackageName(), Error, L"Search pattern of Directory::hasEntry >" << pattern << L"< invalid.");
        return false;
    }
    return hasMatchingName(getAbsolutePath(), pattern);
}

bool Directory::backupFile(const String& name)
{
    const String backupPath = getBackupPath();
    Directory backup(backupPath);
    if (!backup.exists()) {
        try {
            backup.create();
        } catch (const Exception&) {
            BASE_ERRLOG(getPackageName(), Error, L"Backup: Cannot create backup directory >" << backupPath << L"<");
            return false;
        }
    }
    FileSpec source(getEntryPath(name));
    const String sourcePath = source.getFileName();
    if (!source.exists()) {
        BASE_ERRLOG(getPackageName(), Error, L"Backup: Cannot create backup of file > " << sourcePath << L"<");
        return false;
    }
    const tm written = source.getLastWriteTime();
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"%04d%02d%02d_%02d%02d%02d", written.tm_year + 1900, written.tm_mon + 1, written.tm_mday,
                  written.tm_hour, written.tm_min, written.tm_sec);
    const String extension = source.getExtension();
    String target = backupPath + source.getFileNameWithoutPathExt() + L"-" + stamp;
    if (!extension.empty()) {
        target += L"." + extension;
    }

    FileSpec old(target);
    if (old.exists()) {
        const int result = old.remove();
        if (result != 0) {
            BASE_ERRLOG(getPackageName(), Error,
                        L"Backup: Cannot remove backup file >" << target << L"< : " << describeFailure(result));
            return false;
        }
        BASE_TRACE(getPackageName(), Info, L"Backup: Backup file  >" << target << L"< removed");
    }
    const int result = source.move(target);
    if (result != 0) {
        BASE_ERRLOG(getPackageName(), Error,
                    L"Backup: Cannot rename >" << sourcePath << L"< to >" << target << L"<: "
                                               << describeFailure(result));
        return false;
    }
    BASE_TRACE(getPackageName(), Info, L"Backup: File >" << sourcePath << L"< renamed to >" << target << L"<");
    return true;
}

bool Directory::backupFiles(const String& pattern, int days, int count)
{
    const std::vector<String> entries = getEntryList(pattern);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (backupFile(*entry)) {
            BASE_TRACE(getPackageName(), Info, L"Backup: Made backup of file >" << *entry << L"<");
        } else {
            BASE_ERRLOG(getPackageName(), Error, L"Backup: Failed to backup file >" << *entry << L"<");
        }
    }
    Directory backup(getBackupPath());
    if (backup.exists() && (days > 0 || count > 0)) {
        backup.purge(pattern, days, count);
    }
    return true;
}

void Directory::purge(const String& pattern, int days, int count)
{
    if (days < 0 && count < 0) {
        return;
    }
    if (!exists()) {
        throw FileNotFoundException(m_spec.getFileName());
    }
    if (!isReadable()) {
        throw PermissionDeniedException(PermissionDeniedException::FileObject, m_spec.getFileName());
    }
    if (hasSeparator(pattern)) {
        BASE_ERRLOG(getPackageName(), Error,
                    L"Purge: Search pattern of Directory::getEntryList >" << pattern << L"< invalid.");
        return;
    }
    std::multimap<double, String> entries = getTimedEntries(pattern);
    // The folder itself and its parent are never files to purge, nor counted as such.
    for (auto entry = entries.begin(); entry != entries.end();) {
        entry = entry->second == L"." || entry->second == L".." ? entries.erase(entry) : std::next(entry);
    }
    const auto removeOldest = [&]() {
        const String path = getEntryPath(entries.begin()->second);
        const int result = removeObject(path);
        if (result == 0) {
            BASE_TRACE(getPackageName(), Info, L"Purge: File >" << path << L"< deleted");
        } else {
            BASE_ERRLOG(getPackageName(), Error,
                        L"Purge: Failed to delete file >" << path << L"<: " << describeFailure(result));
        }
        entries.erase(entries.begin());
    };
    // 0 days is a limit too: everything older than the current second goes.
    if (days >= 0) {
        const double cutOff = currentTime() - static_cast<double>(days) * 86400.0;
        while (!entries.empty() && entries.begin()->first < cutOff) {
            removeOldest();
        }
    }
    if (count >= 0) {
        while (entries.size() > static_cast<size_t>(count)) {
            removeOldest();
        }
    }
    BASE_TRACE(getPackageName(), Info,
               L"Purge: Number of backup files left in backup path: " << static_cast<unsigned long>(entries.size()));
}

}  // namespace Base
