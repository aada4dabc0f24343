#ifndef BASE_FILESPEC_H
#define BASE_FILESPEC_H

#include "Base/Core/String.h"
#include "Base/Files/FileException.h"

#include <cstdint>
#include <ctime>

namespace Base {

// The name of a file or folder: a directory part (empty or ending with '/') and a file name.
// Environment variables between percent signs are expanded and '\' becomes '/' on the way in.
// Facts about the object are fetched once, at the first query that needs them; a new FileSpec
// sees the disk anew.
//
// Not thread-safe, not even for const use: the first query fills the fetched facts (mutable
// members) without a lock. Give each thread its own FileSpec, or fetch the facts (exists) before
// sharing one.
class FileSpec {
public:
    enum AccessType : int32_t { ReadAccess = 0, WriteAccess = 1 };
    enum AccessRights : int32_t {
        AllUsers = 0,
        CreatorOwner = 1,
        CreatorGroup = 2,
        PrincipalSelf = 3,
        Administrators = 4
    };

    explicit FileSpec(const String& path);
    FileSpec(const String& directory, const String& name);
    explicit FileSpec(const char* path);
    FileSpec(const char* directory, const char* name);
    FileSpec(const FileSpec&) = default;
    FileSpec& operator=(const FileSpec&) = default;
    virtual ~FileSpec() = default;

    String getFileName() const { return m_path + m_fileName; }
    String getFileNameWithoutPath() const { return m_fileName; }
    String getPathName() const { return m_path; }
    String getFileNameWithoutPathExt() const;
    String getExtension() const;
    bool isAbsolutePath() const;
    String getAbsolutePathName() const;
    // The directory part cut to maxLength characters (at least 7) with "..." in the middle.
    String getShortPathName(unsigned maxLength) const;

    // Every fact but exists and isLocked throws FileNotFoundException for a missing object.
    bool exists() const;
    bool isDirectory() const;
    bool isFile() const;
    bool hasReadAccess() const;
    bool hasWriteAccess() const;
    bool isReadable() const;
    bool isWritable() const;
    int64_t getFileSize() const;
    tm getCreationTime() const;
    tm getLastAccessTime() const;
    tm getLastWriteTime() const;
    bool isLocked() const;

    // Creates or replaces the file with length bytes of data (none when data is null); throws
    // SystemIOException on failure.
    void create(AccessRights rights, const char* data, unsigned int length);
    // 0 success, 2 no such file, 13 access denied, -1 any other failure. Move and copy never
    // replace an existing target.
    int remove();
    int move(String target);
    int copy(String target);

private:
    void checkFile() const;
    void checkExisting() const;
    bool checkAccess(AccessType type) const;

    String m_path;
    String m_fileName;
    mutable bool m_fetched = false;
    mutable bool m_exists = false;
    mutable bool m_readAccess = false;
    mutable bool m_writeAccess = false;
    mutable bool m_isDirectory = false;
    mutable int64_t m_size = 0;
};

}  // namespace Base

#endif
