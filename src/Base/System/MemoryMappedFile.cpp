#include "Base/System/MemoryMappedFile.h"

#include "Base/Core/Exception.h"

#include <ace/Mem_Map.h>
#include <ace/OS_NS_string.h>
#include <ace/OS_NS_sys_stat.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>

namespace Base {

namespace {

[[noreturn]] void throwMappingFailure(const String& path, int error)
{
    const auto reason =
        error == ENOENT ? FileAccessException::FileAccessNotFound : FileAccessException::FileAccessError;
    throw FileAccessException(reason, path, String(L"Cannot map the file: ") + String(ACE_OS::strerror(error), false));
}

}  // namespace

MemoryMappedFile::MemoryMappedFile(const String& path) : m_map(std::make_unique<ACE_Mem_Map>())
{
    const std::string name = path.getString(false);
    if (m_map->open(name.c_str(), O_RDONLY) == -1) {
        throwMappingFailure(path, errno);
    }
    ACE_stat status;
    if (ACE_OS::fstat(m_map->handle(), &status) == -1) {
        throwMappingFailure(path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throwMappingFailure(path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
    const ACE_OFF_T size = status.st_size;
    // A mapping of length 0 is refused by the system, yet an empty file is no failure.
    if (size == 0) {
        return;
    }
    if (static_cast<uint64_t>(size) > SIZE_MAX) {
        throwMappingFailure(path, EFBIG);
    }
    // ACE does not always leave the system's error number behind.
    errno = 0;
    if (m_map->map(static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_PRIVATE) == -1) {
        throwMappingFailure(path, errno != 0 ? errno : EIO);
    }
}

MemoryMappedFile::~MemoryMappedFile() = default;

void MemoryMappedFile::getAccessInfo(void** address, uint64_t* length) const
{
    if (address) {
        *address = m_map->size() == 0 ? nullptr : m_map->addr();
    }
    if (length) {
        *length = getLength();
    }
}

uint64_t MemoryMappedFile::getLength() const
{
    return m_map->addr() == nullptr || m_map->addr() == MAP_FAILED ? 0 : static_cast<uint64_t>(m_map->size());
}

}  // namespace Base
