#include "Store/Chunkfile/File/FolderHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Store {

FolderHandle::FolderHandle(const std::string& path) : m_fd(-1)
{
    // Only a base for look-ups: nothing is read from the folder itself.
    do {
        m_fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

}  // namespace Store
