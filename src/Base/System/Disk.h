#ifndef BASE_DISK_H
#define BASE_DISK_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"

#include <cstdint>

namespace Base {

// The size of the file system that holds a path, in MiB. A file system that cannot be asked
// reports 0 for both sizes.
class Disk {
public:
    // The configuration's temporary folder.
    Disk();
    explicit Disk(String path);

    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    // The space available to the calling account.
    uint64_t getFreeDiskSpace();
    uint64_t getTotalDiskSpace();
    // Free space at least "Main.DiskSpaceLowWatermark" MiB (default 100).
    bool hasEnoughFreeDiskSpace();

private:
    static uint32_t getDiskSpaceLowWatermark();

    String m_path;
    Mutex m_mutex{true};
};

}  // namespace Base

#endif
