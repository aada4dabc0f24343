// The load manager with its collector and chain readers: the load states a listener sees, loads of
// folders and file lists, cancels of a load and of one chain, and what clearing and removing do while a
// load runs.
#include "LoadRecording.h"
#include "LoadingFixtures.h"
#include "Support/LoggedTexts.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Store/Kestrelle/Loading/CancelWait.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

namespace {

using namespace LoadingFixtures;
using LoadRecording::Gate;
using LoadRecording::StateRecorder;
using Store::ExpResultsEvent;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

Store::LoadManager& manager()
{
    return Store::LoadManager::getInstance();
}

Store::ExpResultManager& results()
{
    return manager().getExperimentResults();
}

// A gate on result-set events. On the registry it holds the thread that sends an event of any result
// set, and with it every other thread that notifies through the registry; on each result set (attached
// as the set is made, before its reader starts) it holds the readers one by one. When the scope ends,
// every thread goes on, a load that still runs is cancelled, and the gate is detached.
class GateScope : public Store::ExpResultsListener {
public:
    enum Where { OnRegistry, OnEachResultSet };

    GateScope(Gate& gate, Where where, Store::LoadManager& owner = manager())
        : m_gate(gate), m_where(where), m_owner(owner)
    {
        registry().addListener(where == OnRegistry ? static_cast<Store::ExpResultsListener&>(gate) : *this);
    }
    ~GateScope()
    {
        m_gate.open();
        m_owner.cancelLoad();
        if (m_where == OnRegistry) {
            registry().removeListener(m_gate);
            return;
        }
        registry().removeListener(*this);
        void* context = nullptr;
        Store::ExpResult* result = nullptr;
        for (bool found = registry().findFirstExpResult(&context, nullptr, &result); found;
             found = registry().findNextExpResult(context, &result)) {
            result->removeListener(m_gate);
        }
        registry().findCloseExpResult(&context);
    }

    GateScope(const GateScope&) = delete;
    GateScope& operator=(const GateScope&) = delete;

    void expResultsChanged(const ExpResultsEvent& event) override
    {
        if (event.getHint() == ExpResultsEvent::ExpResultAdded) {
            registry().getExperimentResult(event.getFileSpec())->addListener(m_gate);
        }
    }

private:
    Store::ExpResultManager& registry() { return m_owner.getExperimentResults(); }

    Gate& m_gate;
    const Where m_where;
    Store::LoadManager& m_owner;
};

class LoadManagerTest : public ::testing::Test {
protected:
    void SetUp() override { manager().addListener(m_states); }
    void TearDown() override
    {
        manager().clearData();
        manager().removeListener(m_states);
    }

    std::string chainKey(const std::string& folder, int chain) const
    {
        return folder + "/Sample-Chain" + std::to_string(chain) + "_0001.zelb";
    }
    Store::ExpResult* resultOf(const std::string& key) const
    {
        return results().getExperimentResult(Base::String(key, false));
    }
    int statusOf(const std::string& key) const
    {
        const Store::ExpResult* result = resultOf(key);
        return result != nullptr ? result->getReadStatus() : -100;
    }
    void loadAndWait(const std::string& list, bool accumulative = false)
    {
        m_states.clear();
        manager().startLoadFiles(Base::String(list, false), accumulative);
        m_states.waitForReady();
    }

