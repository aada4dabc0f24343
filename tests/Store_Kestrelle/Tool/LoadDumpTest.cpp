// The load dump tool: what it writes for a sample recording, byte for byte, and how it refuses bad
// arguments.
#include "../Loading/LoadingFixtures.h"
#include "Support/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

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

// The value of a parameter of the instance, for each bricklet of the document by its type name
// (the document writes one key a line, a parameter's instance before its name and value).
std::map<std::string, std::set<std::string>> parameterValues(const std::vector<std::string>& lines,
                                                             const std::string& instance, const std::string& name)
{
    std::map<std::string, std::set<std::string>> values;
    std::string type;
    std::string lastInstance;
    bool named = false;
    auto valueOf = [](const std::string& line) {
        const size_t colon = line.find(": ");
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 2);
        if (!value.empty() && value.back() == ',') {
            value.pop_back();
        }
        return value;
    };
    for (const std::string& line : lines) {
        if (line.find("\"type_name\": ") != std::string::npos) {
            type = valueOf(line);
            values[type];
        } else if (line.find("\"instance\": ") != std::string::npos) {
            lastInstance = valueOf(line);
        } else if (line.find("\"name\": ") != std::string::npos) {
            named = lastInstance == "\"" + instance + "\"" && valueOf(line) == "\"" + name + "\"";
        } else if (named && line.find("\"value\": ") != std::string::npos) {
            values[type].insert(valueOf(line));
            named = false;
        }
    }
    return values;
}

// A recording with the spectrometer's parameters, as the store loads it: every electron-spectroscopy
// bricklet carries the work function, the analyser's pass energy and the scanner's path, under the
// instances named after their element types.
TEST(LoadDumpTest, SpectrometerRecordingCarriesTheAcquisitionParameters)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "spectrometer",
                              {"--points", "64", "--kinds", "esp", "--esp-parameters", "on", "--interims", "0"});
    const ProgramRun run = runProgram(siblingProgram("LoadDump"), {recording.folder});
    ASSERT_EQ(run.exitCode, 0);
    const std::set<std::string> one = {"4.25"};
    const auto workFunctions = parameterValues(run.lines, "Spectroscopy", "Work_Function");
    EXPECT_EQ(workFunctions,
              (std::map<std::string, std::set<std::string>>{{"\"2D ESp\"", one},
                                                            {"\"ESp Image Map\"", one},
                                                            {"\"ESp Region\"", one},
                                                            {"\"ESp Snapshot Sequence\"", one},
                                                            {"\"Path Spectroscopy\"", one},
                                                            {"\"Raw Path Spectroscopy\"", one}}));
    for (const auto& [type, values] : parameterValues(run.lines, "Spectroscopy", "Transmission_Value")) {
        EXPECT_EQ(values, std::set<std::string>{"10"}) << type;
    }
    for (const auto& [type, values] : parameterValues(run.lines, "LarkspanScanner", "Line_Scan_Length")) {
        EXPECT_EQ(values, std::set<std::string>{"9.9999999999999995e-07"}) << type;
    }
    // The default recording has no such instance.
    const Recording plain(scratch, "plain", {"--points", "64", "--kinds", "esp", "--interims", "0"});
    const ProgramRun plainRun = runProgram(siblingProgram("LoadDump"), {plain.folder});
    ASSERT_EQ(plainRun.exitCode, 0);
    for (const auto& [type, values] : parameterValues(plainRun.lines, "Spectroscopy", "Work_Function")) {
        EXPECT_TRUE(values.empty()) << type;
    }
    EXPECT_FALSE(parameterValues(plainRun.lines, "Spectro", "Energy").empty());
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
