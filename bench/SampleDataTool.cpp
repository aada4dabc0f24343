// The sample-data tool writing 1,000,000 bricklets of 16 points into result files (no data files,
// no markers). Goal: well under a minute. The tool is found next to this program.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string toolPath()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sampledata").string();
}

void MillionBrickletsOf16Points(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    std::vector<std::string> arguments{toolPath(),
                                       "--bricklets",
                                       "1000000",
                                       "--points",
                                       "16",
                                       "--data-files",
                                       "off",
                                       "--markers",
                                       "off",
                                       "--max-file-length",
                                       "536870912",
                                       "--manifest",
                                       pattern + "/manifest.txt",
                                       pattern + "/out"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        int status = -1;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("sampledata failed");
            break;
        }
        std::filesystem::remove_all(pattern + "/out");
    }
    std::filesystem::remove_all(pattern);
}

}  // namespace

BENCHMARK(MillionBrickletsOf16Points)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
