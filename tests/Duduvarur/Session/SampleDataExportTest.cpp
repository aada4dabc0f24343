// Recordings of every kind exported through the real session, as the program exports them: the export
// run tool loads the folder and runs the plug-in module on the export thread. The independent reader
// decodes every section of every file and compares it with the load dump and the manifest.
#include "Duduvarur/DuduvarurTestSupport.h"

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

void exportAndRead(const std::vector<std::string>& recordingOptions, const std::string& kinds)
{
    TemporaryFolder scratch;
    const std::string recording = scratch.file("recording");
    const std::string manifest = scratch.file("recording.manifest");
    ProgramOptions quiet;
    quiet.keepErrors = false;
    std::vector<std::string> arguments = recordingOptions;
    arguments.insert(arguments.end(), {"--manifest", manifest, recording});
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM, arguments, quiet).exitCode, 0);
    const ProgramRun dump = runProgram(LOADDUMP_PROGRAM, {recording}, quiet);
    ASSERT_EQ(dump.exitCode, 0);
    const std::string dumpFile = scratch.file("recording.json");
    writeTextFile(dumpFile, dump.output);

    const std::string target = scratch.file("target");
    std::filesystem::create_directories(target);
    // The tool unloads the plug-in module: the leak check at exit cannot follow what it held.
    ProgramOptions tool;
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    tool.variables["ASAN_OPTIONS"] = std::string(sanitizer == nullptr ? "" : sanitizer) + ":detect_leaks=0";
    const ProgramRun exported = runProgram(
        "/bin/sh",
        {"-c",
         std::string(EXPORTRUN_PROGRAM) + " '" + DUDUVARUR_MODULE + "' '" + recording + "' '" + target + "' 2>&1"},
        tool);
    EXPECT_EQ(exported.exitCode, 0) << exported.output;
    EXPECT_EQ(exported.output.find("message "), std::string::npos) << exported.output;

    const ProgramRun read = runProgram("/usr/bin/python3", {FLAT_FILE_READER, target, dumpFile, manifest});
    EXPECT_EQ(read.exitCode, 0) << read.output;
    const std::string summary = read.lines.empty() ? std::string() : read.lines.back();
    EXPECT_NE(summary.find("bricklet kinds: " + kinds), std::string::npos) << summary;
    std::cout << summary << "\n";
}

const std::string allKinds = "1D Curve, 2D ESp, 2D SPM, Atom Manipulation, ESp Image Map, ESp Region, ESp Snapshot "
                             "Sequence, Force Curve, Interferometer Curve, Path Spectroscopy, Phase/Amplitude Curve, "
                             "Raw Path Spectroscopy, SPM Spectroscopy, Signal Over Time, Volume CITS";

TEST(DuduvarurSampleData, EveryKindInDataFilesReadsBackAsTheLoadDumpsBricklets)
{
    exportAndRead({"--points", "16", "--session-cases"}, allKinds);
}

TEST(DuduvarurSampleData, EveryKindInItsResultFileReadsBackWithItsCycles)
{
    // One result file for the whole chain: each bricklet's name carries its cycles.
    exportAndRead({"--points", "8", "--data-files", "off", "--interims", "0", "--max-file-length", "10000000"},
                  allKinds);
}

}  // namespace
