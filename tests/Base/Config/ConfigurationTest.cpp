// The configuration singleton is built once per process, from the folders and variables of
// the process's environment. These tests therefore ask a fresh probe process each time, with
// an environment of their own.
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Core/String.h"

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace {

using Base::String;

std::string probePath()
{
    std::error_code error;
    return (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "BaseConfigProbe").string();
}

// Runs the probe with the given questions; returns one answer per question.
std::vector<std::string> ask(const std::map<std::string, std::string>& variables,
                             const std::vector<std::string>& questions)
{
    ProgramOptions options;
    options.variables = variables;
    // The test's own setting of these does not reach the probe.
    options.unset = {"QUORVEX_RESULT_PATH", "XDG_CONFIG_HOME", "KESTRELLE_INSTALL_DIRECTORY", "TMP"};
    const ProgramRun run = runProgram(probePath(), questions, options);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> answers = run.lines;
    EXPECT_EQ(answers.size(), questions.size()) << run.output;
    answers.resize(questions.size());
    return answers;
}

class ConfigurationTest : public ::testing::Test {
protected:
    ConfigurationTest()
    {
        m_variables = {{"XDG_CONFIG_HOME", m_folder.file("config")},
                       {"KESTRELLE_INSTALL_DIRECTORY", m_folder.file("install")},
                       {"TMP", "/T"}};
    }

    // The probe's product is "Probe" of "Probe Company", version 2.0.
    std::string applicationData() const { return m_folder.file("config/Probe Company/Probe"); }
    std::string configurationFile() const { return applicationData() + "/Probe.cfg"; }

    void seedAllSources()
    {
        writeTextFile(configurationFile(),
                      "Main.CmdPort = 7781\n"
                      "Both.FileAndUser = file\n"
                      "Bad.Int = abc\n"
                      "Bool.Yes = yes\n"
                      "List.Star = *\n"
                      "List.StarBar = *,Bar\n"
                      "List.BarFoo = Bar,Foo\n");
        writeTextFile(applicationData() + "/CurrentUser.hive",
                      "KestrelleRegistry 1\n"
                      "[Software\\Probe Company\\Probe\\2.0\\Both]\n"
                      "\"FileAndUser\"=sz:\"user\"\n"
                      "\"UserAndMachine\"=sz:\"user\"\n"
                      "[Software\\Probe Company\\Probe\\2.0\\Bad]\n"
                      "\"Int\"=dword:42\n");
        writeTextFile(m_folder.file("install/Registry/LocalMachine.hive"),
                      "KestrelleRegistry 1\n"
                      "[Software\\Probe Company\\Probe\\2.0\\Both]\n"
                      "\"UserAndMachine\"=sz:\"machine\"\n"
                      "\"MachineOnly\"=sz:\"machine\"\n");
    }

    TemporaryFolder m_folder;
    std::map<std::string, std::string> m_variables;
};

TEST_F(ConfigurationTest, SourcesAreAskedInOrder)
{
    seedAllSources();
    const std::vector<std::string> answers = ask(m_variables,
                                                 {
                                                     "string:Both.FileAndUser:d",
                                                     "string:Both.UserAndMachine:d",
                                                     "string:Both.MachineOnly:d",
                                                     "string:Nowhere.At.All:d",
                                                     "int:Main.CmdPort:7780",
                                                     "long:Main.CmdPort:1",
                                                     "int:Bad.Int:7",
                                                     "bool:Bool.Yes:1",
                                                     "list:Nowhere:;:a;;b",
                                                     "match:Foo:List.Star:,",
                                                     "match:Foo:List.StarBar:,",
                                                     "match:Foo:List.BarFoo:,",
                                                     "match:Foo:Nowhere:,",
                                                 });
    const std::vector<std::string> expected{"file",  "user",   "machine", "d",     "7781", "7781", "42",
                                            "false", "[a][b]", "true",    "false", "true", "false"};
    EXPECT_EQ(answers, expected);
}

TEST_F(ConfigurationTest, FirstReadsFromManyThreads)
{
    seedAllSources();
    EXPECT_EQ(ask(m_variables, {"parallel:8:Bad.Int:7", "int:Main.CmdPort:1"}),
              (std::vector<std::string>{"42 42 42 42 42 42 42 42 ", "7781"}));
}

TEST_F(ConfigurationTest, EveryKeyHasItsDefaultWhenNoSourceHoldsIt)
{
    namespace K = Base::ConfigurationKeys;
    std::vector<std::string> questions;
    std::vector<std::string> expected;
    const auto narrow = [](const wchar_t* text) { return String(text).getString(false); };
    for (const K::IntegerKey& key :
         {K::errlogDefaultLevel, K::traceDefaultLevel, K::backupKeepMaxDays, K::backupKeepMaxCount,
          K::diskSpaceLowWatermark, K::cmdPort, K::brickletDataProviderLaneDimension,
          K::brickletDataProviderLanePriority, K::resultSetCollectorLaneDimension, K::experimentParameterOutputMode}) {
        questions.push_back("int:" + narrow(key.key) + ":" + std::to_string(key.defaultValue));
        expected.push_back(std::to_string(key.defaultValue));
    }
    for (const K::LongKey& key : {K::heartBeatInterval, K::fileRotateInterval, K::fileRotateSize}) {
        questions.push_back("long:" + narrow(key.key) + ":" + std::to_string(key.defaultValue));
        expected.push_back(std::to_string(key.defaultValue));
    }
    for (const K::BoolKey& key :
         {K::heartBeatStart, K::fileRotateStart, K::outputInDebugWindow, K::deleteInitialLogsOnExit, K::useDatabase,
          K::overwriteExportFiles, K::useEngineeringNotation, K::igorOutSOTConcatenate, K::overrideNameError}) {
        questions.push_back("bool:" + narrow(key.key) + ":" + (key.defaultValue ? "1" : "0"));
        expected.push_back(key.defaultValue ? "true" : "false");
    }
    for (const K::StringKey& key : {K::mainDefaultBackgroundSubtraction, K::plugInDefaultBackgroundSubtraction,
                                    K::autoLoginUsername, K::schemaExperiment, K::schemaUserProfile}) {
        questions.push_back("string:" + narrow(key.key) + ":" + narrow(key.defaultValue));
        expected.push_back(narrow(key.defaultValue));
    }
    questions.push_back("double:" + narrow(K::percentileOfPixel.key) + ":0.5");
    expected.push_back("0.5");
    EXPECT_EQ(ask(m_variables, questions), expected);

    // One file line changes the main program and the plug-ins alike.
    writeTextFile(configurationFile(), "Main.ImageBrickletDataProcessor.DefaultBackgroundSubtraction = Advanced\n");
    EXPECT_EQ(ask(m_variables,
                  {"string:" + narrow(K::mainDefaultBackgroundSubtraction.key) + ":Simple",
                   "string:" + narrow(K::plugInDefaultBackgroundSubtraction.key) + ":Linewise"}),
              (std::vector<std::string>{"Advanced", "Advanced"}));
}

TEST_F(ConfigurationTest, FolderPaths)
{
    m_variables["QUORVEX_RESULT_PATH"] = "/R";
    const std::string appData = applicationData();
    EXPECT_EQ(ask(m_variables,
                  {"path:temporary", "path:userdata", "path:appdata", "login:u", "path:userdata", "path:defaultresult",
                   "path:result", "logout", "path:userdata", "path:install"}),
              (std::vector<std::string>{"/T/Temporary Probe Files/2.0",
                                        "!Can't create application data path: No user logged in", appData, "ok",
                                        appData + "/u", "/R/u/Results/", "/R/u/Results/", "ok", appData + "/u",
                                        m_folder.file("install")}));

    // Without the variable the result folder lies in the documents folder of the product.
    m_variables.erase("QUORVEX_RESULT_PATH");
    const std::vector<std::string> result = ask(m_variables, {"path:defaultresult", "login:u", "path:result"});
    EXPECT_EQ(result[0], "!Can't create result path: No user logged in");
    const std::string tail = "/Probe Company/Probe/u/Results/";
    ASSERT_GT(result[2].size(), tail.size());
    EXPECT_EQ(result[2].substr(result[2].size() - tail.size()), tail);
    EXPECT_EQ(result[2].find('%'), std::string::npos);

    // A user name never leads out of the folder it names.
    EXPECT_EQ(ask(m_variables, {"login:../../evil", "path:userdata"})[1], appData + "/.._.._evil");

    // A configured result folder comes back as written, and needs nobody logged in.
    writeTextFile(configurationFile(), "Store.Results.ResultsPath = %HOME%/results\n");
    EXPECT_EQ(ask(m_variables, {"path:result"})[0], "%HOME%/results");
}

TEST_F(ConfigurationTest, WritersChangeTheFileOnly)
{
    EXPECT_EQ(ask(m_variables, {"set:A:1", "sync"}),
              (std::vector<std::string>{"!No configuration file to write to", "!No configuration file to write to"}));
    writeTextFile(configurationFile(), "# old\nB = 2\n");
    EXPECT_EQ(ask(m_variables, {"set:A:x y", "string:A:d", "setdouble:C:0.25", "sync"}),
              (std::vector<std::string>{"ok", "x y", "ok", "ok"}));
    EXPECT_EQ(readTextFile(configurationFile()), "A = x y\r\nB = 2\r\nC = 0.25\r\n");
    EXPECT_EQ(ask(m_variables, {"double:C:1"})[0], "0.25");
}

}  // namespace
