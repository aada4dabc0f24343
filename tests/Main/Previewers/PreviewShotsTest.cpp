// The tool previewshots on a sample-data folder: a type without a previewer in the program is listed
// as skipped and no picture is written; other argument counts end with exit code 2.
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(PreviewShotsTest, TypesWithoutAPreviewAreListedAsSkipped)
{
    TemporaryFolder folder;
    const std::string recorded = folder.file("recording");
    const ProgramRun recording = runProgram(SAMPLEDATA_PROGRAM,
                                            {"--kinds", "volume", "--points", "256", "--interims", "0", "--manifest",
                                             folder.file("manifest.txt"), recorded});
    ASSERT_EQ(recording.exitCode, 0) << recording.output;

    const std::string out = folder.file("shots");
    ProgramOptions offscreen;
    offscreen.variables["QT_QPA_PLATFORM"] = "offscreen";
    const ProgramRun run = runProgram(PREVIEWSHOTS_PROGRAM, {recorded, out}, offscreen);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The tool's volumes carry no grid, so no plane can be shown.
    EXPECT_NE(run.output.find("skipped: Volume CITS\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("0 previews written"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(out));
    EXPECT_TRUE(std::filesystem::is_empty(out));

    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{recorded}}) {
        const ProgramRun usage = runProgram(PREVIEWSHOTS_PROGRAM, arguments);
        EXPECT_EQ(usage.exitCode, 2);
    }
}

}  // namespace
