// The bridge between the result store's events and the GUI thread: events from the store's threads
// reach the GUI listeners in order on the GUI thread, announcements of removal hold the store thread
// until every listener has handled them, and neither the application's cancelLoad nor the departure of
// the last listener can leave a store thread waiting for ever.
#include "Main/Bridge/ExpResultsListener.h"

#include "Main/Application/Application.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestApplication.h"
#include "Support/ThreadWaits.h"

#include <QCoreApplication>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing::ElementsAre;
using Event = Store::ExpResultsEvent;

Store::ExpResultManager& manager()
{
    return Store::LoadManager::getInstance().getExperimentResults();
}

std::string name(const Base::String& text)
{
    return text.getString(false);
}

// Notes every handler call as "<listener> <handler> <subject>" on the GUI thread.
class Recorder : public Main::ExpResultsListenerImpl {
public:
    Recorder(std::string id, std::vector<std::string>& journal) : m_id(std::move(id)), m_journal(journal) { }

    // Runs before the handler of every event.
    std::function<void(const Event&)> before;

    void expResultsChanged(const Event& event) override
    {
        m_onGuiThread = m_onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (before) {
            before(event);
        }
        Main::ExpResultsListenerImpl::expResultsChanged(event);
    }

    void onExpResultAdded(const Store::ExpResult& set) override { note("added " + name(set.getFileName())); }
    void onExpResultStatusChanged(const Store::ExpResult& set) override { note("status " + name(set.getFileName())); }
    void onExpResultBeginRemove(const Store::ExpResult& set) override
    {
        note("beginRemove " + name(set.getFileName()));
    }
    void onExpResultRemoved(Base::String fileSpec) override { note("removed " + name(fileSpec)); }
    void onExpResultsBeginClear() override { note("beginClear"); }
    void onExpResultsCleared() override { note("cleared"); }
    void onExpResultBrickletAdded(const Store::BrickletDescriptor&) override { note("brickletAdded"); }
    void onExpResultBrickletBeginRemove(const Store::BrickletDescriptor&) override { note("brickletBeginRemove"); }
    void onExpResultBrickletRemoved(Base::String fileSpec, const Store::ExpResult& set) override
    {
        note("brickletRemoved " + name(fileSpec) + " " + name(set.getFileName()));
    }
    void onExpResultBrickletsBeginClear(const Store::ExpResult& set) override
    {
        note("brickletsBeginClear " + name(set.getFileName()));
    }
    void onExpResultBrickletsCleared(const Store::ExpResult& set) override
    {
        note("brickletsCleared " + name(set.getFileName()));
    }
    void onFilterOptionsChanged() override { note("options"); }

    bool allOnGuiThread() const { return m_onGuiThread; }

private:
    void note(const std::string& text) { m_journal.push_back(m_id + " " + text); }

    std::string m_id;
    std::vector<std::string>& m_journal;
    bool m_onGuiThread = true;
};

// A thread that notifies the result-set manager as a loader thread of the store does.
class StoreThread {
public:
    explicit StoreThread(std::vector<Event> events)
        : m_thread([this, events = std::move(events)] {
              for (const Event& event : events) {
                  manager().expResultsChanged(event);
                  ++m_returned;
              }
          })
    {
    }
    ~StoreThread() { join(); }

    void join()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    int returned() const { return m_returned.load(); }

private:
    std::atomic<int> m_returned{0};
    std::thread m_thread;
};

class BridgeTest : public testing::Test {
protected:
    BridgeTest() : m_setA(L"/data/A_0001.zelb"), m_setB(L"/data/B_0001.zelb") { }

    ~BridgeTest() override { QCoreApplication::processEvents(); }

    Store::ExpResult m_setA;
    Store::ExpResult m_setB;
    std::vector<std::string> m_journal;
};