    TemporaryFolder m_scratch;
    StateRecorder m_states;
};

class OwnLoadManager : public Store::LoadManager {
public:
    explicit OwnLoadManager(Store::LoadStateListener& listener) : LoadManager(listener) { }
};

// A watchdog for waits that a fault would turn into a hang: the test program ends with a failure
// instead of hanging until ctest's time-out.
template <class Future> void expectEndsWithin(Future& future, const char* what)
{
    if (future.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not end within 120 s: the load manager hangs\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
    future.get();
}

TEST_F(LoadManagerTest, StatesOfConstructionAndDestruction)
{
    EXPECT_EQ(&Store::LoadManager::getInstance(), &manager());
    EXPECT_EQ(manager().getLoadState(), Store::LoadState::ls_Ready);
    Store::DSPFBrickletReader* const processReader = Store::BrickletReaderAccessor::getBrickletReader();
    StateRecorder states;
    {
        OwnLoadManager own(states);
        EXPECT_EQ(states.getEvents(), (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(own.getLoadState(), Store::LoadState::ls_Ready);
        // A cancel without a load sends nothing.
        own.cancelLoad();
        EXPECT_EQ(states.getEvents(), (std::vector<std::string>{"1", "2"}));
    }
    EXPECT_EQ(states.getEvents(), (std::vector<std::string>{"1", "2", "3"}));
    Store::BrickletReaderAccessor::setBrickletReader(processReader);
    // The process's instance sent nothing to a listener that came after its construction.
    EXPECT_THAT(m_states.getEvents(), IsEmpty());
}

TEST_F(LoadManagerTest, LoadOfAFolderOfTwoChains)
{
    const Recording recording(m_scratch, "two", {"--chains", "2", "--bricklets", "3", "--kinds", "images"});
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
    manager().startLoadDirectory(Base::String(recording.folder, false), false);
    m_states.waitForReady();
    EXPECT_EQ(m_states.getEvents(), (std::vector<std::string>{"4", "0/0/2", "1/0/2", "2/0/2", "6", "2"}));
    EXPECT_EQ(manager().getLoadState(), Store::LoadState::ls_Ready);
    EXPECT_EQ(statusOf(chainKey(recording.folder, 1)), 3);
    EXPECT_EQ(statusOf(chainKey(recording.folder, 2)), 3);
    EXPECT_THAT(LogTexts::traced(capture),
                Contains("Info: LoadManager: Start load >" + recording.folder + "/*_0001.zelb<"));
}

// A listener that refuses the first progress report (0 of the chains found) is logged, and every chain
// is read all the same: the load does not end "Done" with nothing read.
TEST_F(LoadManagerTest, AListenerThatRefusesTheFirstProgressLeavesNoChainUnread)
{
    class RefusesFirstProgress : public Store::LoadStateListener {
    public:
        void loadStateChanged(const Store::LoadStateEvent&) override { }
        void resultSetCollectorProgess(const Store::LoadStateEvent& event) override
        {
            if (dynamic_cast<const Store::ProgressEvent&>(event).getCurVal() == 0) {
                throw Base::Exception(L"progress refused");
            }
        }
    } refuses;
    const Recording recording(m_scratch, "two", {"--chains", "2", "--bricklets", "3", "--kinds", "images"});
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Error);
    manager().addListener(refuses);
    manager().startLoadDirectory(Base::String(recording.folder, false), false);
    m_states.waitForReady();
    manager().removeListener(refuses);
    const std::vector<std::string> events = m_states.getEvents();
    ASSERT_GE(events.size(), 2U);
    EXPECT_EQ(events[events.size() - 2], "6");
    for (int chain = 1; chain <= 2; ++chain) {
        const Store::ExpResult* result = resultOf(chainKey(recording.folder, chain));
        ASSERT_NE(result, nullptr) << "chain " << chain;
        EXPECT_EQ(result->getReadStatus(), 3) << "chain " << chain;
        EXPECT_EQ(result->getBrickletCount(nullptr), 3) << "chain " << chain;
    }
    bool logged = false;
    for (const std::string& line : LogTexts::errlogged(capture)) {
        logged = logged ||
            (line.find("DSPFResultSetCollector: ") != std::string::npos &&
             line.find("progress refused") != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

// The collector hands its chains over one after another without waiting for each reader to begin:
// the load ends only when every chain, also one whose reader had not begun when the last was handed
// over (the one chain of a folder, or the last of a few), has been read.
TEST_F(LoadManagerTest, EveryChainOfAFolderIsReadBeforeTheLoadEnds)
{
    for (const int chains : {1, 5, 40}) {
        SCOPED_TRACE(std::to_string(chains) + " chains");
        const std::string name = "chains" + std::to_string(chains);
        const Recording recording(m_scratch, name,
                                  {"--chains", std::to_string(chains), "--bricklets", "2", "--kinds", "images"});
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            manager().clearData();
            m_states.clear();
            manager().startLoadDirectory(Base::String(recording.folder, false), false);
            m_states.waitForReady();
            const std::vector<std::string> events = m_states.getEvents();
            ASSERT_GE(events.size(), 3U);
            EXPECT_EQ(events[events.size() - 3], std::to_string(chains) + "/0/" + std::to_string(chains));
            EXPECT_EQ(events[events.size() - 2], "6");
            for (int chain = 1; chain <= chains; ++chain) {
                const Store::ExpResult* result = resultOf(chainKey(recording.folder, chain));
                ASSERT_NE(result, nullptr) << "chain " << chain;
                EXPECT_EQ(result->getReadStatus(), 3) << "chain " << chain;
                EXPECT_EQ(result->getBrickletCount(nullptr), 2) << "chain " << chain;
            }
        }
    }
}

TEST_F(LoadManagerTest, LoadsWithoutAChain)
{
    const std::string empty = m_scratch.file("empty");
    std::filesystem::create_directory(empty);
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Success);
    loadAndWait(empty + "/*_0001.zelb");
    EXPECT_EQ(m_states.getEvents(), (std::vector<std::string>{"4", "6", "2"}));
    const std::string missing = m_scratch.file("missing") + "/";
    loadAndWait(missing + "*_0001.zelb");
    EXPECT_EQ(m_states.getEvents(), (std::vector<std::string>{"4", "6", "2"}));
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Error: DSPFResultSetCollector: Directory >" + missing + "< does not exist."));
}

TEST_F(LoadManagerTest, FileListsOfFirstFilesAndDataFiles)
{
    const Recording recording(m_scratch, "r", {"--chains", "1", "--bricklets", "6", "--kinds", "images,spectra"});
    const std::string key = chainKey(recording.folder, 1);
    const std::string z1 = recording.path("Sample-Chain1--1_1.Z_zelb");
    const std::string z2 = recording.path("Sample-Chain1--1_2.Z_zelb");

    loadAndWait(z1 + ";" + key);
    EXPECT_EQ(results().getExpResultCount(nullptr), 1);
    EXPECT_EQ(statusOf(key), 3);
    EXPECT_EQ(resultOf(key)->getBrickletCount(nullptr), 6);

    loadAndWait(z1 + ";" + z2);
    EXPECT_EQ(m_states.getEvents(), (std::vector<std::string>{"4", "0/0/1", "1/0/1", "6", "2"}));
    EXPECT_EQ(statusOf(key), 4);
    EXPECT_EQ(resultOf(key)->getBrickletFilter(),
              (std::set<Base::String>{L"Sample-Chain1--1_1.Z_zelb", L"Sample-Chain1--1_2.Z_zelb"}));
    EXPECT_EQ(resultOf(key)->getBrickletCount(nullptr), 2);

    loadAndWait(recording.path("Sample-Chain1_0002.zelb"));
    EXPECT_EQ(m_states.getEvents(), (std::vector<std::string>{"4", "6", "2"}));
    EXPECT_EQ(results().getExpResultCount(nullptr), 0);

    // On Linux too the extension's case does not matter.
    std::filesystem::rename(key, recording.path("Sample-Chain1_0001.ZELB"));
    loadAndWait(recording.folder + "/*_0001.zelb");
    EXPECT_EQ(statusOf(recording.path("Sample-Chain1_0001.ZELB")), 3);
}

TEST_F(LoadManagerTest, CancelDuringThreeChains)
{
    const Recording recording(m_scratch, "three", {"--chains", "3", "--bricklets", "40", "--kinds", "images"});
    Gate gate(ExpResultsEvent::ExpResultBrickletAdded);
    GateScope scope(gate, GateScope::OnEachResultSet);
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
    manager().startLoadDirectory(Base::String(recording.folder, false), false);
    gate.waitForHeld(3);
    {
        // While the cancel waits, each reader gets at most a bricklet further now and then.
        const Store::CancelWait::Scope serve([&] { gate.pass(); });
        manager().cancelLoad();
    }
    EXPECT_EQ(m_states.getEvents(), (std::vector<std::string>{"4", "0/0/3", "1/0/3", "2/0/3", "3/0/3", "7", "2"}));
    for (int chain = 1; chain <= 3; ++chain) {
        SCOPED_TRACE(chain);
        EXPECT_EQ(statusOf(chainKey(recording.folder, chain)), Store::ExpResult::rs_Aborted);
        EXPECT_EQ(resultOf(chainKey(recording.folder, chain))->getStatus(),
                  L"Result file chain >Sample-Chain" + std::to_wstring(chain) + L"_0001.zelb< - reading aborted");
    }
    const std::vector<std::string> traces = LogTexts::traced(capture);
    for (int chain = 1; chain <= 3; ++chain) {
        EXPECT_THAT(traces,
                    Contains("Info: DSPFResultSetCollector: Cancel >" + chainKey(recording.folder, chain) + "<"));
    }
    bool aborted = false;
    for (const std::string& trace : traces) {
        aborted = aborted ||
            trace.find("DSPFResultSetCollector: Loading >" + recording.folder + "/*_0001.zelb< aborted, ") !=
                std::string::npos;
    }
    EXPECT_TRUE(aborted);
}

// With every thread of the collector's lane reading, four more chains wait in the lane for the next
// free thread, and the collector makes no further result set until one of them has begun. A cancel then
// stops the waiting chains as well (they begin and stop before their first chunk), and the chains
// after them are never begun.
TEST_F(LoadManagerTest, AFullLaneKeepsFourChainsWaitingAndACancelStopsThem)
{
    const Recording recording(m_scratch, "ten", {"--chains", "10", "--bricklets", "40", "--kinds", "images"});
    Gate gate(ExpResultsEvent::ExpResultBrickletAdded);
    GateScope scope(gate, GateScope::OnEachResultSet);
    manager().startLoadDirectory(Base::String(recording.folder, false), false);
    gate.waitForHeld(4);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (results().getExpResultCount(nullptr) < 8 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(results().getExpResultCount(nullptr), 8) << "four chains read, four wait for a thread";
    {
        const Store::CancelWait::Scope serve([&] { gate.pass(); });
        manager().cancelLoad();
    }
    const std::vector<std::string> events = m_states.getEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "7");
    EXPECT_EQ(events.back(), "2");
    int made = 0;
    for (int chain = 1; chain <= 10; ++chain) {
        SCOPED_TRACE(chain);
        const Store::ExpResult* result = resultOf(chainKey(recording.folder, chain));
        if (result == nullptr) {
            continue;
        }
        ++made;
        EXPECT_EQ(result->getReadStatus(), Store::ExpResult::rs_Aborted);
        EXPECT_LT(result->getBrickletCount(nullptr), 40);
    }
    EXPECT_EQ(made, 8);
}

TEST_F(LoadManagerTest, CancelOfOneChain)
{
    const Recording recording(m_scratch, "three", {"--chains", "3", "--bricklets", "40", "--kinds", "images"});
    Gate gate(ExpResultsEvent::ExpResultBrickletAdded);
    GateScope scope(gate, GateScope::OnEachResultSet);
    manager().startLoadDirectory(Base::String(recording.folder, false), false);
    gate.waitForHeld(3);
    {
        const Store::CancelWait::Scope serve([&] { gate.pass(); });
        manager().cancelLoadFile(Base::String(chainKey(recording.folder, 2), false));
        // A key that names no chain of the load changes nothing.
        manager().cancelLoadFile(Base::String(chainKey(recording.folder, 9), false));
    }
    gate.open();
    m_states.waitForReady();
    EXPECT_EQ(m_states.getEvents().back(), "2");
    EXPECT_EQ(m_states.getEvents()[m_states.getEvents().size() - 2], "6");
    EXPECT_EQ(statusOf(chainKey(recording.folder, 1)), 3);
    EXPECT_EQ(statusOf(chainKey(recording.folder, 2)), 2);
    EXPECT_EQ(statusOf(chainKey(recording.folder, 3)), 3);
}

TEST_F(LoadManagerTest, CancelBeforeAChainsTurnStopsTheLoop)
{
    const Recording recording(m_scratch, "three", {"--chains", "3", "--bricklets", "3", "--kinds", "images"});
    // The collector is held when it has made the second chain's result set.
    Gate gate(ExpResultsEvent::ExpResultAdded, 1);
    GateScope scope(gate, GateScope::OnRegistry);
    manager().startLoadDirectory(Base::String(recording.folder, false), false);
    gate.waitForHeld(1);
    {
        const Store::CancelWait::Scope serve([&] { gate.open(); });
        manager().cancelLoad();
    }
    const std::vector<std::string> events = m_states.getEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "7");
    EXPECT_EQ(events.back(), "2");
    EXPECT_NE(resultOf(chainKey(recording.folder, 1)), nullptr);
    EXPECT_NE(resultOf(chainKey(recording.folder, 2)), nullptr);
    EXPECT_EQ(resultOf(chainKey(recording.folder, 3)), nullptr);
}

TEST_F(LoadManagerTest, StartOrNewPathDuringALoad)
{
    const Recording first(m_scratch, "a", {"--chains", "1", "--bricklets", "20", "--kinds", "images"});
    const Recording second(m_scratch, "b", {"--chains", "1", "--bricklets", "3", "--kinds", "images"});
    {
        Gate gate(ExpResultsEvent::ExpResultBrickletAdded);
        GateScope scope(gate, GateScope::OnEachResultSet);
        manager().startLoadDirectory(Base::String(first.folder, false), false);
        gate.waitForHeld(1);
        {
            const Store::CancelWait::Scope serve([&] { gate.open(); });
            manager().startLoadDirectory(Base::String(second.folder, false), false);
        }
        m_states.waitForReady(2);
    }
    const std::vector<std::string> events = m_states.getEvents();
    EXPECT_THAT(events, ElementsAre("4", "0/0/1", "1/0/1", "7", "2", "4", "0/0/1", "1/0/1", "6", "2"));
    // Not accumulative: the cancelled load's result set went before the new load began.
    EXPECT_EQ(resultOf(chainKey(first.folder, 1)), nullptr);
    EXPECT_EQ(statusOf(chainKey(second.folder, 1)), 3);

    const Base::String path = manager().getPath();
    m_states.clear();
    {
        Gate gate(ExpResultsEvent::ExpResultBrickletAdded);
        GateScope scope(gate, GateScope::OnEachResultSet);
        manager().startLoadDirectory(Base::String(first.folder, false), true);
        gate.waitForHeld(1);
        const Store::CancelWait::Scope serve([&] { gate.open(); });
        manager().setPath(L"/elsewhere");
        EXPECT_EQ(manager().getPath(), L"/elsewhere");
        EXPECT_THAT(m_states.getEvents(), ElementsAre("4", "0/0/1", "1/0/1", "7", "2"));
    }
    manager().setPath(path);
    // Accumulative: the result set of the earlier load stays.
    EXPECT_EQ(statusOf(chainKey(second.folder, 1)), 3);
    EXPECT_EQ(statusOf(chainKey(first.folder, 1)), 2);
}

// A listener of a blocking announcement on a reading thread that waits until the cancelling thread has
// handled the announcement, as the main program's bridge does: the canceller serves it while it waits.
TEST_F(LoadManagerTest, CancellerServesBlockingAnnouncements)
{
    class Bridge : public Store::ExpResultsListener {
    public:
        void expResultsChanged(const ExpResultsEvent& event) override
        {
            const int hint = event.getHint();
            const bool blocking = hint == 3 || hint == 5 || hint == 7 || hint == 9;
            if (!blocking || std::this_thread::get_id() == m_owner) {
                return;
            }
            std::unique_lock<std::mutex> lock(m_mutex);
            const int number = ++m_handedOver;
            m_condition.notify_all();
            m_condition.wait(lock, [&] { return m_served >= number; });
        }
        void waitHandedOver()
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_condition.wait(lock, [&] { return m_handedOver > 0; });
        }
        // The waiting thread's handler: handles what was handed over.
        void serve()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_served = m_handedOver;
            m_condition.notify_all();
        }
        int served()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_served;
        }

    private:
        const std::thread::id m_owner = std::this_thread::get_id();
        std::mutex m_mutex;
        std::condition_variable m_condition;
        int m_handedOver = 0;
        int m_served = 0;
    };
    const Recording recording(m_scratch, "r", {"--chains", "1", "--bricklets", "6", "--kinds", "images"});
    loadAndWait(recording.path("Sample-Chain1--1_1.Z_zelb"));
    ASSERT_EQ(statusOf(chainKey(recording.folder, 1)), 4);
    Bridge bridge;
    results().addListener(bridge);
    // A wider filter: the reader clears its result set first, announcing it
    // (ExpResultBrickletsBeginClear, then ExpResultBrickletBeginRemove per bricklet).
    manager().startLoadFiles(Base::String(recording.path("Sample-Chain1--1_2.Z_zelb"), false), true);
    // The reader waits for this thread; this thread cancels the load and waits for the reader.
    bridge.waitHandedOver();
    {
        const Store::CancelWait::Scope serve([&] { bridge.serve(); });
        manager().cancelLoad();
    }
    EXPECT_GE(bridge.served(), 2);
    EXPECT_EQ(manager().getLoadState(), Store::LoadState::ls_Ready);
    results().removeListener(bridge);
}

