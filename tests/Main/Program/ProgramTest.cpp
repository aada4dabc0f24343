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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

// A program started without waiting for it: it may be stopped, continued and waited for.
class StartedProgram {
public:
    StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& variables)
    {
        ProgramOptions options;
        options.variables = variables;
        std::vector<std::string> environment = programEnvironment(options);
        std::vector<char*> envp = execList(environment);
        std::vector<std::string> all = commandLine(program, arguments);
        std::vector<char*> argv = execList(all);
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
            m_pid = 0;
        }
    }

    ~StartedProgram()
    {
        if (m_pid != 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool isStarted() const { return m_pid != 0; }
    void signal(int number) const { ::kill(m_pid, number); }

    // True once it has ended; its exit code is then known.
    bool hasEnded()
    {
        int status = 0;
        if (!m_ended && ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            noteEnd(status);
        }
        return m_ended;
    }

    // Its exit code, -1 when it was not ended by exit.
    int wait()
    {
        int status = 0;
        if (!m_ended && ::waitpid(m_pid, &status, 0) == m_pid) {
            noteEnd(status);
        }
        return m_exitCode;
    }

private:
    void noteEnd(int status)
    {
        m_ended = true;
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t m_pid = 0;
    bool m_ended = false;
    int m_exitCode = -1;
};

// A port of the loopback address that nobody listens on now.
int findFreePort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(socket);
    return port;
}

// Whether a connection to the port of the loopback address is accepted; it is closed at once.
bool acceptsConnections(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

// Whether this process could listen on the port, with address reuse as the program's server.
bool canListenOn(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool listening =
        ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(socket, 1) == 0;
    ::close(socket);
    return listening;
}

using testing::ElementsAre;
using testing::HasSubstr;

class ProgramTest : public testing::Test {
protected:
    ProgramRun runKestrelle(const std::vector<std::string>& arguments, int previews = 0)
    {
        ProgramOptions options;
        options.variables = {{"XDG_CONFIG_HOME", m_folder.file("config")},
                             {"QT_QPA_PLATFORM", "offscreen"},
                             {"KESTRELLE_SCREENSHOT", screenshot()}};
        if (previews > 0) {
            options.variables["KESTRELLE_SCREENSHOT_PREVIEWS"] = std::to_string(previews);
        }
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
        // What an earlier run on the same file left is not this run's.
        for (const std::string& stale : {screenshot(), screenshot() + ".rows", screenshot() + ".boxes"}) {
            std::ofstream(stale) << "Warning\tEarlier run\tstale\n";
        }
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
        EXPECT_FALSE(std::filesystem::exists(screenshot() + ".rows"));
    }
}

TEST_F(ProgramTest, AScreenshotRunLoadsItsFolderPaintsTheWindowAndEnds)
{
    const std::string folder = writeSampleFolder("run");
    const ProgramRun run = runKestrelle({folder});
    EXPECT_EQ(run.exitCode, 0);
    const QImage picture(QString::fromStdString(screenshot()), "PNG");
    ASSERT_FALSE(picture.isNull());
    // The main window at its first start.
    EXPECT_EQ(picture.width(), 1024);
    EXPECT_EQ(picture.height(), 768);
    GuiTest::writePicture(picture, "ProgramScreenshot");
    // The window shows the result-set table: one row per chain of the recording.
    int chains = 0;
    std::istringstream manifest(readTextFile(m_folder.file("run.manifest")));
    for (std::string line; std::getline(manifest, line);) {
        chains += line.rfind("file\t", 0) == 0 && line.size() > 10 && line.substr(line.size() - 10) == "_0001.zelb";
    }
    EXPECT_EQ(chains, 2);
    // The bricklet table and list: one row per bricklet the store loads from the folder.
    const ProgramRun dump = runProgram(LOADDUMP_PROGRAM, {folder}, ProgramOptions());
    ASSERT_EQ(dump.exitCode, 0);
    int bricklets = 0;
    for (size_t at = dump.output.find("\"channel_data_id\""); at != std::string::npos;
         at = dump.output.find("\"channel_data_id\"", at + 1)) {
        ++bricklets;
    }
    EXPECT_GT(bricklets, 0);
    const std::string rows = "ExpResultsTableView " + std::to_string(chains) + "\nBrickletsTableView " +
        std::to_string(bricklets) + "\nBrickletsListView " + std::to_string(bricklets) + "\nExpParametersTableView 0\n";
    EXPECT_EQ(readTextFile(screenshot() + ".rows"), rows);
    EXPECT_FALSE(std::filesystem::exists(screenshot() + ".boxes"));
}

// The main window of a run on three chains: its tables hold the three result sets and every bricklet
// the recording's manifest lists.
TEST_F(ProgramTest, TheMainWindowOfARunHoldsTheRecordingsResultSetsAndBricklets)
{
    const std::string folder = m_folder.file("three");
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM,
                         {"--chains", "3", "--kinds", "curves", "--manifest", m_folder.file("three.manifest"), folder},
                         ProgramOptions())
                  .exitCode,
              0);
    int bricklets = 0;
    std::istringstream manifest(readTextFile(m_folder.file("three.manifest")));
    for (std::string line; std::getline(manifest, line);) {
        bricklets += line.rfind("bricklet\t", 0) == 0;
    }
    ASSERT_GT(bricklets, 0);
    const ProgramRun run = runKestrelle({folder});
    EXPECT_EQ(run.exitCode, 0);
    const QImage picture(QString::fromStdString(screenshot()), "PNG");
    ASSERT_FALSE(picture.isNull());
    GuiTest::writePicture(picture, "MainWindow");
    EXPECT_EQ(readTextFile(screenshot() + ".rows"),
              "ExpResultsTableView 3\nBrickletsTableView " + std::to_string(bricklets) + "\nBrickletsListView " +
                  std::to_string(bricklets) + "\nExpParametersTableView 0\n");
}

