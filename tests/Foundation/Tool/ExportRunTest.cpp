// exportrun runs a plug-in given as a module file or by name over a loaded folder; bad arguments
// and a missing plug-in fail with their own exit codes.
#include "Support/PlugInInstallation.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(ExportRunTest, RunsAPlugInOverAFolderAndTellsWhatFailed)
{
    PlugInInstallation installation;
    const std::string module = installation.install("Alpha");
    TemporaryFolder folder;
    ProgramOptions quiet;
    quiet.keepErrors = false;
    const std::string recording = folder.file("recording");
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM, {"--chains", "1", "--points", "16", recording}, quiet).exitCode, 0);
    const std::string target = folder.file("target");
    std::filesystem::create_directories(target);
    // The tool unloads the plug-in, and with it the test control library the plug-in brings: the leak
    // check at exit cannot follow what they held, so it is off for the tool.
    ProgramOptions tool = quiet;
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    tool.variables["ASAN_OPTIONS"] = std::string(sanitizer == nullptr ? "" : sanitizer) + ":detect_leaks=0";
    const auto exportRun = [&](const std::vector<std::string>& arguments) {
        std::string command = EXPORTRUN_PROGRAM;
        for (const std::string& argument : arguments) {
            command += " '" + argument + "'";
        }
        return runProgram("/bin/sh", {"-c", command + " 2>&1"}, tool);
    };
    const ProgramRun byFile = exportRun({module, recording, target});
    EXPECT_EQ(byFile.exitCode, 0) << byFile.output;
    EXPECT_EQ(exportRun({"Alpha", recording, target}).exitCode, 0);
    EXPECT_EQ(exportRun({"Nothing", recording, target}).exitCode, 1);
    EXPECT_EQ(exportRun({"Alpha", recording}).exitCode, 2);
    EXPECT_EQ(exportRun({"Alpha", recording, target, "--set", "novalue"}).exitCode, 2);
    EXPECT_EQ(exportRun({"Alpha", folder.file("missing"), target}).exitCode, 2);
}

}  // namespace