TEST_F(BridgeTest, EveryHintCallsItsHandlerWithWhatItCarries)
{
    struct Case {
        Event event;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {Event(Event::ExpResultAdded, &m_setA), {"r added A_0001.zelb"}},
        {Event(Event::ExpResultStatusChanged, &m_setA), {"r status A_0001.zelb"}},
        {Event(Event::ExpResultBeginRemove, &m_setA), {"r beginRemove A_0001.zelb"}},
        {Event(Event::ExpResultRemoved, Base::String(L"/data/A_0001.zelb")), {"r removed /data/A_0001.zelb"}},
        {Event(Event::ExpResultsBeginClear), {"r beginClear"}},
        {Event(Event::ExpResultsCleared), {"r cleared"}},
        {Event(Event::ExpResultBrickletRemoved, Base::String(L"/data/A--1.Z_zelb"), &m_setA),
         {"r brickletRemoved /data/A--1.Z_zelb A_0001.zelb"}},
        {Event(Event::ExpResultBrickletsBeginClear, &m_setB), {"r brickletsBeginClear B_0001.zelb"}},
        {Event(Event::ExpResultBrickletsCleared, &m_setB), {"r brickletsCleared B_0001.zelb"}},
        {Event(Event::FilterOptionsChanged), {"r options"}},
        // Without the bricklet the hints of bricklets have nothing to hand on; unknown hints call nothing.
        {Event(Event::ExpResultBrickletAdded, static_cast<const Store::BrickletDescriptor*>(nullptr)), {}},
        {Event(Event::ExpResultBrickletBeginRemove, static_cast<const Store::BrickletDescriptor*>(nullptr)), {}},
        {Event(static_cast<Event::enHint>(12)), {}},
        {Event(static_cast<Event::enHint>(-1)), {}},
    };
    Recorder recorder("r", m_journal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.getHint());
        m_journal.clear();
        recorder.expResultsChanged(c.event);
        EXPECT_EQ(m_journal, c.expected);
    }
}

TEST_F(BridgeTest, TheFirstListenerRegistersTheBridgeAndTheLastOneTakesItAway)
{
    EXPECT_EQ(Main::ExpResultsListenerPrivate::getInstance(), nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_journal.clear();
        {
            Recorder a("A", m_journal);
            ASSERT_NE(Main::ExpResultsListenerPrivate::getInstance(), nullptr);
            {
                Recorder b("B", m_journal);
                EXPECT_EQ(Main::ExpResultsListenerPrivate::getInstance()->getListenerCount(), 2);
                manager().expResultsChanged(Event(Event::FilterOptionsChanged));
            }
            EXPECT_EQ(Main::ExpResultsListenerPrivate::getInstance()->getListenerCount(), 1);
            StoreThread store({Event(Event::ExpResultAdded, &m_setA)});
            store.join();
            EXPECT_TRUE(TestApplication::serveUntil([this] { return m_journal.size() == 3; }));
        }
        EXPECT_EQ(Main::ExpResultsListenerPrivate::getInstance(), nullptr);
        // No bridge listens now: the event goes nowhere.
        manager().expResultsChanged(Event(Event::FilterOptionsChanged));
        QCoreApplication::processEvents();
        EXPECT_THAT(m_journal, ElementsAre("A options", "B options", "A added A_0001.zelb"));
    }
}

// A bricklet of a sample folder loaded by the store (before any listener exists), for the events of
// single bricklets.
const Store::BrickletDescriptor* loadedBricklet(TemporaryFolder& data)
{
    const std::string folder = data.file("bricklets");
    const ProgramRun run = runProgram(
        SAMPLEDATA_PROGRAM, {"--chains", "1", "--kinds", "curves", "--bricklets", "1", folder}, ProgramOptions());
    EXPECT_EQ(run.exitCode, 0);
    Store::LoadManager& loads = Store::LoadManager::getInstance();
    loads.startLoadDirectory(Base::String(folder, false), false);
    EXPECT_TRUE(ThreadWaits::waitUntil([&loads] { return !loads.isLoading(); }));
    Store::BrickletDescriptor* bricklet = nullptr;
    void* context = nullptr;
    manager().findFirstBricklet(&context, nullptr, &bricklet);
    manager().findCloseBricklet(&context);
    return bricklet;
}