// Two folders on the command line, a short load before a long one: the picture waits until the
// window has taken every result set and bricklet of both, not only until the store has read them.
TEST_F(ProgramTest, TheMainWindowOfARunOfTwoFoldersHoldsEverythingOfBoth)
{
    const auto writeFolder = [this](const std::string& name, const std::vector<std::string>& options) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"--manifest", m_folder.file(name + ".manifest"), m_folder.file(name)});
        EXPECT_EQ(runProgram(SAMPLEDATA_PROGRAM, arguments, ProgramOptions()).exitCode, 0);
        int bricklets = 0;
        std::istringstream manifest(readTextFile(m_folder.file(name + ".manifest")));
        for (std::string line; std::getline(manifest, line);) {
            bricklets += line.rfind("bricklet\t", 0) == 0;
        }
        return bricklets;
    };
    const int bricklets = writeFolder("short", {"--chains", "1", "--kinds", "curves", "--bricklets", "3"}) +
        writeFolder("long", {"--chains", "12", "--kinds", "curves,spectra", "--bricklets", "60", "--interims", "0"});
    ASSERT_GT(bricklets, 700);
    const ProgramRun run = runKestrelle({m_folder.file("short"), m_folder.file("long")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readTextFile(screenshot() + ".rows"),
              "ExpResultsTableView 13\nBrickletsTableView " + std::to_string(bricklets) + "\nBrickletsListView " +
                  std::to_string(bricklets) + "\nExpParametersTableView 0\n");
}

// The strip of a run in which the first bricklets of the list are double-clicked: their previews
// stand in the window's strip (the picture is kept for review), no preview failed, and the tables
// hold what they hold without them.
TEST_F(ProgramTest, TheStripOfARunShowsThePreviewsOfTheBrickletsDoubleClicked)
{
    const std::string folder = m_folder.file("previews");
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM, {"--chains", "1", "--kinds", "images,curves", "--bricklets", "6", folder},
                         ProgramOptions())
                  .exitCode,
              0);
    ASSERT_EQ(runKestrelle({folder}).exitCode, 0);
    const QImage without(QString::fromStdString(screenshot()), "PNG");
    const std::string rowsWithout = readTextFile(screenshot() + ".rows");
    ASSERT_FALSE(without.isNull());

    const ProgramRun run = runKestrelle({folder}, 3);
    EXPECT_EQ(run.exitCode, 0);
    const QImage with(QString::fromStdString(screenshot()), "PNG");
    ASSERT_FALSE(with.isNull());
    GuiTest::writePicture(with, "ProgramStripPreviews");
    EXPECT_FALSE(std::filesystem::exists(screenshot() + ".boxes")) << readTextFile(screenshot() + ".boxes");
    EXPECT_EQ(readTextFile(screenshot() + ".rows"), rowsWithout);
    ASSERT_EQ(with.size(), without.size());
    EXPECT_NE(with, without);
}

