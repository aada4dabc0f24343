#include "Base/Files/FileSpec.h"

#include "Platform/FileSystem/FileSystem.h"

#include <algorithm>

namespace Base {

namespace {

// Expands the environment, turns '\' into '/' and collapses doubled separators from index 2
// on, so that a leading pair stays as it is.
String normalise(const String& text)
{
    String result(text);
    result.replaceEnvironment();
    std::replace(result.begin(), result.end(), L'\\', L'/');
    for (String::size_type p = result.find(L"//", 2); p != String::npos; p = result.find(L"//", 2)) {
        result.erase(p, 1);
    }
    return result;
}

}  // namespace

FileSpec::FileSpec(const String& path)
{
    if (path.empty()) {
        return;
    }
    String text = normalise(path);
    // The root keeps its separator: it is the name of a folder, not an empty path.
    if (text.size() > 1 && text.back() == L'/') {
        text.pop_back();
    }
    const String::size_type last = text.rfind(L'/');
    if (last == String::npos) {
        m_fileName = text;
    } else {
        m_path = text.substr(0, last + 1);
        m_fileName = text.substr(last + 1);
    }
}

FileSpec::FileSpec(const String& directory, const String& name) : m_fileName(name)
{
    if (!directory.empty()) {
        m_path = normalise(directory);
        if (!m_path.empty() && m_path.back() != L'/') {
            m_path += L'/';
        }
    }
}

FileSpec::FileSpec(const char* path) : FileSpec(String(path, true))
{
}

FileSpec::FileSpec(const char* directory, const char* name) : FileSpec(String(directory, true), String(name, true))
{
}

String FileSpec::getFileNameWithoutPathExt() const
{
    const String::size_type dot = m_fileName.rfind(L'.');
    return dot == String::npos ? m_fileName : String(m_fileName.substr(0, dot));
}

String FileSpec::getExtension() const
{
    const String::size_type dot = m_fileName.rfind(L'.');
    return dot == String::npos ? String() : String(m_fileName.substr(dot + 1));
}

bool FileSpec::isAbsolutePath() const
{
    return isAbsoluteObjectPath(m_path);
}

String FileSpec::getAbsolutePathName() const
{
    if (isAbsolutePath()) {
        return m_path;
    }
    String folder = getCurrentWorkingDirectory();
    if (!folder.empty() && folder.back() != L'/') {
        folder += L'/';
    }
    return folder + m_path;
}

String FileSpec::getShortPathName(unsigned maxLength) const
{
    const size_t n = std::max(maxLength, 7u);
    if (m_path.size() <= n) {
        return m_path;
    }
    const size_t keep = isAbsolutePath() ? 6 : 3;
    const size_t half = (n - keep) / 2;
    const size_t rest = (n - keep) % 2;
    const size_t head = isAbsolutePath() ? half + 3 : half;
    return m_path.substr(0, head) + L"..." + m_path.substr(m_path.size() - (half + rest));
}

void FileSpec::checkFile() const
{
    if (m_fetched) {
        return;
    }
    const String path = getFileName();
    m_exists = doesObjectExist(path);
    if (m_exists) {
        m_isDirectory = isObjectDirectory(path);
        m_writeAccess = checkAccess(WriteAccess);
        m_readAccess = checkAccess(ReadAccess);
        if (!m_isDirectory) {
            m_size = getObjectSize(path);
        }
    }
    m_fetched = true;
}

void FileSpec::checkExisting() const
{
    checkFile();
    if (!m_exists) {
        throw FileNotFoundException(m_fileName);
    }
}

bool FileSpec::checkAccess(AccessType type) const
{
    return checkObjectAccess(getFileName(), type == ReadAccess ? SysReadAccess : SysWriteAccess);
}

bool FileSpec::exists() const
{
    checkFile();
    return m_exists;
}

bool FileSpec::isDirectory() const
{
    checkExisting();
    return m_isDirectory;
}

bool FileSpec::isFile() const
{
    checkExisting();
    return !m_isDirectory;
}

bool FileSpec::hasReadAccess() const
{
    checkExisting();
    return m_readAccess;
}

bool FileSpec::hasWriteAccess() const
{
    checkExisting();
    return m_writeAccess;
}

bool FileSpec::isReadable() const
{
    checkExisting();
    return m_readAccess && !isLocked();
}

bool FileSpec::isWritable() const
{
    checkExisting();
    return m_writeAccess && !isLocked();
}

int64_t FileSpec::getFileSize() const
{
    checkExisting();
    return m_size;
}

tm FileSpec::getCreationTime() const
{
    checkExisting();
    return getObjectCreationTime(getFileName());
}

tm FileSpec::getLastAccessTime() const
{
    checkExisting();
    return getObjectLastAccessTime(getFileName());
}

tm FileSpec::getLastWriteTime() const
{
    checkExisting();
    return getObjectModificationTime(getFileName());
}

bool FileSpec::isLocked() const
{
    return isObjectBusy(getFileName());
}

void FileSpec::create(AccessRights rights, const char* data, unsigned int length)
{
    const String path = getFileName();
    if (!createFile(path, static_cast<SysObjectAccessRight>(rights), data, length)) {
        throw SystemIOException(path, String(L"Cannot create file"));
    }
}

int FileSpec::remove()
{
    return removeObject(getFileName());
}

int FileSpec::move(String target)
{
    return moveObject(getFileName(), target);
}

int FileSpec::copy(String target)
{
    return copyObject(getFileName(), target);
}

}  // namespace Base