TEST_F(BridgeTest, AStoreThreadWaitsForEveryListenerOnlyForTheAnnouncementsOfRemoval)
{
    TemporaryFolder data;
    const Store::BrickletDescriptor* bricklet = loadedBricklet(data);
    ASSERT_NE(bricklet, nullptr);
    Recorder a("A", m_journal);
    Recorder b("B", m_journal);
    struct Case {
        Event event;
        bool blocking;
    };
    const Case cases[] = {
        {Event(Event::ExpResultAdded, &m_setA), false},
        {Event(Event::ExpResultStatusChanged, &m_setA), false},
        {Event(Event::ExpResultRemoved, Base::String(L"/data/A_0001.zelb")), false},
        {Event(Event::ExpResultsCleared), false},
        {Event(Event::FilterOptionsChanged), false},
        {Event(Event::ExpResultBrickletAdded, bricklet), false},
        {Event(Event::ExpResultBrickletBeginRemove, bricklet), true},
        {Event(Event::ExpResultBeginRemove, &m_setA), true},
        {Event(Event::ExpResultsBeginClear), true},
        {Event(Event::ExpResultBrickletsBeginClear, &m_setB), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.getHint());
        m_journal.clear();
        std::vector<int> returnedBeforeHandlers;
        a.before = [&](const Event&) { returnedBeforeHandlers.push_back(-1); };
        StoreThread* running = nullptr;
        b.before = [&](const Event&) { returnedBeforeHandlers.push_back(running->returned()); };
        StoreThread store({c.event});
        running = &store;
        if (c.blocking) {
            // Nothing is served meanwhile: the store thread has to wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(store.returned(), 0);
            EXPECT_TRUE(TestApplication::serveUntil([&] { return store.returned() == 1; }));
            // B, the last listener, ran before the store thread went on.
            EXPECT_THAT(returnedBeforeHandlers, ElementsAre(-1, 0));
        } else {
            EXPECT_TRUE(ThreadWaits::waitUntil([&] { return store.returned() == 1; }));
            EXPECT_TRUE(m_journal.empty());
            EXPECT_TRUE(TestApplication::serveUntil([&] { return m_journal.size() == 2; }));
        }
        EXPECT_EQ(m_journal[0].substr(0, 2), "A ");
        EXPECT_EQ(m_journal[1].substr(0, 2), "B ");
    }
    EXPECT_TRUE(a.allOnGuiThread());
    EXPECT_TRUE(b.allOnGuiThread());
    a.before = nullptr;
    b.before = nullptr;
    manager().clear();
}

// A store thread clearing a loaded set announces each bricklet without waiting for the GUI one by one:
// the bridge holds what the set frees until the GUI has handed the clearing on. The listeners see
// every announcement in order, each naming a descriptor that is still there (AddressSanitizer), and
// the store thread waits once, at the clearing's end.
TEST_F(BridgeTest, AClearingOfASetWaitsForTheGuiOnceAndKeepsEveryAnnouncedBrickletForIt)
{
    TemporaryFolder data;
    const std::string folder = data.file("clearing");
    const ProgramRun run = runProgram(
        SAMPLEDATA_PROGRAM, {"--chains", "1", "--kinds", "curves", "--bricklets", "8", folder}, ProgramOptions());
    ASSERT_EQ(run.exitCode, 0);
    Store::LoadManager& loads = Store::LoadManager::getInstance();
    loads.startLoadDirectory(Base::String(folder, false), false);
    ASSERT_TRUE(ThreadWaits::waitUntil([&loads] { return !loads.isLoading(); }));
    Store::BrickletDescriptor* first = nullptr;
    void* context = nullptr;
    manager().findFirstBricklet(&context, nullptr, &first);
    manager().findCloseBricklet(&context);
    ASSERT_NE(first, nullptr);
    const Base::String key = first->getExpResult()->getFileSpec();
    const std::string fileName = name(first->getExpResult()->getFileName());
    const int count = manager().getBrickletCount(nullptr);
    ASSERT_GE(count, 8);

    Recorder recorder("R", m_journal);
    std::shared_ptr<const Store::ExpResult> cleared;
    bool storeWentOn = false;
    int named = 0;
    recorder.before = [&](const Event& event) {
        if (event.getHint() == Event::ExpResultBrickletsBeginClear) {
            cleared = event.getSharedExpResult();
        } else if (event.getHint() == Event::ExpResultBrickletBeginRemove) {
            // The descriptor is still there, though the store may have gone on past it.
            const Store::BrickletDescriptor* bricklet = event.getBrickletDescriptor();
            named += bricklet != nullptr &&
                name(event.getFileSpec()).find(name(bricklet->getFileName())) != std::string::npos;
            if (named == 1 && cleared) {
                // The first announcement is in hand: the store thread empties the set meanwhile.
                storeWentOn = ThreadWaits::waitUntil([&] { return cleared->getBrickletCount(nullptr) == 0; });
            }
        }
    };
    std::atomic<bool> done{false};
    std::thread remover([&] {
        manager().removeExperimentResult(key);
        done = true;
    });
    EXPECT_TRUE(TestApplication::serveUntil([&] { return done.load(); }));
    remover.join();
    TestApplication::serveUntil([&] { return m_journal.size() >= static_cast<size_t>(2 * count + 4); });
    recorder.before = nullptr;
    EXPECT_TRUE(storeWentOn);
    EXPECT_EQ(named, count);

    // beginRemove, brickletsBeginClear, then a removal announced and done per bricklet, brickletsCleared.
    ASSERT_GE(m_journal.size(), static_cast<size_t>(2 * count + 3));
    EXPECT_EQ(m_journal[0], "R beginRemove " + fileName);
    EXPECT_EQ(m_journal[1], "R brickletsBeginClear " + fileName);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(m_journal[2 + 2 * i], "R brickletBeginRemove");
        EXPECT_THAT(m_journal[3 + 2 * i], testing::StartsWith("R brickletRemoved "));
    }
    EXPECT_EQ(m_journal[2 + 2 * count], "R brickletsCleared " + fileName);
    EXPECT_THAT(m_journal, testing::Contains(testing::StartsWith("R removed ")));
    EXPECT_EQ(manager().getBrickletCount(nullptr), 0);
}

