// The built program kestrelle, started offscreen in screenshot runs (KESTRELLE_SCREENSHOT): it
// takes its message boxes into "<file>.boxes" instead of waiting on them, and writes the picture of
// its window once its loads have ended.
#include "Support/GuiTestApplication.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <QImage>
#include <QSettings>
#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ProgramTest : public testing::Test {
protected:
    ProgramRun runKestrelle(const std::vector<std::string>& arguments)
    {
        ProgramOptions options;
        options.variables = {{"XDG_CONFIG_HOME", m_folder.file("config")},
                             {"QT_QPA_PLATFORM", "offscreen"},
                             {"KESTRELLE_SCREENSHOT", screenshot()}};
        return runProgram(KESTRELLE_PROGRAM, arguments, options);
    }

    std::string screenshot() const { return m_folder.file("shot.png"); }

    // One box a line, its text's line breaks written as \n.
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> lines;
        std::istringstream in(readTextFile(screenshot() + ".boxes"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::string writeSampleFolder(const std::string& name)
    {
        const std::string folder = m_folder.file(name);
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM,
                                          {"--chains", "2", "--kinds", "curves", "--bricklets", "3", "--manifest",
                                           m_folder.file(name + ".manifest"), folder},
                                          ProgramOptions());
        EXPECT_EQ(run.exitCode, 0);
        return folder;
    }

    TemporaryFolder m_folder;
};

TEST_F(ProgramTest, TheCommandLineSyntaxIsShownWithoutAWindow)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string kind;
        std::string messages;
    };
    const std::string missing = m_folder.file("missing");
    const Case cases[] = {
        {{"-help"}, "Information", ""},
        {{"-x", "-HELP", missing},
         "Critical",
         "\\n- Invalid qualifier '-x'\\n- Invalid qualifier '-HELP'\\n- Invalid qualifier '" + missing + "'\\n\\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::filesystem::remove(screenshot() + ".boxes");
        const ProgramRun run = runKestrelle(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        const std::vector<std::string> shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind(c.kind + "\tKestrelle\t\\nKestrelle Version ", 0), 0u) << shown[0];
        EXPECT_THAT(shown[0],
                    testing::EndsWith("Copyright (C) Kestrelle Instruments\\n" + c.messages +
                                      "\\nKestrelle command line syntax:\\n\\nKestrelle [-help] "
                                      "{<file-spec> [ <file-spec>]}\\n\\n"));
        EXPECT_FALSE(std::filesystem::exists(screenshot()));
    }
}

TEST_F(ProgramTest, AScreenshotRunLoadsItsFolderPaintsTheWindowAndEnds)
{
    const std::string folder = writeSampleFolder("run");
    const ProgramRun run = runKestrelle({folder});
    EXPECT_EQ(run.exitCode, 0);
    const QImage picture(QString::fromStdString(screenshot()), "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 800);
    EXPECT_EQ(picture.height(), 600);
    GuiTest::writePicture(picture, "ProgramScreenshot");
    // The window shows the result-set table: one row per chain of the recording.
    int chains = 0;
    std::istringstream manifest(readTextFile(m_folder.file("run.manifest")));
    for (std::string line; std::getline(manifest, line);) {
        chains += line.rfind("file\t", 0) == 0 && line.size() > 10 && line.substr(line.size() - 10) == "_0001.zelb";
    }
    EXPECT_EQ(chains, 2);
    EXPECT_EQ(readTextFile(screenshot() + ".rows"), "ExpResultsTableView " + std::to_string(chains) + "\n");
    EXPECT_FALSE(std::filesystem::exists(screenshot() + ".boxes"));
}

TEST_F(ProgramTest, AFolderWithoutResultFilesIsExplainedAndTheRunStillEnds)
{
    const std::string empty = m_folder.file("empty");
    std::filesystem::create_directories(empty);
    const ProgramRun run = runKestrelle({empty});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(boxes(),
                ElementsAre("Warning\tLoad Folder Contents\tThe directory " + empty +
                            " does not contain QUORVEX result files."));
    EXPECT_TRUE(std::filesystem::exists(screenshot()));
}

TEST_F(ProgramTest, SettingsOfAnEarlierRunSurviveARun)
{
    const std::string ini = m_folder.file("config/Kestrelle Instruments/Kestrelle/Kestrelle.ini");
    {
        QSettings settings(QString::fromStdString(ini), QSettings::IniFormat);
        settings.setValue("Preferences/ResultPath", "/data/run 1");
    }
    const ProgramRun run = runKestrelle({});
    EXPECT_EQ(run.exitCode, 0);
    QSettings settings(QString::fromStdString(ini), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Preferences/ResultPath").toString().toStdString(), "/data/run 1");
}

}  // namespace