TEST_F(LoadManagerTest, RemovalsAndClearingDuringALoad)
{
    const Recording recording(m_scratch, "three", {"--chains", "3", "--bricklets", "20", "--kinds", "images"});
    {
        Gate gate(ExpResultsEvent::ExpResultBrickletAdded);
        GateScope scope(gate, GateScope::OnEachResultSet);
        manager().startLoadDirectory(Base::String(recording.folder, false), false);
        gate.waitForHeld(3);
        {
            const Store::CancelWait::Scope serve([&] { gate.pass(); });
            manager().removeExperimentResult(Base::String(chainKey(recording.folder, 2), false));
        }
        EXPECT_EQ(resultOf(chainKey(recording.folder, 2)), nullptr);
        gate.open();
        m_states.waitForReady();
    }
    EXPECT_EQ(statusOf(chainKey(recording.folder, 1)), 3);
    EXPECT_EQ(statusOf(chainKey(recording.folder, 3)), 3);

    const std::function<void()> clearings[] = {[] { manager().removeAllExperimentResults(); },
                                               [] { manager().clearData(); }};
    for (const auto& clearing : clearings) {
        m_states.clear();
        Gate gate(ExpResultsEvent::ExpResultBrickletAdded);
        GateScope scope(gate, GateScope::OnEachResultSet);
        manager().startLoadDirectory(Base::String(recording.folder, false), false);
        gate.waitForHeld(3);
        {
            const Store::CancelWait::Scope serve([&] { gate.pass(); });
            clearing();
        }
        EXPECT_EQ(results().getExpResultCount(nullptr), 0);
        EXPECT_EQ(m_states.getEvents().back(), "2");
        EXPECT_EQ(manager().getLoadState(), Store::LoadState::ls_Ready);
    }
}