TEST_F(BridgeTest, AnEventOfTheGuiThreadIsHandledAtOnceAfterTheQueuedOnes)
{
    Recorder a("A", m_journal);
    Recorder b("B", m_journal);
    StoreThread store({Event(Event::ExpResultAdded, &m_setA), Event(Event::ExpResultStatusChanged, &m_setA),
                       Event(Event::ExpResultAdded, &m_setB)});
    store.join();
    // The GUI thread removes a set while the store's events still wait in the queue: they come first,
    // and the removal is handled before the notification returns, without waiting.
    manager().expResultsChanged(Event(Event::ExpResultBeginRemove, &m_setA));
    EXPECT_THAT(m_journal,
                ElementsAre("A added A_0001.zelb", "B added A_0001.zelb", "A status A_0001.zelb",
                            "B status A_0001.zelb", "A added B_0001.zelb", "B added B_0001.zelb",
                            "A beginRemove A_0001.zelb", "B beginRemove A_0001.zelb"));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_journal.size(), 8u);
}

TEST_F(BridgeTest, ManyEventsArriveInOrderWhileTheEventLoopKeepsRunning)
{
    Recorder a("A", m_journal);
    const int count = 20000;
    std::vector<Event> events;
    for (int i = 0; i < count; ++i) {
        events.emplace_back(i % 2 == 0 ? Event::ExpResultAdded : Event::ExpResultStatusChanged, &m_setA);
    }
    events.emplace_back(Event::ExpResultBeginRemove, &m_setB);
    StoreThread store(events);
    EXPECT_TRUE(TestApplication::serveUntil([&] { return store.returned() == count + 1; }));
    ASSERT_EQ(m_journal.size(), static_cast<size_t>(count + 1));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(m_journal[static_cast<size_t>(i)], i % 2 == 0 ? "A added A_0001.zelb" : "A status A_0001.zelb") << i;
    }
    EXPECT_EQ(m_journal.back(), "A beginRemove B_0001.zelb");
}

// Notes the length of each run of bricklet additions it is handed before its events go through the
// handlers one by one.
class RunRecorder : public Recorder {
public:
    using Recorder::Recorder;

    void expResultBrickletsAdded(const std::vector<Event>& events) override
    {
        runs.push_back(static_cast<int>(events.size()));
        Recorder::expResultBrickletsAdded(events);
    }
    std::vector<int> runs;
};

