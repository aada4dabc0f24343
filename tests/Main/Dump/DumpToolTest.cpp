// The dump-tool launch: the tool found through "Main.Chunkwalk.FileSpec", the arguments it receives,
// the messages when a file cannot be dumped, and the project's own chunkwalk as the tool.
#include "Main/Dump/DumpTool.h"
#include "Base/Config/Configuration.h"
#include "Base/Logging/LogManager.h"
#include "Base/Names/UserManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"

#include "Support/LogCapture.h"
#include "Support/MainTestEnvironment.h"
#include "Support/RunProgram.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testing::Contains;
using testing::ElementsAre;

// DumpTool is run for real: a configuration key names a recording program, which writes the
// arguments it receives to a file that the tests read back. The fixture collects message boxes and
// log entries as text, so that failures can be compared word for word. The configuration is shared
// by the whole process, so the fixture sets the key before each test and empties it afterwards. A
// test that needs another tool sets the key before it makes its DumpTool, which keeps the tool it
// has read. This object prepares the environment during static initialisation, ahead of the tests.
const MainTestEnvironment::Preparation& preparation = []() -> const MainTestEnvironment::Preparation& {
    static MainTestEnvironment::Preparation instance;
    return instance;
}();

const wchar_t* const toolKey = L"Main.Chunkwalk.FileSpec";

// Logs in only when nobody is logged in, and never logs out, so the login of one test serves the
// following ones. As the fixture's first member it acts before the others are built.
struct TesterLogin {
    TesterLogin()
    {
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
    }
};

class DumpToolTest : public testing::Test {
protected:
    DumpToolTest()
    {
        m_log.setLevel(Base::Errlog, Main::getPackageName(), Base::Warning);
        m_log.setLevel(Base::Trace, Main::getPackageName(), Base::Info);
        // The handler keeps a pointer to this fixture, which is why the destructor takes it back
        // before m_boxes is gone. Title and text are joined, as in "Application: Chunkwalk source
        // file >...< not found"; the kind of box is dropped.
        Main::setMessageBoxHandler([this](Main::MessageBoxKind, const QString& title, const QString& text) {
            m_boxes.push_back(title.toStdString() + ": " + text.toStdString());
        });
        setTool(RECORDING_TOOL);
    }

    ~DumpToolTest() override
    {
        Main::setMessageBoxHandler(nullptr);
        Base::Configuration::getInstance().setValue(toolKey, Base::String());
    }

    static void setTool(const std::string& value)
    {
        Base::Configuration::getInstance().setValue(toolKey, Base::String(value, false));
    }

