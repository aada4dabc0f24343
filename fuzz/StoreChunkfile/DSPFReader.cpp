// The file walk of DSPFReader over hostile files, following their chain. The input is split at
// "--NEXT--" into up to four files F_0001.zelb to F_0004.zelb of one folder, so that Chain chunks
// can lead from one to the next, back, or out of the folder. Every walk ends, without a crash and
// without reading anything but these files.
#include "Store/Chunkfile/FileWalk/DSPFReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& folder()
{
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    return path;
}

struct FolderRemover {
    ~FolderRemover()
    {
        std::error_code error;
        std::filesystem::remove_all(folder(), error);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FolderRemover remover;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string separator = "--NEXT--";
    size_t begin = 0;
    for (int number = 1; number <= 4; ++number) {
        const std::filesystem::path path = folder() / ("F_000" + std::to_string(number) + ".zelb");
        if (begin > input.size()) {
            std::filesystem::remove(path);
            continue;
        }
        size_t end = number == 4 ? std::string::npos : input.find(separator, begin);
        if (end == std::string::npos) {
            end = input.size();
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << input.substr(begin, end - begin);
        begin = end + separator.size();
    }
    Store::DSPFReader reader(Base::String(folder().wstring()), L"F_0001.zelb", true);
    reader.read();
    Store::DSPFReader single(Base::String(folder().wstring()), L"F_0001.zelb", false);
    single.read();
    return 0;
}
