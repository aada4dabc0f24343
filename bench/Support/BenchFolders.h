#ifndef BENCH_SUPPORT_BENCHFOLDERS_H
#define BENCH_SUPPORT_BENCHFOLDERS_H

#include <string>
#include <vector>

namespace Bench {

// A new, empty folder "kestrelle-bench-XXXXXX" in the system's temporary folder; aborts the program
// when none can be made, since no measurement could follow.
std::string makeTemporaryFolder();

// A temporary folder that lives as long as the object; it is removed with everything in it.
struct TemporaryFolder {
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string root;
};

// A temporary folder that also holds the program's log folder and configuration: TMP and
// XDG_CONFIG_HOME point into it, and the configuration of the program (its product name, made by
// "Bench Company") does not start the heartbeat, so that no thread of it runs beside a measurement.
struct Sandbox : TemporaryFolder {
    explicit Sandbox(const std::string& productName);
};

// Sets logging up as the running program does (tracing off) unless that has happened already.
void setUpLogging();

// Runs a program that is built next to this one with the arguments and waits for it; true when it
// ended by itself with exit code 0.
bool runSiblingProgram(const std::string& name, std::vector<std::string> arguments);

// True when KESTRELLE_BENCH_QUICK is set: CI runs every benchmark once, to see that it still runs, and
// a benchmark then takes a smaller fixture or a shorter wait.
bool isQuick();

// The minimum time of a benchmark that sets its own: `seconds`, or a hundredth of a second when
// KESTRELLE_BENCH_QUICK is set (CI runs every benchmark once, to see that it still runs).
double getMinTime(double seconds);

}  // namespace Bench

#endif
