#include "Store/Kestrelle/ReaderContext/ReaderCtx.h"

#include "Base/Core/Exception.h"
#include "Base/Files/FileException.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Platform/FileSystem/FileSystem.h"
#include "Store/Markup/Core/PackageName.h"

namespace Store {

namespace {

bool sameWriteTime(const tm& a, const tm& b)
{
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
        a.tm_mon == b.tm_mon && a.tm_year == b.tm_year;
}

// Refuses an empty path before anything is recorded or forgotten.
void checkFilePath(const Base::String& filePath)
{
    if (filePath.empty()) {
        const Base::String message = Base::String(L"Empty filename given for reader context") + L" - line " +
            Base::String(std::to_wstring(127)) + L" in " + L"DSPFResultChainReader";
        BASE_ERRLOG(getPackageName(), Base::Error, message);
        throw Base::Exception(message);
    }
}

}  // namespace

ReaderCtx::ReaderCtx(const Base::String& filePath)
{
    addFile(filePath, 0);
}

ReaderCtxFileInfo ReaderCtx::examine(const Base::String& filePath)
{
    // What FileSpec's getFileSize and getLastWriteTime give, with one status call instead of their six.
    const Base::FileSpec file(filePath);
    ReaderCtxFileInfo info;
    if (!getObjectSizeAndModificationTime(file.getFileName(), info.fileSize, info.lastWriteTime)) {
        throw Base::FileNotFoundException(file.getFileNameWithoutPath());
    }
    return info;
}

ReaderCtxFileInfo ReaderCtx::makeFileInfo(int64_t fileSize, int64_t writeTime)
{
    ReaderCtxFileInfo info;
    info.fileSize = fileSize;
    // As the file system layer gives a write time: the local calendar.
    const time_t seconds = static_cast<time_t>(writeTime);
    ::localtime_r(&seconds, &info.lastWriteTime);
    return info;
}

void ReaderCtx::addFile(const Base::String& filePath, int64_t position)
{
    checkFilePath(filePath);
    addFile(filePath, position, examine(filePath));
}

void ReaderCtx::addFile(const Base::String& filePath, int64_t position, const ReaderCtxFileInfo& seen)
{
    checkFilePath(filePath);
    // A chain reader records each file when it opens it and again when it leaves it: the path is
    // taken apart once.
    if (filePath != m_lastPath) {
        const Base::FileSpec file(filePath);
        m_directory = file.getPathName();
        m_lastFile = file.getFileNameWithoutPath();
        m_lastPath = filePath;
    }
    ReaderCtxFileInfo info = seen;
    info.resumePosition = position;
    m_files[m_lastFile] = info;
}

void ReaderCtx::reset(const Base::String& filePath)
{
    checkFilePath(filePath);
    m_files.clear();
    m_lastFile.clear();
    m_lastPath.clear();
    addFile(filePath, 0);
}

bool ReaderCtx::getResumePoint(Base::String& fileName, int64_t& position) const
{
    auto last = m_files.find(m_lastFile);
    if (last == m_files.end()) {
        fileName.clear();
        position = 0;
        return false;
    }
    fileName = last->first;
    position = last->second.resumePosition;
    return true;
}

bool ReaderCtx::hasChanged() const
{
    bool changed = false;
    for (const auto& record : m_files) {
        try {
            const Base::FileSpec file(m_directory, record.first);
            if (file.getFileSize() != record.second.fileSize ||
                !sameWriteTime(file.getLastWriteTime(), record.second.lastWriteTime)) {
                changed = true;
            }
        } catch (const Base::FileNotFoundException& e) {
            // A file that vanished has changed as much as a file can; it never hides what the
            // other records found.
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"Failed to access read context for >" << record.first << L"<: " << e.getMessage());
            changed = true;
        } catch (...) {
            BASE_ERRLOG(getPackageName(), Base::Error, L"Failed to access read context for >" << record.first << L"<");
            changed = true;
        }
    }
    return changed;
}

}  // namespace Store