TEST_F(BridgeTest, ConsecutiveBrickletAdditionsReachEachListenerAsOneRunInOrder)
{
    RunRecorder a("A", m_journal);
    RunRecorder b("B", m_journal);
    std::vector<Event> noted;
    a.before = [&noted](const Event& event) { noted.push_back(event); };
    const Event added(Event::ExpResultBrickletAdded, static_cast<const Store::BrickletDescriptor*>(nullptr));
    const std::vector<Event> events = {Event(Event::ExpResultAdded, &m_setA),
                                       added,
                                       added,
                                       added,
                                       Event(Event::ExpResultStatusChanged, &m_setA),
                                       added,
                                       Event(Event::ExpResultAdded, &m_setB)};
    StoreThread store(events);
    store.join();
    EXPECT_TRUE(TestApplication::serveUntil([&] { return m_journal.size() == 6; }));
    // Each run goes to every listener before the next event; the other events as always.
    EXPECT_THAT(m_journal,
                ElementsAre("A added A_0001.zelb", "B added A_0001.zelb", "A status A_0001.zelb",
                            "B status A_0001.zelb", "A added B_0001.zelb", "B added B_0001.zelb"));
    EXPECT_EQ(a.runs, (std::vector<int>{3, 1}));
    EXPECT_EQ(b.runs, a.runs);
    // By default a run's events pass the listener's event handler one by one, in the store's order.
    ASSERT_EQ(noted.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(noted[i].getHint(), events[i].getHint()) << i;
    }
}

TEST_F(BridgeTest, ALongRunOfAdditionsIsHandedOnInBoundedRunsBeforeWhatFollows)
{
    RunRecorder a("A", m_journal);
    std::vector<Event> events(
        50000, Event(Event::ExpResultBrickletAdded, static_cast<const Store::BrickletDescriptor*>(nullptr)));
    events.emplace_back(Event::ExpResultBeginRemove, &m_setB);
    StoreThread store(events);
    EXPECT_TRUE(TestApplication::serveUntil([&] { return store.returned() == static_cast<int>(events.size()); }));
    EXPECT_THAT(m_journal, ElementsAre("A beginRemove B_0001.zelb"));
    int total = 0;
    for (int run : a.runs) {
        EXPECT_GT(run, 0);
        EXPECT_LE(run, 8192);
        total += run;
    }
    EXPECT_EQ(total, 50000);
}

// A listener attached by a handler of a run hears the rest of the run, as it would have had the
// additions come one by one, and nothing of it twice.
TEST_F(BridgeTest, AListenerAttachedDuringARunHearsTheRestOfIt)
{
    struct Case {
        int attacher;  // 0: A, 1: B
        int atAddition;
        std::vector<int> lateRuns;
    };
    const Case cases[] = {{0, 2, {3}}, {1, 4, {1}}, {0, 5, {}}};
    const Event added(Event::ExpResultBrickletAdded, static_cast<const Store::BrickletDescriptor*>(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attacher * 10 + c.atAddition);
        m_journal.clear();
        RunRecorder a("A", m_journal);
        RunRecorder b("B", m_journal);
        std::unique_ptr<RunRecorder> late;
        int lateAdditions = 0;
        int seen = 0;
        RunRecorder& attacher = c.attacher == 0 ? a : b;
        attacher.before = [&](const Event& event) {
            if (event.getHint() == Event::ExpResultBrickletAdded && ++seen == c.atAddition) {
                late = std::make_unique<RunRecorder>("C", m_journal);
                late->before = [&lateAdditions](const Event& heard) {
                    lateAdditions += heard.getHint() == Event::ExpResultBrickletAdded;
                };
            }
        };
        StoreThread store({added, added, added, added, added, Event(Event::ExpResultStatusChanged, &m_setA)});
        store.join();
        EXPECT_TRUE(TestApplication::serveUntil([&] { return m_journal.size() == 3; }));
        EXPECT_THAT(m_journal, ElementsAre("A status A_0001.zelb", "B status A_0001.zelb", "C status A_0001.zelb"));
        EXPECT_EQ(a.runs, (std::vector<int>{5}));
        EXPECT_EQ(b.runs, a.runs);
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->runs, c.lateRuns);
        EXPECT_EQ(lateAdditions, 5 - c.atAddition);
        attacher.before = nullptr;
    }
}

