// The load queue against the real store and folders of the sample-data tool: folders before file
// lists, one load after another, the warnings of folders that cannot be loaded.
#include "ApplicationFixture.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Support/WithoutPermissionOverride.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;

// The entries of one kind; a state repeated at once counts once (the store may announce "Loading"
// more than once per load).
std::vector<std::string> entriesStarting(const std::vector<std::string>& journal, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& entry : journal) {
        if (entry.rfind(prefix, 0) == 0 && (prefix != "state" || found.empty() || found.back() != entry)) {
            found.push_back(entry);
        }
    }
    return found;
}

// Holds the store's loading threads at their first change of the result sets until opened, so that
// entries queued meanwhile wait for their turn however fast the machine loads the first folder.
class LoadHold : public Store::ExpResultsListener {
public:
    LoadHold() { results().addListener(*this); }
    ~LoadHold() override
    {
        open();
        results().removeListener(*this);
    }

    void expResultsChanged(const Store::ExpResultsEvent&) override
    {
        if (std::this_thread::get_id() == m_owner) {
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
    }

    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    static Store::ExpResultManager& results() { return Store::LoadManager::getInstance().getExperimentResults(); }

    const std::thread::id m_owner = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

TEST_F(ApplicationTest, EntriesLoadOneAfterAnotherFoldersFirst)
{
    const std::string first = writeSampleFolder("first", 2);
    const std::string second = writeSampleFolder("second");
    const std::string files = writeSampleFolder("files", 3);
    const std::string list =
        files + "/Sample-Chain1_0001.zelb;" + files + "/Sample-Chain2_0001.zelb;" + files + "/Sample-Chain3_0001.zelb";
    Main::Application& application = makeApplication();
    forgetConnectionStates();

    // The first folder starts at once; the file list and the second folder wait for it, and the
    // folder goes before the list queued ahead of it.
    LoadHold hold;
    EXPECT_TRUE(application.queueFolder(QString::fromStdString(first)));
    EXPECT_TRUE(application.queueFiles({QString::fromStdString(files + "/Sample-Chain1_0001.zelb"),
                                        QString::fromStdString(files + "/Sample-Chain2_0001.zelb"),
                                        QString::fromStdString(files + "/Sample-Chain3_0001.zelb")}));
    EXPECT_TRUE(application.queueFolder(QString::fromStdString(second)));
    hold.open();
    ASSERT_TRUE(serveUntilIdle());

    EXPECT_THAT(entriesStarting(journal(), "status"),
                ElementsAre("status Loading folder '" + first + "' 2000", "status Loading folder '" + second + "' 2000",
                            "status Loading file '" + list + "' 2000"));
    // Each load has ended before the next starts: a load started over a running one would end "Aborted" (7).
    const std::vector<std::string> states = entriesStarting(journal(), "state");
    EXPECT_THAT(states,
                ElementsAreArray({"state 4", "state 6", "state 2", "state 4", "state 6", "state 2", "state 4",
                                  "state 6", "state 2"}));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ApplicationTest, FoldersThatCannotBeLoadedAreExplainedAndNothingIsQueued)
{
    m_log.setLevel(Base::Errlog, Main::getPackageName(), Base::Warning);
    const std::string empty = m_data.file("a&b empty");
    std::filesystem::create_directories(empty);
    const std::string missing = m_data.file("a&b <gone>");
    // Result files, but a path that a file list would take apart.
    const std::string separated = writeSampleFolder("a;b");
    struct Case {
        std::string folder;
        bool result;
        std::string text;
    };
    const Case cases[] = {
        {empty, true, "The directory " + empty + " does not contain QUORVEX result files."},
        // Rich text: the folder's name shows as written.
        {missing, false,
         "Cannot read from " + m_data.file("a&amp;b &lt;gone&gt;") +
             "<p>No such file or directory: " + m_data.file("a&amp;b &lt;gone&gt;") + "."},
        {separated, false,
         "Cannot load " + separated + "<p>Its path holds a ';', which separates the paths of a file list."},
    };
    Main::Application& application = makeApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        m_boxes.clear();
        EXPECT_EQ(application.queueFolder(QString::fromStdString(c.folder)), c.result);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].kind, Main::MessageBoxKind::Warning);
        EXPECT_EQ(m_boxes[0].title, "Load Folder Contents");
        EXPECT_EQ(m_boxes[0].text, c.text);
        EXPECT_THAT(m_log.getErrlogMessages(Base::Warning), Contains("Application: " + c.text));
        EXPECT_TRUE(application.isIdle());
    }
    EXPECT_FALSE(application.queueFolder(QString()));
    EXPECT_FALSE(application.queueFolders({}));
    EXPECT_FALSE(application.queueFileList(QString()));
    EXPECT_TRUE(entriesStarting(journal(), "status").empty());
}

