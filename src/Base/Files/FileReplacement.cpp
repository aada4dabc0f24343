#include "Base/Files/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace Base {

namespace {

std::atomic<unsigned> temporaryCounter{0};

// As many links as the system itself follows before it gives up with ELOOP.
const int maxLinkDepth = 40;

// The file that a write to `path` changes: the end of its chain of symbolic links, else the
// path. The end need not exist yet (a write through a dangling link creates it); a chain that
// does not end gives ELOOP, as an open would, so that the link itself is never replaced.
int resolveLink(const std::string& path, std::string& file)
{
    std::filesystem::path current(path);
    for (int depth = 0; depth < maxLinkDepth; ++depth) {
        std::error_code error;
        if (!std::filesystem::is_symlink(current, error)) {
            file = current.string();
            return 0;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) {
            return error.value();
        }
        // A relative target counts from the link's folder; the system resolves ".." in it.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return ELOOP;
}

int writeAll(int fd, const std::string& content)
{
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = ::write(fd, content.data() + written, content.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        written += static_cast<size_t>(count);
    }
    return 0;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void syncFolder(const std::string& file)
{
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

int replaceFileContent(const std::string& path, const std::string& content, bool* notCreated)
{
    if (notCreated != nullptr) {
        *notCreated = true;
    }
    std::string file;
    if (const int error = resolveLink(path, file)) {
        return error;
    }
    struct stat old { };
    const bool existed = ::stat(file.c_str(), &old) == 0;

    // A name of its own for every writer, also for threads of one process.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = file + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(temporaryCounter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return errno;
        }
    }
    if (fd < 0) {
        return EEXIST;
    }
    if (notCreated != nullptr) {
        *notCreated = false;
    }
    int error = writeAll(fd, content);
    if (error == 0 && existed && ::fchmod(fd, old.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(file);
    return 0;
}

}  // namespace Base
