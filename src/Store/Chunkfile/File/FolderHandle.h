#ifndef STORE_FOLDERHANDLE_H
#define STORE_FOLDERHANDLE_H

#include <string>

namespace Store {

// An open folder, for opening many files of it by their names alone: the system then looks up
// only the last part of each path, not the folder's whole path again for every file.
class FolderHandle {
public:
    // The path is UTF-8. A folder that cannot be opened gives a handle that is not open.
    explicit FolderHandle(const std::string& path);
    ~FolderHandle();

    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int getDescriptor() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace Store

#endif