TEST_F(LoadManagerTest, FinalizeDuringALoad)
{
    const Recording recording(m_scratch, "three", {"--chains", "3", "--bricklets", "20", "--kinds", "images"});
    {
        Gate gate(ExpResultsEvent::ExpResultBrickletAdded);
        GateScope scope(gate, GateScope::OnEachResultSet);
        manager().startLoadDirectory(Base::String(recording.folder, false), false);
        gate.waitForHeld(3);
        const Store::CancelWait::Scope serve([&] { gate.pass(); });
        manager().finalize();
    }
    EXPECT_EQ(results().getExpResultCount(nullptr), 0);
    EXPECT_EQ(Store::BrickletReaderAccessor::getBrickletReader(), nullptr);
    // A reader is made again on demand.
    Store::DSPFBrickletReader& reader = manager().getBrickletReader();
    EXPECT_EQ(Store::BrickletReaderAccessor::getBrickletReader(), &reader);
    EXPECT_FALSE(reader.isRunning());
    reader.startReading();
}

TEST_F(LoadManagerTest, LeavingTheProgramDuringALoad)
{
    const Recording recording(m_scratch, "three", {"--chains", "3", "--bricklets", "40", "--kinds", "images"});
    const ProgramRun run = runProgram(siblingProgram("StoreLoadExitProbe"), {recording.folder});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.lines, ElementsAre("leaving during the load"));
}