    // Gives one entry per recorded line, and each argument has its own line. Launches add to the
    // same file: two dumps give eight entries.
    std::vector<std::string> recorded() const
    {
        std::vector<std::string> lines;
        std::istringstream in(readTextFile(m_record));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    TesterLogin m_login;
    TemporaryFolder m_folder;
    LogCapture m_log;
    // Members are initialised in the order of their declaration: the folder has to come before
    // this path, and the path before the variable that passes it on.
    const std::string m_record = m_folder.file("recorded.txt");
    // The tool is a process of its own and learns from its inherited environment where to write.
    ScopedVariable m_recordVariable{"KESTRELLE_RECORDING_TOOL_FILE", m_record.c_str()};
    std::vector<std::string> m_boxes;
};

TEST_F(DumpToolTest, TheToolReceivesTheFileTheListingAndBriefAsArgumentsOfTheirOwn)
{
    // The blank and the quotes would split or alter the arguments if the command were put together
    // as one string and parsed again.
    const std::string paths[] = {m_folder.file("run_0001.zelb"), m_folder.file("run 1/x_0001.zelb"),
                                 m_folder.file("say \"hi\"/it's_0001.zelb")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        writeTextFile(path, "result");
        // Without this, the second path would find the four lines of the first one in front of its
        // own.
        std::filesystem::remove(m_record);
        Main::DumpTool tool;
        tool.dumpFile(QString::fromStdString(path));
        // Read straight after dumpFile, so the test relies on the tool having finished by the time
        // that call returns.
        EXPECT_THAT(recorded(), ElementsAre(path, "-d", path + ".txt", "-brief"));
        // The logged line puts quotes round the paths but does not escape those inside them, so it
        // serves for reading; the arguments checked above are what was passed.
        EXPECT_THAT(m_log.getTraceMessages(Base::Info),
                    Contains("Application: Launching Chunkwalk- Command line: >\"" + path + "\" -d \"" + path +
                             ".txt\" -brief <"));
    }
    EXPECT_TRUE(m_boxes.empty());
}

// A result set loaded by a relative name (a command line or a file list sent by another program)
// keeps that name; one that begins with "-" must not reach the tool as an option.
TEST_F(DumpToolTest, ARelativeNameReachesTheToolAsAnAbsolutePath)
{
    // The working folder belongs to the whole process, so it is put back before the test ends;
    // later tests would otherwise start in this one's folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.path());
    // Asked back from the system, which may report the folder with symbolic links resolved and so
    // differ from the path that was set.
    const std::string absolute = std::filesystem::current_path().string();
    struct Case {
        const char* given;
        const char* file;
        bool exists;
    };
    const Case cases[] = {
        {"-d_0001.zelb", "-d_0001.zelb", true},
        {"sub/-brief_0001.zelb", "sub/-brief_0001.zelb", true},
        {"-gone_0001.zelb", "-gone_0001.zelb", false},
    };
    // Expectations are gathered over all cases, as the record and the boxes are. The two existing
    // files give eight arguments, and the missing one gives a single box that names its absolute
    // path.
    std::vector<std::string> expectedArguments;
    std::vector<std::string> expectedBoxes;
    Main::DumpTool tool;
    for (const Case& c : cases) {
        const std::string path = absolute + "/" + c.file;
        if (c.exists) {
            writeTextFile(path, "result");
            expectedArguments.insert(expectedArguments.end(), {path, "-d", path + ".txt", "-brief"});
        } else {
            expectedBoxes.push_back("Application: Chunkwalk source file >" + path + "< not found");
        }
        tool.dumpFile(QString::fromStdString(c.given));
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(recorded(), expectedArguments);
    EXPECT_EQ(m_boxes, expectedBoxes);
}

TEST_F(DumpToolTest, FilesOfAListAreDumpedInOrderAndAMissingOneIsExplained)
{
    const std::string first = m_folder.file("a_0001.zelb");
    const std::string missing = m_folder.file("gone_0001.zelb");
    const std::string last = m_folder.file("b_0001.zelb");
    writeTextFile(first, "result");
    writeTextFile(last, "result");
    Main::DumpTool tool;
    // The missing file stands between two others to show that the list goes on after it: it adds
    // no arguments, and the last file still gets its four.
    tool.dumpFiles({QString::fromStdString(first), QString::fromStdString(missing), QString::fromStdString(last)});
    EXPECT_THAT(recorded(), ElementsAre(first, "-d", first + ".txt", "-brief", last, "-d", last + ".txt", "-brief"));
    const std::string text = "Chunkwalk source file >" + missing + "< not found";
    EXPECT_THAT(m_boxes, ElementsAre("Application: " + text));
    EXPECT_THAT(m_log.getErrlogMessages(Base::Warning), Contains("Application: " + text));
}

TEST_F(DumpToolTest, WithoutAToolNothingHappens)
{
    const std::string file = m_folder.file("run_0001.zelb");
    writeTextFile(file, "result");
    // An empty key and a key that names no existing file count alike as having no tool.
    for (const std::string& value : {std::string(), m_folder.file("no-such-tool")}) {
        SCOPED_TRACE(value);
        setTool(value);
        EXPECT_TRUE(Main::DumpTool::getToolFileSpec(L"Chunkwalk").empty());
        Main::DumpTool tool;
        tool.dumpFile(QString::fromStdString(file));
        // Even a missing source file raises no box here, although it does when a tool is set.
        tool.dumpFile(QString::fromStdString(m_folder.file("missing_0001.zelb")));
    }
    EXPECT_FALSE(std::filesystem::exists(m_record));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DumpToolTest, TheToolIsReadOnceAndEnvironmentVariablesAreExpanded)
{
    const std::string tools = std::filesystem::path(RECORDING_TOOL).parent_path().string();
    const std::string name = std::filesystem::path(RECORDING_TOOL).filename().string();
    ScopedVariable folder("KESTRELLE_TEST_TOOLS", tools.c_str());
    // With a tool at /x/bin/tool the variable holds /x/bin and the key ends in "/tool", so the
    // expanded value has to equal the full path again.
    setTool("%KESTRELLE_TEST_TOOLS%/" + name);
    EXPECT_EQ(Main::DumpTool::getToolFileSpec(L"Chunkwalk"), Base::String(RECORDING_TOOL, false));

    const std::string file = m_folder.file("run_0001.zelb");
    writeTextFile(file, "result");
    Main::DumpTool tool;
    tool.dumpFile(QString::fromStdString(file));
    // A change of the key reaches only a tool read afterwards.
    setTool(std::string());
    tool.dumpFile(QString::fromStdString(file));
    // Two launches of four arguments. Had the second dump read the emptied key, there would be
    // four lines.
    EXPECT_EQ(recorded().size(), 8u);
}

TEST_F(DumpToolTest, AToolThatCannotStartIsExplainedWithItsArguments)
{
    const std::string broken = m_folder.file("chunkwalk");
    writeTextFile(broken, "not a program");
    ::chmod(broken.c_str(), 0644);
    // The file exists but may not be executed, so it is accepted as the tool and fails at the
    // start. A path to no file would have ended in silence instead.
    setTool(broken);
    const std::string file = m_folder.file("run_0001.zelb");
    writeTextFile(file, "result");
    Main::DumpTool tool;
    tool.dumpFile(QString::fromStdString(file));
    const std::string text =
        "Exception while starting Chunkwalk - Command line: >\"" + file + "\" -d \"" + file + ".txt\" -brief <";
    EXPECT_THAT(m_boxes, ElementsAre("Application: " + text));
    EXPECT_THAT(m_log.getErrlogMessages(Base::Warning), Contains("Application: " + text));
}

TEST_F(DumpToolTest, TheProjectsChunkwalkWritesTheListingBesideTheFile)
{
    // The blank in the folder name puts the real tool to the test with a path that needs care as
    // well.
    const std::string folder = m_folder.file("run data");
    const ProgramRun run = runProgram(
        SAMPLEDATA_PROGRAM, {"--kinds", "curves", "--bricklets", "3", "--manifest", m_folder.file("m"), folder},
        ProgramOptions());
    ASSERT_EQ(run.exitCode, 0);
    const std::string file = folder + "/Sample-Chain1_0001.zelb";
    setTool(CHUNKWALK_PROGRAM);
    Main::DumpTool tool;
    tool.dumpFile(QString::fromStdString(file));
    const std::string listing = readTextFile(file + ".txt");
    // Searching backwards from position 0 can match at the very beginning only, so this asks
    // whether the listing starts with that line.
    EXPECT_EQ(listing.rfind("Result file >" + file + "<", 0), 0u) << listing.substr(0, 200);
    EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
