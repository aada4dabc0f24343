// The load dump tool: what it writes for a sample recording, byte for byte, and how it refuses bad
// arguments.
#include "../Loading/LoadingFixtures.h"
#include "Support/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace LoadingFixtures;

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(LoadDumpTest, SampleRecordingGivesTheExpectedDocument)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "sample", {"--bricklets", "17", "--points", "16"});
    const ProgramRun first = runProgram(siblingProgram("LoadDump"), {recording.folder});
    ASSERT_TRUE(first.started);
    EXPECT_EQ(first.exitCode, 0);
    const std::string expected = readTextFile(testDataPath("Store_Kestrelle/LoadDump/SampleData.json"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(joined(first.lines), expected);
    // Nothing of the run itself: the same bytes again.
    const ProgramRun second = runProgram(siblingProgram("LoadDump"), {recording.folder});
    EXPECT_EQ(second.lines, first.lines);
}

TEST(LoadDumpTest, BadArguments)
{
    TemporaryFolder scratch;
    const std::vector<std::vector<std::string>> arguments = {{}, {scratch.file("none")}, {scratch.file(""), "x"}};
    for (const auto& row : arguments) {
        const ProgramRun run = runProgram(siblingProgram("LoadDump"), row, {}, false);
        EXPECT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.lines.empty());
    }
}

}  // namespace