TEST_F(BridgeTest, TheLastListenerLeavingLetsAWaitingStoreThreadGo)
{
    auto listener = std::make_unique<Recorder>("A", m_journal);
    StoreThread store({Event(Event::ExpResultBeginRemove, &m_setA), Event(Event::ExpResultAdded, &m_setB)});
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(store.returned(), 0);
    listener.reset();
    EXPECT_TRUE(ThreadWaits::waitUntil([&] { return store.returned() == 2; }));
    store.join();
    EXPECT_EQ(Main::ExpResultsListenerPrivate::getInstance(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_journal.empty());

    // A new listener gets a new bridge that works as before.
    Recorder again("B", m_journal);
    StoreThread next({Event(Event::ExpResultBeginRemove, &m_setB)});
    EXPECT_TRUE(TestApplication::serveUntil([&] { return next.returned() == 1; }));
    EXPECT_THAT(m_journal, ElementsAre("B beginRemove B_0001.zelb"));
}

// Leaves from inside its own handler of the announcement of clearing, taking another listener along.
class Leaving : public Main::ExpResultsListenerImpl {
public:
    explicit Leaving(std::unique_ptr<Recorder>& other) : m_other(other) { }

    void onExpResultsBeginClear() override
    {
        m_other.reset();
        delete this;
    }

private:
    std::unique_ptr<Recorder>& m_other;
};

TEST_F(BridgeTest, ListenersMayComeAndGoInsideAHandler)
{
    // A removes B before B's turn (B is skipped) and adds C, which hears from the next event on. On the
    // announcement of clearing, with the store thread waiting, A removes C, and the last listener
    // leaves from inside its own handler, taking A along.
    auto a = std::make_unique<Recorder>("A", m_journal);
    auto b = std::make_unique<Recorder>("B", m_journal);
    new Leaving(a);
    std::unique_ptr<Recorder> c;
    a->before = [&](const Event& event) {
        if (event.getHint() == Event::ExpResultAdded) {
            b.reset();
            c = std::make_unique<Recorder>("C", m_journal);
        } else if (event.getHint() == Event::ExpResultsBeginClear) {
            c.reset();
        }
    };
    StoreThread store({Event(Event::ExpResultAdded, &m_setA), Event(Event::ExpResultStatusChanged, &m_setA),
                       Event(Event::ExpResultsBeginClear), Event(Event::ExpResultsCleared)});
    EXPECT_TRUE(TestApplication::serveUntil([&] { return store.returned() == 4; }));
    store.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(Main::ExpResultsListenerPrivate::getInstance(), nullptr);
    EXPECT_EQ(a, nullptr);
    EXPECT_THAT(m_journal,
                ElementsAre("A added A_0001.zelb", "A status A_0001.zelb", "C status A_0001.zelb", "A beginClear"));
}

// A listener of the store itself, on the collector's thread: it sends an announcement of removal
// through the result-set manager, so that the collector waits for the GUI thread as a removal would.
class AnnouncingListener : public Store::ExpResultsListener {
public:
    void expResultsChanged(const Event& event) override
    {
        if (event.getHint() != Event::ExpResultAdded || m_announced.exchange(true)) {
            return;
        }
        m_waiting = true;
        manager().expResultsChanged(Event(Event::ExpResultsBeginClear));
        m_waiting = false;
    }

    std::atomic<bool> m_announced{false};
    std::atomic<bool> m_waiting{false};
};

TEST_F(BridgeTest, CancelLoadServesTheBridgeWhileTheLoadWaitsForIt)
{
    TemporaryFolder data;
    const std::string folder = data.file("chains");
    const ProgramRun run = runProgram(
        SAMPLEDATA_PROGRAM, {"--chains", "3", "--kinds", "curves", "--bricklets", "2", folder}, ProgramOptions());
    ASSERT_EQ(run.exitCode, 0);

    Recorder recorder("R", m_journal);
    AnnouncingListener announcer;
    manager().addListener(announcer);
    Store::LoadManager::getInstance().startLoadDirectory(Base::String(folder, false), false);
    ASSERT_TRUE(ThreadWaits::waitUntil([&] { return announcer.m_waiting.load(); }));
    // The Cancel button: the GUI thread waits for the load, the load for the GUI thread.
    TestApplication::application().cancelLoad();
    EXPECT_FALSE(announcer.m_waiting.load());
    EXPECT_THAT(m_journal, testing::Contains("R beginClear"));
    manager().removeListener(announcer);
    EXPECT_TRUE(TestApplication::serveUntil([] { return TestApplication::application().getLoadState() == 2; }));
    manager().clear();
}

}  // namespace
