#ifndef PLATFORM_ELFSECTION_H
#define PLATFORM_ELFSECTION_H

#include <cstddef>
#include <string>
#include <vector>

// Reads one named section of an ELF file from disk. The version records and resource tables
// of the deliverables live in their own sections, so they can be read from any program or
// library file without loading it.

namespace PlatformElf {

// False when the file is not a readable 64-bit ELF file, has no such section, or the section
// is larger than maxSize; every offset and size taken from the file is checked first.
bool readSection(const std::string& path, const char* sectionName, size_t maxSize,
                 std::vector<unsigned char>& contents);

}  // namespace PlatformElf

#endif
