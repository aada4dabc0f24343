// Exports through the session: the events the host's listener receives on the export thread, the
// messages, cancelling and waiting, and exports that go wrong. The test plug-ins export as
// TestControl tells them; a blocking export waits at its gate until it is cancelled or let go.
#include "Base/Names/UserManager.h"
#include "Base/Threads/ThreadPool.h"
#include "Foundation/Export/ExporterOperationEvent.h"
#include "Foundation/Export/ExporterOperationEventListener.h"
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"

#include "Support/LogCapture.h"
#include "Support/PlugInInstallation.h"
#include "Support/ThreadWaits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Kestrelle::ExporterOperationCompletedEvent;
using Kestrelle::ExporterOperationEvent;
using Kestrelle::ExporterOperationProgressEvent;
using Kestrelle::Session;
using testing::ElementsAre;
using testing::IsEmpty;

// Keeps what reaches it ("Initiated", "Progress 150", "Completed true"), the thread it came on, and
// notes each event in the test journal too, so that its order against the plug-in's calls shows.
class RecordingListener : public Kestrelle::ExporterOperationEventListener {
public:
    explicit RecordingListener(const std::string& name = "listener") : m_name(name) { }

    void handleExporterOperationEvent(const ExporterOperationEvent& event) override
    {
        std::string text;
        switch (event.getType()) {
        case ExporterOperationEvent::Initiated: text = "Initiated"; break;
        case ExporterOperationEvent::Completed:
            text = std::string("Completed ") +
                (dynamic_cast<const ExporterOperationCompletedEvent&>(event).getState() ? "true" : "false");
            break;
        case ExporterOperationEvent::Progress:
            text = "Progress " +
                std::to_string(dynamic_cast<const ExporterOperationProgressEvent&>(event).getPercentage());
            break;
        }
        TestControl::record(m_name + " " + text);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(text);
            m_onPoolThreads = m_onPoolThreads && Base::ThreadPoolThread::getCurrent() != nullptr &&
                std::this_thread::get_id() != m_testThread;
        }
        m_changed.notify_all();
        if (event.getType() == ExporterOperationEvent::Completed) {
            std::this_thread::sleep_for(m_lingerOnCompleted);
        }
        if (m_throwOn == event.getType()) {
            throw Base::Exception(L"The listener broke");
        }
    }

    std::vector<std::string> getEvents() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

    bool onPoolThreadsOnly() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_onPoolThreads;
    }

    bool waitForEvents(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, ThreadWaits::bound, [&] { return m_events.size() >= count; });
    }

    // Set before the export starts.
    int m_throwOn = -1;
    std::chrono::milliseconds m_lingerOnCompleted{0};

private:
    const std::string m_name;
    const std::thread::id m_testThread = std::this_thread::get_id();
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
    bool m_onPoolThreads = true;
};

void* selection()
{
    static int exportSelection = 0;
    return &exportSelection;
}

std::string selectionText()
{
    return std::to_string(reinterpret_cast<uintptr_t>(selection()));
}

class ExportTest : public testing::Test {
protected:
    ExportTest()
    {
        // A session logs a user in when nobody is; that would switch the log files under a LogCapture.
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
        TestControl::clearJournal();
        TestControl::setExportBehaviour(TestControl::ExportBehaviour());
        m_installation.install("Alpha");
        m_installation.install("Duduvarur");
        m_session = getSessionObject(true);
    }

    ~ExportTest() override
    {
        // A failed test must not leave an export waiting.
        TestControl::openGate();
        m_session->waitForExporterTermination(L"");
        m_session->registerListener(nullptr);
        releaseSessionObject();
    }

    static TestControl::ExportBehaviour blocking()
    {
        TestControl::ExportBehaviour behaviour;
        behaviour.block = true;
        return behaviour;
    }

    PlugInInstallation m_installation;
    Session* m_session = nullptr;
    RecordingListener m_listener;
};

TEST_F(ExportTest, TheListenerHearsTheStartTheProgressAndTheResultOnAPoolThread)
{
    struct Case {
        bool result;
        std::vector<int> progress;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {true, {150}, {"Initiated", "Progress 150", "Completed true"}},
        {false, {-5, 0, 40}, {"Initiated", "Progress -5", "Progress 0", "Progress 40", "Completed false"}},
        {true, {}, {"Initiated", "Completed true"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.events));
        RecordingListener listener;
        TestControl::ExportBehaviour behaviour;
        behaviour.result = c.result;
        behaviour.progress = c.progress;
        TestControl::setExportBehaviour(behaviour);
        TestControl::clearJournal();
        m_session->registerListener(&listener);

        ASSERT_TRUE(m_session->initiateExport(L"Duduvarur", L"/exports/today", selection()));
        m_session->waitForExporterTermination(L"Duduvarur");

        EXPECT_EQ(listener.getEvents(), c.events);
        EXPECT_TRUE(listener.onPoolThreadsOnly());
        EXPECT_THAT(TestControl::getJournal(),
                    testing::Contains("Duduvarur runExport /exports/today " + selectionText()));
    }
}

