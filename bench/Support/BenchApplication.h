#ifndef BENCH_SUPPORT_BENCHAPPLICATION_H
#define BENCH_SUPPORT_BENCHAPPLICATION_H

// The program's application object for the benchmarks of its windows (they link the main library):
// made once, offscreen unless a platform is set, with logging as the program sets it up and the user
// "bench" logged in, and left to the end of the process; and the folder of curve bricklets they load.

#include "Base/Names/UserManager.h"
#include "Main/Application/Application.h"
#include "Support/BenchFolders.h"

#include <cstdlib>
#include <string>

namespace Bench {

inline Main::Application& mainApplication(const char* programName)
{
    static int argc = 1;
    static std::string name(programName);
    static char* argv[] = {&name[0], nullptr};
    static Main::Application* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setUpLogging();
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"bench", L"");
        }
        return new Main::Application(argc, argv);
    }();
    return *app;
}

// A sample-data folder "curves" of the count of curve bricklets in ten chains below root, its manifest
// "manifest.txt" beside it; aborts when the tool fails, since no measurement could follow.
inline std::string makeCurveFolder(const std::string& root, int bricklets)
{
    const std::string path = root + "/curves";
    if (!runSiblingProgram("sampledata",
                           {"--kinds", "curves", "--chains", "10", "--bricklets", std::to_string(bricklets / 10),
                            "--points", "16", "--interims", "0", "--data-files", "off", "--markers", "off",
                            "--manifest", root + "/manifest.txt", path})) {
        std::abort();
    }
    return path;
}

}  // namespace Bench

#endif