TEST_F(ApplicationTest, FilesWhosePathHoldsTheListSeparatorAreExplainedAndTheOthersLoad)
{
    const std::string separated = writeSampleFolder("x;y") + "/Sample-Chain1_0001.zelb";
    const std::string plain = writeSampleFolder("plain") + "/Sample-Chain1_0001.zelb";
    Main::Application& application = makeApplication();
    forgetConnectionStates();
    EXPECT_TRUE(application.queueFiles({QString::fromStdString(separated), QString::fromStdString(plain)}));
    ASSERT_TRUE(serveUntilIdle());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].title, "Load Files");
    EXPECT_EQ(m_boxes[0].text,
              "Cannot load " + separated + "<p>Its path holds a ';', which separates the paths of a file list.");
    EXPECT_THAT(entriesStarting(journal(), "status"), ElementsAre("status Loading file '" + plain + "' 2000"));
    m_boxes.clear();
    EXPECT_FALSE(application.queueFiles({QString::fromStdString(separated)}));
    EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(ApplicationTest, AnUnreadableFolderIsExplained)
{
    const std::string locked = m_data.file("locked");
    std::filesystem::create_directories(locked);
    ::chmod(locked.c_str(), 0);
    Main::Application& application = makeApplication();
    {
        // The folder is listed on this thread, which then meets its mode also when run as root.
        const WithoutPermissionOverride asAnyUser;
        EXPECT_FALSE(application.queueFolder(QString::fromStdString(locked)));
    }
    ::chmod(locked.c_str(), 0700);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Cannot read from " + locked + "<p>Access denied.");
}

TEST_F(ApplicationTest, AFolderDeletedBeforeItsTurnIsExplainedAndTheNextEntryStillLoads)
{
    const std::string first = writeSampleFolder("first");
    const std::string deleted = writeSampleFolder("deleted");
    const std::string last = writeSampleFolder("last");
    Main::Application& application = makeApplication();
    forgetConnectionStates();
    LoadHold hold;
    ASSERT_TRUE(application.queueFolder(QString::fromStdString(first)));
    ASSERT_TRUE(application.queueFolder(QString::fromStdString(deleted)));
    ASSERT_TRUE(application.queueFolder(QString::fromStdString(last)));
    std::filesystem::remove_all(deleted);
    hold.open();
    ASSERT_TRUE(serveUntilIdle());

    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Cannot read from " + deleted + "<p>No such file or directory: " + deleted + ".");
    EXPECT_THAT(entriesStarting(journal(), "status"),
                ElementsAre("status Loading folder '" + first + "' 2000",
                            "status Loading folder '" + deleted + "' 2000",
                            "status Loading folder '" + last + "' 2000"));
    EXPECT_THAT(entriesStarting(journal(), "state"),
                ElementsAre("state 4", "state 6", "state 2", "state 4", "state 6", "state 2"));
}

TEST_F(ApplicationTest, CancelLoadReturnsAtOnceWhenNothingLoadsAndTheQueueGoesOn)
{
    const std::string first = writeSampleFolder("first", 3);
    const std::string next = writeSampleFolder("next");
    Main::Application& application = makeApplication();
    forgetConnectionStates();
    application.cancelLoad();
    EXPECT_TRUE(journal().empty());
    // Held, the first folder is still loading when the cancel comes, however fast the machine is:
    // unheld, a fast load could end first and the cancel would meet the next folder's. The cancel's
    // wait lets the held threads go, as the event bridge serves them in the program.
    LoadHold hold;
    ASSERT_TRUE(application.queueFolder(QString::fromStdString(first)));
    ASSERT_TRUE(application.queueFolder(QString::fromStdString(next)));
    application.setCancelWaitService([&hold] { hold.open(); });
    application.cancelLoad();
    hold.open();
    ASSERT_TRUE(serveUntilIdle());
    EXPECT_THAT(entriesStarting(journal(), "status"),
                ElementsAre("status Loading folder '" + first + "' 2000", "status Loading folder '" + next + "' 2000"));
    EXPECT_THAT(entriesStarting(journal(), "state"),
                ElementsAre("state 4", "state 7", "state 2", "state 4", "state 6", "state 2"));
}

}  // namespace
