// The load dump tool: what it writes for a sample recording, byte for byte, and how it refuses bad
// arguments.
#include "../Loading/LoadingFixtures.h"
#include "Support/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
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

// The links the document lists per bricklet ("referenced" or "dependants"), by display string.
std::map<std::string, std::vector<std::string>> linksOf(const std::vector<std::string>& lines, const std::string& key)
{
    std::map<std::string, std::vector<std::string>> links;
    std::string display;
    bool inList = false;
    for (const std::string& line : lines) {
        const size_t start = line.find_first_not_of(' ');
        const std::string text = start == std::string::npos ? std::string() : line.substr(start);
        if (text.rfind("\"display\": ", 0) == 0) {
            display = text.substr(11, text.size() - 12);
        } else if (text == "\"" + key + "\": [") {
            inList = true;
            links[display];
        } else if (inList && text.rfind("]", 0) == 0) {
            inList = false;
        } else if (inList) {
            links[display].push_back(text.back() == ',' ? text.substr(0, text.size() - 1) : text);
        }
    }
    return links;
}

// A recording of a newer creator: the store links the spectra (STS location) and the atom
// manipulations (profile locations) to the first Z image they name, from both sides. The tool's
// own version links nothing, so its document lists no links at all.
TEST(LoadDumpTest, NewerCreatorsRecordingLinksTheDependantsToTheirImage)
{
    TemporaryFolder scratch;
    const std::vector<std::string> options = {"--points",   "16", "--kinds", "images,spectra,curves,atom",
                                              "--interims", "0"};
    std::vector<std::string> newer = options;
    newer.insert(newer.end(), {"--creator-version", "2.0.0"});
    const Recording recording(scratch, "newer", newer);
    const ProgramRun run = runProgram(siblingProgram("LoadDump"), {recording.folder});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.lines, testing::Contains("      \"creator_version\": \"2.0.0\","));

    // The spectra, force curves and paths of the chain (as many as the manifest lists), by the
    // document's display strings.
    size_t measured = 0;
    for (const auto& entry : manifestEntries(recording.manifest, "bricklet")) {
        measured += entry[6] == "SPM Spectroscopy" || entry[6] == "Force Curve" || entry[6] == "Atom Manipulation";
    }
    std::vector<std::string> dependants;
    std::string display;
    for (const std::string& line : run.lines) {
        const size_t start = line.find_first_not_of(' ');
        const std::string text = start == std::string::npos ? std::string() : line.substr(start);
        if (text.rfind("\"display\": ", 0) == 0) {
            display = text.substr(11, text.size() - 12);
        } else if (text == "\"type_name\": \"SPM Spectroscopy\"," || text == "\"type_name\": \"Force Curve\"," ||
                   text == "\"type_name\": \"Atom Manipulation\",") {
            dependants.push_back(display);
        }
    }
    ASSERT_EQ(dependants.size(), measured);
    ASSERT_GE(measured, 3u);
    std::sort(dependants.begin(), dependants.end());
    EXPECT_EQ(linksOf(run.lines, "dependants"),
              (std::map<std::string, std::vector<std::string>>{{"\"Z 1-1\"", dependants}}));
    const std::map<std::string, std::vector<std::string>> referenced = linksOf(run.lines, "referenced");
    EXPECT_EQ(referenced.size(), dependants.size());
    for (const auto& [linked, links] : referenced) {
        EXPECT_EQ(links, std::vector<std::string>{"\"Z 1-1\""}) << linked;
    }

    const Recording plain(scratch, "plain", options);
    const ProgramRun plainRun = runProgram(siblingProgram("LoadDump"), {plain.folder});
    ASSERT_EQ(plainRun.exitCode, 0);
    EXPECT_THAT(plainRun.lines, testing::Contains("      \"creator_version\": \"1.0.0\","));
    EXPECT_TRUE(linksOf(plainRun.lines, "dependants").empty());
    EXPECT_TRUE(linksOf(plainRun.lines, "referenced").empty());
}

// A FIFO in place of a chain's second file: the load stops in front of it, and so does the dump's own
// walk of the chain, instead of waiting for a writer that never comes. The tool runs under a time limit,
// so that a wait shows as a failure.
TEST(LoadDumpTest, FifoInTheChainIsNotWaitedOn)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "fifo", {"--points", "16"});
    ASSERT_GE(recording.files.size(), 2u);
    const std::string second = recording.path(recording.files[1]);
    ASSERT_TRUE(std::filesystem::remove(second));
    ASSERT_EQ(::mkfifo(second.c_str(), 0600), 0);
    const ProgramRun run = runProgram(
        "/bin/sh", {"-c", "exec timeout 60 \"$0\" \"$@\"", siblingProgram("LoadDump"), recording.folder}, {}, false);
    EXPECT_EQ(run.exitCode, 0);
    const auto files = std::find(run.lines.begin(), run.lines.end(), "      \"files\": [");
    ASSERT_GE(std::distance(files, run.lines.end()), 3) << run.output;
    EXPECT_EQ(*std::next(files), "        \"" + recording.first() + "\"");
    EXPECT_EQ(*std::next(files, 2), "      ],");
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