// Loads started, restarted and cancelled in quick turns end cleanly (run under ThreadSanitizer too).
TEST_F(LoadManagerTest, LoadAndCancelCycles)
{
    const Recording recording(m_scratch, "three", {"--chains", "3", "--bricklets", "12", "--kinds", "images,spectra"});
    const Base::String folder(recording.folder, false);
    for (int cycle = 0; cycle < 20; ++cycle) {
        manager().startLoadDirectory(folder, cycle % 2 == 1);
        if (cycle % 3 == 0) {
            manager().cancelLoad();
        } else if (cycle % 3 == 1) {
            manager().cancelLoadFile(Base::String(chainKey(recording.folder, 1 + cycle % 3), false));
        }
        EXPECT_NE(manager().getLoadState(), Store::LoadState::ls_Undefined);
    }
    manager().cancelLoad();
    loadAndWait(recording.folder + "/*_0001.zelb");
    for (int chain = 1; chain <= 3; ++chain) {
        EXPECT_EQ(statusOf(chainKey(recording.folder, chain)), 3);
    }
}

// Listeners that call the manager on the load's threads (its state, whether it loads, its path, a
// cancel of the load or of a chain) while the test's thread starts and cancels loads: a call on a
// load's thread never waits for that load, and no round hangs.
TEST_F(LoadManagerTest, ListenersCallTheManagerOnTheLoadsThreadsWhileAnotherThreadCancels)
{
    const Recording recording(m_scratch, "calls", {"--chains", "2", "--bricklets", "4", "--kinds", "images"});
    class Caller : public Store::LoadStateListener {
    public:
        explicit Caller(std::string chain) : m_chain(std::move(chain)) { }

        void loadStateChanged(const Store::LoadStateEvent& event) override
        {
            touch();
            if (event.getState() == Store::LoadState::ls_Loading && round % 3 == 0) {
                manager().cancelLoad();
            }
        }
        void resultSetCollectorProgess(const Store::LoadStateEvent& event) override
        {
            touch();
            if (dynamic_cast<const Store::ProgressEvent&>(event).getCurVal() == 0) {
                return;
            }
            // On a chain reader's thread.
            if (round % 3 == 1) {
                manager().cancelLoad();
            } else {
                manager().cancelLoadFile(Base::String(m_chain, false));
            }
        }
        void touch()
        {
            states += manager().getLoadState() != Store::LoadState::ls_Undefined ? 1 : 0;
            loading += manager().isLoading() ? 1 : 0;
            paths += manager().getPath().empty() ? 0 : 1;
        }

        std::atomic<int> round{0};
        std::atomic<int> states{0};
        std::atomic<int> loading{0};
        std::atomic<int> paths{0};

    private:
        const std::string m_chain;
    };
    Caller caller(chainKey(recording.folder, 2));
    manager().addListener(caller);
    const Base::String folder(recording.folder, false);
    auto rounds = std::async(std::launch::async, [&] {
        for (int round = 0; round < 200; ++round) {
            caller.round = round;
            manager().startLoadDirectory(folder, round % 2 == 1);
            if (round % 4 != 3) {
                manager().cancelLoad();
                EXPECT_EQ(manager().getLoadState(), Store::LoadState::ls_Ready) << "round " << round;
            }
        }
        manager().cancelLoad();
    });
    expectEndsWithin(rounds, "200 rounds of loads and cancels");
    manager().removeListener(caller);
    EXPECT_GT(caller.states.load(), 0);
    EXPECT_FALSE(manager().isLoading());

    // The manager loads as before.
    loadAndWait(recording.folder + "/*_0001.zelb");
    EXPECT_EQ(m_states.getEvents(), (std::vector<std::string>{"4", "0/0/2", "1/0/2", "2/0/2", "6", "2"}));
    EXPECT_EQ(statusOf(chainKey(recording.folder, 1)), 3);
    EXPECT_EQ(statusOf(chainKey(recording.folder, 2)), 3);
}

