/*
 * Prepares the surroundings of a benchmark: scratch folders, environment, logging and helper
 * programs. A Sandbox builds on the folder its base class has made and redirects the process
 * environment into it. Programs started later through runSiblingProgram inherit that environment,
 * so they see the same folders.
 */
#include "Support/BenchFolders.h"

#include "Base/Logging/LogManager.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

extern char** environ;

namespace Bench {

std::string makeTemporaryFolder()
{
    // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
    // real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

TemporaryFolder::TemporaryFolder() : root(makeTemporaryFolder())
{
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

Sandbox::Sandbox(const std::string& productName)
{
    ::setenv("TMP", root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    const std::string folder = root + "/config/Bench Company/" + productName;
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + productName + ".cfg") << "Monitoring.HeartBeat.Start = false\n";
}

void setUpLogging()
{
    if (!Base::LogManager::_success) {
        Base::LogManager::getInstance().finalizeInit();
        Base::LogManager::getInstance().postInit();
    }
}

bool runSiblingProgram(const std::string& name, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(),
                     (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string());
    // These pointers refer into the strings of arguments, which must not change until the spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = -1;
    // The order matters: waitpid needs a started child, and WEXITSTATUS is meaningful only after
    // WIFEXITED; death by a signal gives false.
    return posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
        waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isQuick()
{
    return std::getenv("KESTRELLE_BENCH_QUICK") != nullptr;
}

double getMinTime(double seconds)
{
    return isQuick() ? 0.01 : seconds;
}

}  // namespace Bench
