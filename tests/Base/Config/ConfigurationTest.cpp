// The configuration singleton is built once per process, from the folders and variables of
// the process's environment. These tests therefore ask a fresh probe process each time, with
// an environment of their own.
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Core/String.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>

extern char** environ;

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
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (variables.count(name) == 0 && name != "QUORVEX_RESULT_PATH" && name != "XDG_CONFIG_HOME" &&
            name != "KESTRELLE_INSTALL_DIRECTORY" && name != "TMP") {
            environment.push_back(text);
        }
    }
    for (const auto& variable : variables) {
        environment.push_back(variable.first + "=" + variable.second);
    }
    std::vector<char*> envp;
    for (std::string& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    std::string program = probePath();
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), questions.begin(), questions.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t count; spawned == 0 && (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    if (spawned == 0) {
        ::waitpid(child, &status, 0);
    }
    EXPECT_EQ(spawned, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::vector<std::string> answers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        answers.push_back(line);
    }
    EXPECT_EQ(answers.size(), questions.size()) << output;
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
