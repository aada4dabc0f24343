#ifndef BASE_MEMORYMAPPEDFILE_H
#define BASE_MEMORYMAPPEDFILE_H

#include "Base/Core/String.h"

#include <cstdint>
#include <memory>

class ACE_Mem_Map;

namespace Base {

// A whole file mapped into memory for reading. The view is private: writing to it never
// reaches the file. Lengths are 64-bit, so files beyond 4 GiB map whole.
class MemoryMappedFile {
public:
    // Throws FileAccessException (reason FileAccessNotFound for a missing file) when the file
    // cannot be opened or mapped. An empty file maps with length 0 and no address.
    explicit MemoryMappedFile(const String& path);
    ~MemoryMappedFile();

    MemoryMappedFile(const MemoryMappedFile&) = delete;
    MemoryMappedFile& operator=(const MemoryMappedFile&) = delete;

    void getAccessInfo(void** address, uint64_t* length) const;
    uint64_t getLength() const;

private:
    std::unique_ptr<ACE_Mem_Map> m_map;
};

}  // namespace Base

#endif