// What the plug-in adds reaches the host in order, after the start's load problems (none here).
TEST_F(ExportTest, MessagesOfThePlugInComeInOrderAndAreClearedAtOnce)
{
    TestControl::ExportBehaviour behaviour;
    behaviour.messages = {L"Bricklet 3 skipped", L"2 files written"};
    TestControl::setExportBehaviour(behaviour);

    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    m_session->waitForExporterTermination(L"Alpha");

    EXPECT_THAT(m_session->getMessages(), ElementsAre(L"Bricklet 3 skipped", L"2 files written"));
    m_session->clearMessages();
    EXPECT_THAT(m_session->getMessages(), IsEmpty());
}

// Names are exact; a name of no exporter starts nothing and leaves the finished export in place, so
// that a cancel still reaches its plug-in.
TEST_F(ExportTest, AnUnknownNameStartsNothingAndKeepsTheFinishedExport)
{
    m_session->registerListener(&m_listener);
    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    m_session->waitForExporterTermination(L"Alpha");
    ASSERT_TRUE(m_listener.waitForEvents(2));
    TestControl::clearJournal();

    for (const wchar_t* name : {L"alpha", L"Nobody", L""}) {
        EXPECT_FALSE(m_session->initiateExport(name, L"/exports", nullptr));
    }
    m_session->cancelExport(L"Nobody");

    EXPECT_THAT(TestControl::getJournal(), ElementsAre("Alpha cancel"));
    EXPECT_THAT(m_listener.getEvents(), ElementsAre("Initiated", "Completed true"));
}

// The listener in place when an export starts is the one it tells; a later one gets the next export.
TEST_F(ExportTest, AListenerRegisteredDuringAnExportHearsOnlyTheNextOne)
{
    RecordingListener later("later");
    m_session->registerListener(&m_listener);
    TestControl::setExportBehaviour(blocking());
    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());
    m_session->registerListener(&later);
    TestControl::openGate();
    m_session->waitForExporterTermination(L"Alpha");

    EXPECT_THAT(m_listener.getEvents(), ElementsAre("Initiated", "Completed true"));
    EXPECT_THAT(later.getEvents(), IsEmpty());

    TestControl::setExportBehaviour(TestControl::ExportBehaviour());
    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    m_session->waitForExporterTermination(L"Alpha");
    EXPECT_THAT(later.getEvents(), ElementsAre("Initiated", "Completed true"));
    EXPECT_THAT(m_listener.getEvents(), ElementsAre("Initiated", "Completed true"));
}

// Before any export there is nothing to wait for, cancel or report progress to.
TEST_F(ExportTest, WithoutAnExportWaitingCancellingAndProgressDoNothing)
{
    m_session->registerListener(&m_listener);
    TestControl::clearJournal();

    m_session->waitForExporterTermination(L"Alpha");
    m_session->cancelExport(L"Alpha");
    m_session->showWorkInProgress(50);

    EXPECT_THAT(m_listener.getEvents(), IsEmpty());
    EXPECT_THAT(TestControl::getJournal(), IsEmpty());
}

// A cancel under any name stops the running export and returns only once its end was announced.
TEST_F(ExportTest, CancelStopsTheRunningExportAndReturnsAfterItsEnd)
{
    m_session->registerListener(&m_listener);
    TestControl::setExportBehaviour(blocking());
    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());

    m_session->cancelExport(L"any name");

    EXPECT_THAT(m_listener.getEvents(), ElementsAre("Initiated", "Completed true"));
    const auto journal = TestControl::getJournal();
    const auto cancel = std::find(journal.begin(), journal.end(), "Alpha cancel");
    const auto completed = std::find(journal.begin(), journal.end(), "listener Completed true");
    EXPECT_TRUE(cancel < completed && completed != journal.end()) << testing::PrintToString(journal);
}

// A wait blocks until the export has announced its end, however late that comes.
TEST_F(ExportTest, AWaitReturnsOnlyAfterTheEndWasAnnounced)
{
    m_session->registerListener(&m_listener);
    TestControl::setExportBehaviour(blocking());
    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());
    std::atomic<pid_t> waiter{0};
    std::thread opener([&] {
        // Lets the export go only once the test thread sleeps in its wait.
        ThreadWaits::waitUntilWaitingInFutex(waiter);
        TestControl::openGate();
    });

    waiter = ThreadWaits::currentThreadId();
    m_session->waitForExporterTermination(L"Alpha");
    const auto events = m_listener.getEvents();
    opener.join();

    EXPECT_THAT(events, ElementsAre("Initiated", "Completed true"));
    EXPECT_THAT(TestControl::getJournal(), testing::Not(testing::Contains("Alpha gate never opened")));
}

