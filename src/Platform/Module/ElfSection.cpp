#include "Platform/Module/ElfSection.h"

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlatformElf {

namespace {

class FileReader {
public:
    explicit FileReader(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat info;
        if (m_fd >= 0 && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode)) {
            m_size = static_cast<uint64_t>(info.st_size);
        }
    }
    ~FileReader()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Reads exactly length bytes at offset, refusing ranges outside the file.
    bool read(uint64_t offset, void* destination, uint64_t length) const
    {
        if (offset > m_size || length > m_size - offset) {
            return false;
        }
        auto* out = static_cast<unsigned char*>(destination);
        while (length > 0) {
            const ssize_t got = ::pread(m_fd, out, length, static_cast<off_t>(offset));
            if (got <= 0) {
                return false;
            }
            out += got;
            offset += static_cast<uint64_t>(got);
            length -= static_cast<uint64_t>(got);
        }
        return true;
    }

private:
    int m_fd;
    uint64_t m_size = 0;
};

const size_t maxSectionNames = 1 << 20;
const uint64_t maxSections = 1 << 20;

}  // namespace

bool readSection(const std::string& path, const char* sectionName, size_t maxSize, std::vector<unsigned char>& contents)
{
    FileReader file(path);
    Elf64_Ehdr header;
    if (!file.read(0, &header, sizeof(header)) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shoff == 0 ||
        header.e_shentsize != sizeof(Elf64_Shdr)) {
        return false;
    }
    auto readHeader = [&](uint64_t index, Elf64_Shdr& section) {
        return file.read(header.e_shoff + index * sizeof(Elf64_Shdr), &section, sizeof(section));
    };
    // Files with very many sections keep the real counts in section 0.
    uint64_t count = header.e_shnum;
    uint64_t namesIndex = header.e_shstrndx;
    if (count == 0 || namesIndex == SHN_XINDEX) {
        Elf64_Shdr first;
        if (!readHeader(0, first)) {
            return false;
        }
        if (count == 0) {
            count = first.sh_size;
        }
        if (namesIndex == SHN_XINDEX) {
            namesIndex = first.sh_link;
        }
    }
    if (count > maxSections || header.e_shoff > UINT64_MAX - count * sizeof(Elf64_Shdr)) {
        return false;
    }
    Elf64_Shdr namesSection;
    if (namesIndex >= count || !readHeader(namesIndex, namesSection) || namesSection.sh_size > maxSectionNames) {
        return false;
    }
    std::vector<char> names(namesSection.sh_size + 1, '\0');
    if (!file.read(namesSection.sh_offset, names.data(), namesSection.sh_size)) {
        return false;
    }
    for (uint64_t index = 0; index < count; ++index) {
        Elf64_Shdr section;
        if (!readHeader(index, section)) {
            return false;
        }
        if (section.sh_name >= namesSection.sh_size || std::strcmp(&names[section.sh_name], sectionName) != 0) {
            continue;
        }
        if (section.sh_type == SHT_NOBITS || section.sh_size > maxSize) {
            return false;
        }
        contents.assign(section.sh_size, 0);
        return file.read(section.sh_offset, contents.data(), section.sh_size);
    }
    return false;
}

}  // namespace PlatformElf
