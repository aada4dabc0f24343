// Data files at the sizes where reading them changes its way (no bytes at all, a bricklet that fills the
// first 64 KiB, one that runs past them, the same file with one byte more): a load reads the same from
// them as it always did.
#include "ChainReading.h"
#include "LoadingFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace LoadingFixtures;
using ChainReading::ending;
using ::testing::Contains;

std::string dump(const std::string& folder)
{
    const ProgramRun run = runProgram(siblingProgram("LoadDump"), {folder});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    std::string text;
    for (const std::string& line : run.lines) {
        text += line + "\n";
    }
    return text;
}

TEST(DataFileSizeTest, DataFilesAroundSixtyFourKibibytes)
{
    TemporaryFolder scratch;
    // Images of 16358 points: data files of exactly 64 KiB; of 16384 points: 104 bytes more.
    for (const char* points : {"16358", "16384"}) {
        SCOPED_TRACE(std::string(points) + " points");
        const Recording master(scratch, std::string("master") + points,
                               {"--chains", "1", "--bricklets", "2", "--kinds", "images", "--points", points,
                                "--data-files", "on", "--markers", "off"});
        const std::string dataFile = "Sample-Chain1--1_1.Z_zelb";
        const uintmax_t size = std::filesystem::file_size(master.path(dataFile));
        ASSERT_EQ(size, points == std::string("16358") ? 65536u : 65640u);
        const std::string expected = dump(master.folder);
        ASSERT_NE(expected.find(dataFile), std::string::npos);

        // One byte more behind the bricklet: read as before, the byte is never looked at.
        const std::string longer = scratch.file(std::string("longer") + points);
        std::filesystem::copy(master.folder, longer);
        writeBytes(longer + "/" + dataFile, readBytes(master.path(dataFile)) + std::string(1, '\0'));
        EXPECT_EQ(std::filesystem::file_size(longer + "/" + dataFile), size + 1);
        EXPECT_EQ(dump(longer), expected);
    }
}

TEST(DataFileSizeTest, AnEmptyDataFileFailsToOpen)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "empty",
                              {"--chains", "1", "--bricklets", "3", "--kinds", "images", "--points", "16",
                               "--data-files", "on", "--markers", "off"});
    const std::string dataFile = "Sample-Chain1--1_2.Z_zelb";
    writeBytes(recording.path(dataFile), "");
    Store::ExpResult result(Base::String(recording.path(recording.first()), false));
    const ChainReading::Outcome outcome = ChainReading::readChain(result, recording.path(recording.first()));
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.statusText, ending(recording.first(), " successfully read"));
    EXPECT_THAT(outcome.messages, Contains("Failed to open >" + dataFile + "<"));
    EXPECT_EQ(outcome.bricklets, static_cast<int>(recording.bricklets) - 1);
}

}  // namespace