// While an export runs no other starts; the running one goes on undisturbed.
TEST_F(ExportTest, AStartWhileAnExportRunsIsRefusedAndLeavesItRunning)
{
    m_session->registerListener(&m_listener);
    TestControl::setExportBehaviour(blocking());
    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/first", nullptr));
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());

    EXPECT_FALSE(m_session->initiateExport(L"Duduvarur", L"/second", nullptr));
    EXPECT_FALSE(m_session->initiateExport(L"Alpha", L"/second", nullptr));

    m_session->showWorkInProgress(70);
    TestControl::openGate();
    m_session->waitForExporterTermination(L"Alpha");
    EXPECT_THAT(m_listener.getEvents(), ElementsAre("Initiated", "Progress 70", "Completed true"));
    EXPECT_THAT(TestControl::getJournal(), testing::Not(testing::Contains(testing::HasSubstr("/second"))));
}

// An export that throws still ends as a failed one: announced once, logged, its listener detached,
// and nobody left waiting. Progress after the end reaches nobody.
TEST_F(ExportTest, AnExportThatThrowsEndsAsAFailedOne)
{
    LogCapture capture;
    m_session->registerListener(&m_listener);
    TestControl::ExportBehaviour behaviour;
    behaviour.throwInRun = true;
    TestControl::setExportBehaviour(behaviour);

    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    m_session->waitForExporterTermination(L"Alpha");
    m_session->showWorkInProgress(99);

    EXPECT_THAT(m_listener.getEvents(), ElementsAre("Initiated", "Completed false"));
    EXPECT_THAT(capture.getErrlogMessages(Base::Error),
                testing::Contains(testing::HasSubstr("the export of the plug-in has failed: The export broke")));

    // The next export starts as usual.
    TestControl::setExportBehaviour(TestControl::ExportBehaviour());
    EXPECT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    m_session->waitForExporterTermination(L"Alpha");
    EXPECT_THAT(m_listener.getEvents(), ElementsAre("Initiated", "Completed false", "Initiated", "Completed true"));
}

// A listener that starts the next export as soon as it hears of the end (on another thread, while
// the ended export's thread still returns from announcing it) is not refused.
TEST_F(ExportTest, TheNextExportStartsAsSoonAsTheEndIsAnnounced)
{
    m_listener.m_lingerOnCompleted = std::chrono::milliseconds(300);
    m_session->registerListener(&m_listener);
    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    ASSERT_TRUE(m_listener.waitForEvents(2));
    EXPECT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    m_session->waitForExporterTermination(L"Alpha");
    ASSERT_TRUE(m_listener.waitForEvents(4));
    EXPECT_THAT(m_listener.getEvents(), ElementsAre("Initiated", "Completed true", "Initiated", "Completed true"));
}

// A listener that throws is logged; the export still ends with its result announced.
TEST_F(ExportTest, AListenerThatThrowsDoesNotStopTheExport)
{
    struct Case {
        int throwOn;
        std::vector<std::string> events;
    };
    const Case cases[] = {{ExporterOperationEvent::Initiated, {"Initiated", "Completed true"}},
                          {ExporterOperationEvent::Completed, {"Initiated", "Completed true"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throwOn);
        LogCapture capture;
        RecordingListener listener;
        listener.m_throwOn = c.throwOn;
        m_session->registerListener(&listener);

        ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
        m_session->waitForExporterTermination(L"Alpha");

        EXPECT_EQ(listener.getEvents(), c.events);
        EXPECT_THAT(capture.getErrlogMessages(Base::Error),
                    testing::Contains(testing::HasSubstr("The listener broke")));
    }
}

// The last release while an export runs cancels it and waits for its end before the plug-ins go.
TEST_F(ExportTest, TheLastReleaseDuringAnExportEndsItBeforeUnloading)
{
    m_session->registerListener(&m_listener);
    TestControl::setExportBehaviour(blocking());
    ASSERT_TRUE(m_session->initiateExport(L"Alpha", L"/exports", nullptr));
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());
    TestControl::clearJournal();

    releaseSessionObject();
    m_session = getSessionObject(true);

    const auto journal = TestControl::getJournal();
    const std::vector<std::string> ending(journal.begin(), journal.begin() + std::min<size_t>(journal.size(), 4));
    EXPECT_THAT(ending,
                ElementsAre("Alpha cancel", "Alpha runExport returns", "listener Completed true", "Alpha finalize"));
}

// Without a pool thread the export does not start, and nothing waits for it. In a child, since the
// pool stays down for the rest of the process.
TEST(ExportDeathTest, WithoutAPoolThreadNoExportStartsAndNothingWaits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
                Base::UserManager::getInstance().login(L"tester", L"");
            }
            PlugInInstallation installation;
            installation.install("Alpha");
            Session* session = getSessionObject(true);
            RecordingListener listener;
            session->registerListener(&listener);
            Base::ThreadPool::getInstance().shutdown();

            const bool started = session->initiateExport(L"Alpha", L"/exports", nullptr);
            session->waitForExporterTermination(L"Alpha");
            session->cancelExport(L"Alpha");
            session->registerListener(nullptr);
            releaseSessionObject();
            std::fprintf(stderr, "started %d, events %zu\n", started ? 1 : 0, listener.getEvents().size());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "started 0, events 0");
}

}  // namespace
