#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

// Shared by the fuzz targets: how an input becomes text, and how a broken promise ends the run
// (libFuzzer then keeps the input as a crasher; the replay under ctest fails).

#include "Base/Core/String.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Fuzz {

// The input's bytes up to its first zero byte: the readers take their text as C strings.
inline std::string bytesOf(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    return bytes.substr(0, bytes.find('\0'));
}

// The input decoded as UTF-8, as outside text enters the system.
inline Base::String textOf(const uint8_t* data, size_t size)
{
    return Base::String(bytesOf(data, size), false);
}

// The first byte chooses among `count` cases; the rest is the text. False for an empty input.
inline bool split(const uint8_t*& data, size_t& size, unsigned count, unsigned& choice)
{
    if (size == 0) {
        return false;
    }
    choice = data[0] % count;
    ++data;
    --size;
    return true;
}

// A folder of its own for the files a target reads, removed when the process ends.
inline const std::filesystem::path& scratchFolder()
{
    struct Folder {
        std::filesystem::path path;
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) {
                std::perror("mkdtemp");
                std::abort();
            }
            path = pattern;
        }
        ~Folder()
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes the input's bytes, zero bytes included, as the file `name` of the scratch folder.
inline std::filesystem::path writeFile(const char* name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

[[noreturn]] inline void fail(const char* promise, const Base::String& first = Base::String(),
                              const Base::String& second = Base::String())
{
    std::fprintf(stderr, "Broken promise: %s\n  >%s<\n  >%s<\n", promise, first.getString(false).c_str(),
                 second.getString(false).c_str());
    std::abort();
}

}  // namespace Fuzz

#endif