// Two managers load at once, each on its own thread lane and into its own registry; the first is
// destroyed while its load and the second's readers are held. The second finishes its load.
TEST_F(LoadManagerTest, TwoManagersLoadAtOnceAndOneIsDestroyedMidLoad)
{
    const Recording first(m_scratch, "first", {"--chains", "2", "--bricklets", "10", "--kinds", "images"});
    const Recording second(m_scratch, "second", {"--chains", "2", "--bricklets", "3", "--kinds", "images"});
    Store::DSPFBrickletReader* const processReader = Store::BrickletReaderAccessor::getBrickletReader();
    StateRecorder firstStates;
    StateRecorder secondStates;
    auto firstManager = std::make_unique<OwnLoadManager>(firstStates);
    {
        OwnLoadManager secondManager(secondStates);
        // The first manager's collector is held as it makes its first result set, the second's
        // readers at their first bricklets.
        Gate firstGate(ExpResultsEvent::ExpResultAdded);
        firstManager->getExperimentResults().addListener(firstGate);
        Gate secondGate(ExpResultsEvent::ExpResultBrickletAdded);
        {
            GateScope secondScope(secondGate, GateScope::OnEachResultSet, secondManager);
            firstManager->startLoadDirectory(Base::String(first.folder, false), false);
            secondManager.startLoadDirectory(Base::String(second.folder, false), false);
            firstGate.waitForHeld(1);
            secondGate.waitForHeld(2);

            auto destruction = std::async(std::launch::async, [&] {
                const Store::CancelWait::Scope serve([&] { firstGate.open(); });
                firstManager.reset();
            });
            expectEndsWithin(destruction, "destroying the first manager");
            EXPECT_EQ(secondManager.getLoadState(), Store::LoadState::ls_Loading);

            secondGate.open();
            auto end = std::async(std::launch::async, [&] { secondStates.waitForReady(2); });
            expectEndsWithin(end, "the second manager's load");
        }
        EXPECT_EQ(secondStates.getEvents(),
                  (std::vector<std::string>{"1", "2", "4", "0/0/2", "1/0/2", "2/0/2", "6", "2"}));
        for (int chain = 1; chain <= 2; ++chain) {
            const Store::ExpResult* result = secondManager.getExperimentResults().getExperimentResult(
                Base::String(chainKey(second.folder, chain), false));
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->getReadStatus(), Store::ExpResult::rs_FinishedSuccessfully);
            EXPECT_EQ(result->getBrickletCount(nullptr), 3);
        }
        // Nothing of the second load went into the process's registry.
        EXPECT_EQ(resultOf(chainKey(second.folder, 1)), nullptr);
    }
    const std::vector<std::string> firstEvents = firstStates.getEvents();
    EXPECT_THAT(firstEvents, Contains("7"));
    EXPECT_EQ(firstEvents.back(), "3");
    Store::BrickletReaderAccessor::setBrickletReader(processReader);
}

}  // namespace