// A volume written without grid tables cannot be previewed: the box that says so is taken like every
// other box of the run, which then ends instead of waiting for someone to close it.
TEST_F(ProgramTest, APreviewThatCannotBeMadeIsExplainedAndTheRunStillEnds)
{
    const std::string folder = m_folder.file("volume");
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM,
                         {"--chains", "1", "--kinds", "volume", "--bricklets", "1", "--interims", "0", folder},
                         ProgramOptions())
                  .exitCode,
              0);
    const ProgramRun run = runKestrelle({folder}, 1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(boxes(),
                testing::ElementsAre("Warning\tShow Preview\tUnable to display data\\nThe data object "
                                     "contains information that cannot be processed."));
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

// Two programs on one machine: the first serves the command port, a second started meanwhile serves
// none and loads its own command line in its own window. Both write their traces, which tell when
// each server listened and each load started.
TEST_F(ProgramTest, ASecondInstanceServesNoPortAndLoadsItsOwnCommandLine)
{
    const int port = findFreePort();
    ASSERT_NE(port, 0);
    const std::string config = m_folder.file("config");
    std::filesystem::create_directories(config + "/Kestrelle Instruments/Kestrelle");
    std::ofstream(config + "/Kestrelle Instruments/Kestrelle/Kestrelle.cfg") << "Main.CmdPort = " << port << "\n"
                                                                             << "Monitoring.Trace.Level.Main = 3\n"
                                                                             << "Monitoring.Trace.Level.Store = 3\n"
                                                                             << "Monitoring.HeartBeat.Start = false\n";
    // Each program logs into a folder of its own: the log files are named after the user.
    const auto variables = [&](const std::string& shot, const std::string& logs) {
        std::filesystem::create_directories(logs);
        return std::map<std::string, std::string>{{"XDG_CONFIG_HOME", config},
                                                  {"TMP", logs},
                                                  {"QT_QPA_PLATFORM", "offscreen"},
                                                  {"KESTRELLE_SCREENSHOT", shot}};
    };
    // Long enough a load that the first is still at it when its port answers.
    const std::string firstFolder = m_folder.file("first");
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM,
                         {"--chains", "8", "--kinds", "curves", "--bricklets", "50", "--manifest",
                          m_folder.file("first.manifest"), firstFolder},
                         ProgramOptions())
                  .exitCode,
              0);
    const std::string secondFolder = m_folder.file("second");
    std::filesystem::create_directories(secondFolder);
    const std::string firstShot = m_folder.file("first.png");
    const std::string secondShot = m_folder.file("second.png");

    // Another test's program may run at the same time, and the first then serves no port either: it
    // ends on its own, and is started again.
    // Each attempt logs into a folder of its own, so that the traces read below are the serving one's.
    const auto firstLogs = [this](int attempt) { return m_folder.file("first-logs-" + std::to_string(attempt)); };
    std::unique_ptr<StartedProgram> first;
    bool serving = false;
    int servingAttempt = 0;
    for (int attempt = 0; attempt < 10 && !serving; ++attempt) {
        first = std::make_unique<StartedProgram>(KESTRELLE_PROGRAM, std::vector<std::string>{firstFolder},
                                                 variables(firstShot, firstLogs(attempt)));
        ASSERT_TRUE(first->isStarted());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!first->hasEnded() && std::chrono::steady_clock::now() < end) {
            if (acceptsConnections(port)) {
                // Held still while it serves, so that it is still there when the second starts.
                first->signal(SIGSTOP);
                serving = true;
                servingAttempt = attempt;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!serving) {
            first->wait();
        }
    }
    ASSERT_TRUE(serving);

    StartedProgram second(KESTRELLE_PROGRAM, {secondFolder}, variables(secondShot, m_folder.file("second-logs")));
    ASSERT_TRUE(second.isStarted());
    EXPECT_EQ(second.wait(), 0);
    // The first still serves the port; the second took its own folder in its own window.
    EXPECT_TRUE(acceptsConnections(port));
    EXPECT_TRUE(std::filesystem::exists(secondShot));
    EXPECT_EQ(readTextFile(secondShot + ".boxes"),
              "Warning\tLoad Folder Contents\tThe directory " + secondFolder +
                  " does not contain QUORVEX result files.\n");

    first->signal(SIGCONT);
    EXPECT_EQ(first->wait(), 0);
    EXPECT_TRUE(std::filesystem::exists(firstShot));
    // Nothing reached the first from the second.
    EXPECT_FALSE(std::filesystem::exists(firstShot + ".boxes"));
    // Its port is free again once it has ended.
    EXPECT_FALSE(acceptsConnections(port));
    EXPECT_TRUE(canListenOn(port));

    // Each program's traces, in its log folder.
    const auto tracesIn = [&](const std::string& logs) {
        std::vector<std::string> lines;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(logs)) {
            if (entry.is_regular_file() && entry.path().extension() == ".trc") {
                std::istringstream in(readTextFile(entry.path().string()));
                for (std::string line; std::getline(in, line);) {
                    lines.push_back(line);
                }
            }
        }
        return lines;
    };
    const auto indexOf = [](const std::vector<std::string>& lines, const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const std::vector<std::string> firstTraces = tracesIn(firstLogs(servingAttempt));
    const int listens = indexOf(firstTraces, "Command server listens on port >" + std::to_string(port) + "<");
    const int loads = indexOf(firstTraces, "LoadManager: Start accumulative load >" + firstFolder);
    ASSERT_GE(listens, 0);
    ASSERT_GE(loads, 0);
    EXPECT_LT(listens, loads);
    const std::vector<std::string> secondTraces = tracesIn(m_folder.file("second-logs"));
    EXPECT_GE(indexOf(secondTraces, "Command server not started: another instance"), 0);
    EXPECT_EQ(indexOf(secondTraces, "Command server listens"), -1);
}

}  // namespace
