// What the first schema store of a process does, asked of a fresh probe process each time.
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Lines = std::vector<std::string>;

// Keeps a test away from the user's real folders: both XDG variables point below a temporary root
// of the test's own, so the probe finds its cache and its configuration there. ask() hands
// m_variables to a new process, so configure() and changes to the variables have to come before it
// to have an effect.
class SchemaStoreProcessTest : public ::testing::Test {
protected:
    SchemaStoreProcessTest()
    {
        m_variables = {{"XDG_CACHE_HOME", m_root.file("cache with blanks")},
                       {"XDG_CONFIG_HOME", m_root.file("config")}};
    }

    // The probe answers one line per question, so the answers can be compared by position. Both
    // checks are EXPECTs: after a failed run the lines still reach the caller, whose own
    // comparison then shows what was answered.
    Lines ask(const Lines& questions)
    {
        const ProgramRun run = runProgram(siblingProgram("StoreMarkupSchemaProbe"), questions, m_variables);
        EXPECT_TRUE(run.started && run.exitCode == 0);
        EXPECT_EQ(run.lines.size(), questions.size());
        return run.lines;
    }

    std::string defaultFolder() const
    {
        return m_root.file("cache with blanks") + "/Probe Company/SchemaProbe/2.0/Schema/";
    }

    void configure(const std::string& lines)
    {
        writeTextFile(m_root.file("config") + "/Probe Company/SchemaProbe/SchemaProbe.cfg", lines);
    }

    TemporaryFolder m_root;
    std::map<std::string, std::string> m_variables;
};

TEST_F(SchemaStoreProcessTest, OnlyTheFirstStoreOfAProcessWritesAndDocumentsValidateBelowBlanks)
{
    const std::string folder = defaultFolder();
    std::string escaped = folder;
    // Ends because the replacement holds no blank itself. "cache with blanks" and "Probe Company"
    // give at least three rounds.
    for (size_t at; (at = escaped.find(' ')) != std::string::npos;) {
        escaped.replace(at, 1, "%20");
    }
    // The order of the questions matters: the file is removed between two stores of one process,
    // and "no" shows that the second store did not write it again. Its path is answered all the
    // same, with the blanks escaped.
    EXPECT_EQ(
        ask({"store", "remove:VaDU-Parameters.xsd", "store", "exists:VaDU-Parameters.xsd", "exists:VaDU-Window.xsd",
             "path"}),
        (Lines{"folder=" + folder, "ok", "folder=" + folder, "no", "yes", "path=" + escaped + "VaDU-Parameters.xsd"}));
    EXPECT_EQ(ask({"read:" + testDataPath("StoreMarkup/Parameters/WorkedExample.expp")}), (Lines{"calls=6"}));
    // A new process writes everything again.
    EXPECT_EQ(ask({"store", "exists:VaDU-Parameters.xsd"}), (Lines{"folder=" + folder, "yes"}));
}

TEST_F(SchemaStoreProcessTest, AFolderOthersCouldChangeIsRefusedAndTriedAgain)
{
    const std::string folder = defaultFolder();
    std::filesystem::create_directories(m_root.file("elsewhere"));
    // The folder ends in a slash, so the first parent_path() takes off just that slash and the
    // second takes off "Schema". The last level stays free for the symbolic link.
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path().parent_path());
    // The link's own name has to be given without the trailing slash, hence the substr().
    std::filesystem::create_directory_symlink(m_root.file("elsewhere"), folder.substr(0, folder.size() - 1));
    const std::string symlinkRefusal = "exception=Schema folder >" + folder + "< is refused: it is a symbolic link";
    // Two stores in one process: a refused store does not count as the first one, or the second
    // answer would be a folder and not the refusal again.
    EXPECT_EQ(ask({"store", "store"}), (Lines{symlinkRefusal, symlinkRefusal}));
    EXPECT_TRUE(std::filesystem::is_empty(m_root.file("elsewhere")));

    std::filesystem::remove(folder.substr(0, folder.size() - 1));
    // The mode of a new directory depends on the umask, so chmod sets it outright. The "no" below
    // shows that the refusal comes before a schema is written.
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0777);
    EXPECT_EQ(ask({"store", "exists:VaDU-Window.xsd"}),
              (Lines{"exception=Schema folder >" + folder + "< is refused: it is writable by another user", "no"}));

    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(ask({"store", "exists:VaDU-Window.xsd"}), (Lines{"folder=" + folder, "yes"}));
}

TEST_F(SchemaStoreProcessTest, TheFolderAndTheFileNamesComeFromTheConfiguration)
{
    // The folder is configured without a trailing slash but reported with one, and %PROBE_SCHEMAS%
    // is replaced from the probe's environment. Just one file is renamed; the group schema keeps
    // its default name.
    configure("SchemaBase.Directory = %PROBE_SCHEMAS%/configured\n"
              "SchemaBase.ExperimentElementParameter = Elements.xsd\n");
    m_variables["PROBE_SCHEMAS"] = m_root.path().string();
    const std::string folder = m_root.file("configured") + "/";
    EXPECT_EQ(ask({"store", "exists:Elements.xsd", "exists:VaDU-Parameters.xsd", "exists:VaDU-ParametersGroup.xsd",
                   "path", "read:" + testDataPath("StoreMarkup/Parameters/WorkedExample.expp")}),
              (Lines{"folder=" + folder, "yes", "no", "yes", "path=" + folder + "Elements.xsd", "calls=6"}));
}

TEST_F(SchemaStoreProcessTest, AnEmptyFolderMeansTheCurrentOne)
{
    configure("SchemaBase.Directory =\n");
    const std::string current = m_root.file("current");
    std::filesystem::create_directory(current);
    ::chmod(current.c_str(), 0700);
    // chdir has to come before the store, since an empty folder is taken relative to the current
    // directory at that time. The folder is reported as empty and the path as the bare file name,
    // and reading still works with both.
    EXPECT_EQ(
        ask({"chdir:" + current, "store", "path", "read:" + testDataPath("StoreMarkup/Parameters/WorkedExample.expp")}),
        (Lines{"ok", "folder=", "path=VaDU-Parameters.xsd", "calls=6"}));
    EXPECT_TRUE(std::filesystem::exists(current + "/VaDU-Calibration.xsd"));
}

}  // namespace
