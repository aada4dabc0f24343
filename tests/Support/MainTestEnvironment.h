#ifndef TESTS_SUPPORT_MAINTESTENVIRONMENT_H
#define TESTS_SUPPORT_MAINTESTENVIRONMENT_H

// The application data folder of a main-program test process: a fresh $XDG_CONFIG_HOME, set before
// anything reads the configuration (a static object of the test program calls prepare), with an
// empty configuration file, so that tests may set configuration values in memory.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace MainTestEnvironment {

inline const std::string& configHome()
{
    static const std::string home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-main-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return home;
}

inline std::string applicationDataFolder()
{
    return configHome() + "/Kestrelle Instruments/Kestrelle";
}

inline void prepare()
{
    ::setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    std::filesystem::create_directories(applicationDataFolder());
    std::ofstream(applicationDataFolder() + "/Kestrelle.cfg") << "# test configuration\n";
}

// Removes the folder at exit.
struct Preparation {
    Preparation() { prepare(); }
    ~Preparation()
    {
        std::error_code ignored;
        std::filesystem::remove_all(configHome(), ignored);
    }
};

}  // namespace MainTestEnvironment

#endif
