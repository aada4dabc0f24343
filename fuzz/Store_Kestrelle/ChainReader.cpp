// The chain reader over hostile recordings. The input is split at "--NEXT--" into the files
// F_0001.zelb, F_0002.zelb, F--1_1.Z_zelb (a data file) and F_0003.zelb of one folder, so that Chain
// chunks and bricklet references can lead from file to file, back, or out of the folder. Each input is
// read into a new result set and read a second time into the same set; every read ends with a final
// status, without a crash and without reading anything but these files.
#include "Store/Kestrelle/Loading/DSPFResultChainReader.h"
#include "Store/Kestrelle/Loading/ResultChainFinder.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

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
    const char* const names[] = {"F_0001.zelb", "F_0002.zelb", "F--1_1.Z_zelb", "F_0003.zelb"};
    size_t begin = 0;
    for (size_t number = 0; number < 4; ++number) {
        const std::filesystem::path path = folder() / names[number];
        if (begin > input.size()) {
            std::filesystem::remove(path);
            continue;
        }
        size_t end = number == 3 ? std::string::npos : input.find(separator, begin);
        if (end == std::string::npos) {
            end = input.size();
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << input.substr(begin, end - begin);
        begin = end + separator.size();
    }
    const Base::String directory(folder().wstring() + L"/");
    Store::ResultChainFinder::ChainMap chains;
    Store::ResultChainFinder::findChains(directory + L"*_0001.zelb;" + directory + L"*--*.*zelb", chains);

    Store::ExpResult result(directory + L"F_0001.zelb");
    for (int read = 0; read < 2; ++read) {
        // Read on this thread: the run is what a pool thread would run.
        Store::DSPFResultChainReader reader(directory, L"F_0001.zelb", {}, &result, read == 1);
        reader.run();
        if (result.getReadStatus() == Store::ExpResult::rs_InProgress) {
            std::abort();
        }
    }
    return 0;
}
