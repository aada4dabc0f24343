#include "Base/System/Disk.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Platform/FileSystem/FileSystem.h"

#include <utility>

namespace Base {

namespace {

uint64_t toMiB(int64_t bytes)
{
    return bytes > 0 ? static_cast<uint64_t>(bytes) / 1024 / 1024 : 0;
}

}  // namespace

Disk::Disk() : m_path(Configuration::getInstance().getTemporaryPath())
{
}

Disk::Disk(String path) : m_path(std::move(path))
{
}

uint32_t Disk::getDiskSpaceLowWatermark()
{
    // Read once, on first use rather than while the library is being loaded, so that it
    // never depends on the order in which the library's static objects are made.
    static const uint32_t watermark = [] {
        const auto& key = ConfigurationKeys::diskSpaceLowWatermark;
        const int value = Configuration::getInstance().getIntegerValue(key.key, key.defaultValue);
        // A negative setting would wrap to an unreachable mark and refuse every write.
        return static_cast<uint32_t>(value < 0 ? key.defaultValue : value);
    }();
    return watermark;
}

uint64_t Disk::getFreeDiskSpace()
{
    int64_t total = 0;
    int64_t available = 0;
    getFileSystemSize(m_path, total, available);
    return toMiB(available);
}

uint64_t Disk::getTotalDiskSpace()
{
    int64_t total = 0;
    int64_t available = 0;
    getFileSystemSize(m_path, total, available);
    return toMiB(total);
}

bool Disk::hasEnoughFreeDiskSpace()
{
    MutexWrapper lock(m_mutex);
    return getFreeDiskSpace() >= getDiskSpaceLowWatermark();
}

}  // namespace Base
