/*
 * Tests the log manager from set-up to shutdown through its calls, its macros and the text of the
 * files it writes. The lifecycle tests run in processes of their own, because set-up, opening
 * failures and shutdown would otherwise stay behind in the process's single manager. The fixture
 * tests share one running manager whose levels, configuration and files carry over from test to
 * test, so levels and logins that later tests rely on are put back. Results are read back from the
 * files, either under the manager's current name or under the process's fixed name. The last tests
 * write from several threads while packages, handlers and users change, and a test of LogCapture
 * follows them.
 */
#include "Base/Logging/LogManager.h"
#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Names/UserManager.h"

#include "LogTestEnvironment.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <thread>

namespace {

using Base::LogManager;
using Base::String;

LogManager& manager()
{
    return LogManager::getInstance();
}

// Builds the default log file's path from the process id, padded to five digits: process 42 with
// ".trc" gives LogTests_00042.trc. The id is read at each call, so a name meant for a child
// process has to be built inside that child.
std::string processFile(const char* extension)
{
    char number[16];
    std::snprintf(number, sizeof number, "%05d", static_cast<int>(::getpid()));
    return LogTestEnvironment::get().getLogFolder() + "/LogTests_" + number + extension;
}

// Asks the manager for the name each time, so after a login this reads the user's file and after a
// logout the default file again. Use processFile to look at the default file while a user is
// logged in.
std::string traceText()
{
    return readFile(manager().getTraceFileName());
}

std::string errlogText()
{
    return readFile(manager().getErrlogFileName());
}

// The highest level that is written for the package, -1 when none is.
int effectiveLevel(Base::LogCategory category, const String& package)
{
    // Asks for each level from Failure (0) to Success (4) and keeps the last one that is enabled.
    // A package set to Info (3) answers yes for 0 to 3 and no for 4, which gives 3.
    int level = -1;
    for (int candidate = Base::Failure; candidate <= Base::Success; ++candidate) {
        const auto asLevel = static_cast<Base::LogLevel>(candidate);
        if (category == Base::Trace ? manager().isTracingEnabled(package, asLevel)
                                    : manager().isLoggingEnabled(package, asLevel)) {
            level = candidate;
        }
    }
    return level;
}

// Takes one manager through finalizeInit, postInit and finalizeLogging. This needs its own
// process: _success stays true after finalizeLogging, so ensureLogging would not start logging
// again for the tests that follow.
TEST(LogManagerLifecycleTest, NothingBeforeSetUpThenDefaultLevelsThenConfiguredLevels)
{
    runInFreshProcess([] {
        int built = 0;
        // Counts how often the message expression is evaluated. The count has to stay 0 while
        // logging is off, which shows that the macro skips building the text instead of building
        // it and throwing it away.
        const auto text = [&built] {
            ++built;
            return L"built";
        };
        EXPECT_FALSE(LogManager::_success);
        BASE_ERRLOG(L"Base", Base::Failure, text());
        EXPECT_EQ(built, 0);
        EXPECT_FALSE(manager().isLoggingEnabled(L"Base", Base::Failure));
        EXPECT_EQ(manager().getTraceFileName(), String());

        manager().finalizeInit();
        ASSERT_TRUE(LogManager::_success);
        EXPECT_EQ(manager().getTraceFileName(), String(processFile(".trc"), false));
        EXPECT_EQ(manager().getErrlogFileName(), String(processFile(".log"), false));
        EXPECT_FALSE(manager().getTraceFileInitialDate().empty());
        // Until postInit every package has the category defaults, whatever is configured.
        EXPECT_EQ(effectiveLevel(Base::Trace, L"Configured"), Base::Warning);
        EXPECT_EQ(effectiveLevel(Base::Errlog, L"Configured"), Base::Error);
        EXPECT_EQ(effectiveLevel(Base::Trace, L"Store"), Base::Warning);
        // The banner is composed of ProductName, ProductVersion and SpecialBuild from the tests'
        // version record: LogTests, 3.1 and rc.
        EXPECT_THAT(traceText(), ::testing::HasSubstr("\r\nT R A C E    L O G    of    LogTests Software 3.1-rc\r\n"));
        EXPECT_THAT(errlogText(),
                    ::testing::HasSubstr("\r\nI N C I D E N T    L O G    of    LogTests Software 3.1-rc\r\n"));

        manager().postInit();
        // postInit brings in the configured package levels. Configured has 4 and rises from
        // Warning to Success; Store has 0, which works like Error (1).
        EXPECT_EQ(effectiveLevel(Base::Trace, L"Configured"), Base::Success);
        EXPECT_EQ(effectiveLevel(Base::Trace, L"Store"), Base::Error);

        manager().finalizeLogging();
        // The flag tells that set-up has taken place, not that logging is on: it is still true
        // here although even Failure is no longer enabled and both default files are gone.
        EXPECT_TRUE(LogManager::_success);
        EXPECT_FALSE(manager().isLoggingEnabled(L"Base", Base::Failure));
        EXPECT_FALSE(fileExists(processFile(".trc")));
        EXPECT_FALSE(fileExists(processFile(".log")));
        BASE_ERRLOG(L"Base", Base::Failure, text());
        EXPECT_EQ(built, 0);
    });
}

// finalizeInit does not report a default file that fails to open; the error is kept and thrown by
// postInit, once the rest of the program can deal with it. Each case blocks one of the two files
// in a fresh process.
TEST(LogManagerLifecycleTest, DefaultFilesThatCannotBeOpenedAreReportedByPostInit)
{
    const struct {
        const char* brokenFile;
        const char* message;
        bool traceWorks;
    } cases[] = {
        {".trc",
         "Cannot initialize default handlers for trace and error messages: "
         "Cannot initialize default handlers for trace messages.",
         false},
        {".log",
         "Cannot initialize default handler for error messages.Cannot initialize default handlers for log messages.",
         true},
    };
    for (const auto& c : cases) {
        runInFreshProcess([&c] {
            // Only the extension comes from the table. The full name contains the process id, so
            // it is put together here in the child, and the file must be blocked before
            // finalizeInit tries to open it.
            blockLogFile(processFile(c.brokenFile));
            manager().finalizeInit();
            EXPECT_TRUE(LogManager::_success);
            EXPECT_EQ(thrownMessage<Base::IOException>([&] { manager().postInit(); }), String(c.message, false));
            // With the trace file blocked, even a Failure message is not enabled. With only the
            // error log blocked, error messages are still accepted, because they also go to the
            // trace.
            EXPECT_EQ(manager().isLoggingEnabled(L"Base", Base::Failure), c.traceWorks);
            if (c.traceWorks) {
                BASE_ERRLOG(L"Base", Base::Error, L"still traced");
                EXPECT_THAT(traceText(), ::testing::HasSubstr("still traced"));
            }
        });
    }
}

TEST(LogManagerLifecycleTest, DebugOutputMirrorsMessagesAndCutsLongLines)
{
    // The matcher reads the child's stderr, the debugger output of this system.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child starts this program again, so its manager has not been set up and the setting made
    // before finalizeInit takes effect. In this output the package name is padded to 8 characters,
    // against 11 in the log files. The 600 characters must end in two dots; the pattern leaves the
    // exact length of the cut open.
    EXPECT_EXIT(
        {
            Base::Configuration::getInstance().setValue(L"Monitoring.OutputInDebugWindow", true);
            manager().finalizeInit();
            BASE_TRACE(L"Dbg", Base::Warning, L"short message");
            BASE_ERRLOG(L"Dbg", Base::Error, std::wstring(600, L'x'));
            std::fflush(nullptr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        ": \\[Dbg     \\]\\[0x[0-9A-F]{3,}\\]\\(Warning\\) short message\r\n"
        ": \\[Dbg     \\]\\[0x[0-9A-F]{3,}\\]\\(Error  \\) x+\\.\\.\r\n");
}

// The tests of this fixture work on the process's one manager, and its files keep growing. Search
// for texts that only your own test writes, and put back a level, default or login that other
// tests count on.
class LogManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ensureLogging(); }
};

// Values outside the range fall back to the category's own default, 1 for the error log and 2 for
// the trace, so 9 becomes 1 or 2 depending on the category. A 0 becomes 1 in both, and values such
// as 3 and 4 are taken as they are.
TEST_F(LogManagerTest, DefaultLevelsAreClampedAsConfigured)
{
    Base::Configuration& configuration = Base::Configuration::getInstance();
    const struct {
        const wchar_t* key;
        int configured;
        Base::LogCategory category;
        int expected;
    } cases[] = {
        {L"Monitoring.Errlog.DefaultLevel", 0, Base::Errlog, 1},
        {L"Monitoring.Errlog.DefaultLevel", 9, Base::Errlog, 1},
        {L"Monitoring.Errlog.DefaultLevel", -1, Base::Errlog, 1},
        {L"Monitoring.Errlog.DefaultLevel", 3, Base::Errlog, 3},
        {L"Monitoring.Trace.DefaultLevel", 9, Base::Trace, 2},
        {L"Monitoring.Trace.DefaultLevel", 0, Base::Trace, 1},
        {L"Monitoring.Trace.DefaultLevel", 4, Base::Trace, 4},
    };
    int number = 0;
    for (const auto& c : cases) {
        // The new default takes effect through postInit, so the value has to be set first. The
        // package is asked about last and has a new name in each round, Clamp0 to Clamp6, because
        // a package keeps the level it got when first seen.
        configuration.setValue(c.key, c.configured);
        manager().postInit();
        // A package seen for the first time takes the category's default.
        const String package = L"Clamp" + std::to_wstring(number++);
        EXPECT_EQ(effectiveLevel(c.category, package), c.expected)
            << String(c.key).getString(false) << " = " << c.configured;
    }
    // Later tests expect new packages to start at Error in the error log and at Warning in the
    // trace, so both defaults are restored and made effective again.
    configuration.setValue(L"Monitoring.Errlog.DefaultLevel", 1);
    configuration.setValue(L"Monitoring.Trace.DefaultLevel", 2);
    manager().postInit();
}

TEST_F(LogManagerTest, PackageLevelsAreReadOnceAndClamped)
{
    // Configured: Trace.Level.Store = 0, Errlog.Level.Main = -3, Errlog.Level.Loud = 5.
    EXPECT_EQ(effectiveLevel(Base::Trace, L"Store"), Base::Error);
    EXPECT_EQ(manager().getLogLevel(Base::Trace, L"Store"), Base::Error);
    EXPECT_EQ(effectiveLevel(Base::Errlog, L"Main"), Base::Error);
    EXPECT_EQ(effectiveLevel(Base::Errlog, L"Loud"), Base::Error);
    // A later change of the configuration is not seen; setLogLevel is.
    Base::Configuration::getInstance().setValue(L"Monitoring.Trace.Level.Store", 4);
    EXPECT_EQ(effectiveLevel(Base::Trace, L"Store"), Base::Error);
    manager().setLogLevel(Base::Trace, L"Store", Base::Info);
    EXPECT_EQ(effectiveLevel(Base::Trace, L"Store"), Base::Info);
    manager().setLogLevel(Base::Trace, L"Store", Base::Error);

    // An unseen package asked through getLogLevel is entered with 0.
    EXPECT_EQ(manager().getLogLevel(Base::Trace, L"NeverSeen"), Base::Failure);
    // The entry made by getLogLevel now decides: its 0 works like Error. Had isTracingEnabled been
    // the first to ask, the package would have received the trace default, Warning.
    EXPECT_EQ(effectiveLevel(Base::Trace, L"NeverSeen"), Base::Error);
}

TEST_F(LogManagerTest, BaseKeepsAConfiguredZeroAndTheConfigurationIsPrintedInOrder)
{
    // Base is read again by postInit, unlike Store in the test above. Its 0 is kept and printed as
    // 0, although messages are then let through up to Error.
    Base::Configuration::getInstance().setValue(L"Monitoring.Trace.Level.Base", 0);
    manager().postInit();
    manager().setLogLevel(Base::Trace, L"Zeta", Base::Info);
    manager().setLogLevel(Base::Trace, L"Alpha", Base::Warning);
    // A level without a name goes in through the cast, to show that setLogLevel stores 7 unchanged
    // and that the printout marks it with a question mark.
    manager().setLogLevel(Base::Trace, L"Broken", static_cast<Base::LogLevel>(7));
    manager().printTraceConfiguration();
    const std::string text = traceText();
    // Searches from the end, because the trace may already hold older printouts, for instance from
    // a login. Only the newest one is examined.
    const size_t heading = text.rfind("(Info   ) Current settings of trace level: \r\n");
    ASSERT_NE(heading, std::string::npos);
    const std::vector<std::string> lines = splitLines(text.substr(heading));
    std::vector<std::string> settings;
    for (const std::string& line : lines) {
        const size_t at = line.find("Monitoring.Trace.Level.");
        if (at != std::string::npos) {
            settings.push_back(line.substr(at));
        }
    }
    // Other tests enter packages of their own, so the list may be longer than these four. The
    // order is checked separately over the complete list.
    EXPECT_THAT(settings,
                ::testing::IsSupersetOf(
                    {"Monitoring.Trace.Level.Alpha = 2 (Warning)", "Monitoring.Trace.Level.Base = 0 (Failure)",
                     "Monitoring.Trace.Level.Broken = 7 (?)", "Monitoring.Trace.Level.Zeta = 3 (Info   )"}));
    EXPECT_TRUE(std::is_sorted(settings.begin(), settings.end()));
    EXPECT_EQ(effectiveLevel(Base::Trace, L"Base"), Base::Error);
    Base::Configuration::getInstance().setValue(L"Monitoring.Trace.Level.Base", 2);
    manager().postInit();
}

// An error-log message is written to both files, a trace message to the trace alone. The files are
// read straight after the macros, so the lines must have reached them by the time a macro returns.
TEST_F(LogManagerTest, ErrorLogMessagesAlsoReachTheTraceButNotTheOtherWayRound)
{
    BASE_ERRLOG(L"Base", Base::Error, L"error-log marker");
    BASE_TRACE(L"Base", Base::Warning, L"trace marker");
    const std::string trace = traceText();
    const std::string errlog = errlogText();
    EXPECT_THAT(trace, ::testing::HasSubstr("(Error  ) error-log marker\r\n"));
    EXPECT_THAT(trace, ::testing::HasSubstr("(Warning) trace marker\r\n"));
    EXPECT_THAT(errlog, ::testing::HasSubstr("(Error  ) error-log marker\r\n"));
    EXPECT_THAT(errlog, ::testing::Not(::testing::HasSubstr("trace marker")));
}

TEST_F(LogManagerTest, DebugIndexNumbersKeysPerGroup)
{
    // Numbering lives on in the manager, so the test begins by clearing all groups. The steps
    // build on one another and cannot be reordered.
    manager().debugIndex(L"ALL", L"CLEAR");
    const struct {
        const wchar_t* group;
        const wchar_t* key;
        int expected;
    } steps[] = {
        {L"A", L"x", 0}, {L"A", L"y", 1}, {L"A", L"x", 0},        {L"B", L"x", 0}, {L"A", L"CLEAR", -1},
        {L"A", L"y", 0}, {L"B", L"z", 1}, {L"ALL", L"CLEAR", -1}, {L"B", L"z", 0}, {L"ALL", L"x", 0},
    };
    // Each group counts its keys from 0 in the order they first appear. After A is cleared, y
    // becomes 0 there, while B still knows x and gives z the 1. ALL with CLEAR empties B too, so z
    // becomes 0; with another key, ALL is a group like any other.
    for (const auto& step : steps) {
        EXPECT_EQ(manager().debugIndex(step.group, step.key), step.expected)
            << String(step.group).getString(false) << "/" << String(step.key).getString(false);
    }
}

TEST_F(LogManagerTest, LoginSwitchesToTheUsersFilesAndLogoutBack)
{
    const std::string folder = LogTestEnvironment::get().getLogFolder();
    // The messages about switching are written at level Success, so with the usual Warning they
    // would be missing from both files.
    manager().setLogLevel(Base::Trace, L"Base", Base::Success);
    Base::UserManager::getInstance().login(L"alice", L"");
    EXPECT_EQ(manager().getTraceFileName(), String(folder + "/alice.trc", false));
    EXPECT_EQ(manager().getErrlogFileName(), String(folder + "/alice.log", false));
    // Reads the default file by its fixed name, since traceText already follows the manager to
    // alice's file. The announcement must be in the old file, the banner and the current levels in
    // the new one.
    EXPECT_THAT(readFile(processFile(".trc")),
                ::testing::HasSubstr("(Success) Switching to session logfile for QUORVEX user alice\r\n"));
    EXPECT_THAT(traceText(), ::testing::HasSubstr("T R A C E    L O G    of    LogTests Software 3.1-rc"));
    EXPECT_THAT(traceText(), ::testing::HasSubstr("(Info   ) Current settings of trace level: \r\n"));
    BASE_ERRLOG(L"Base", Base::Error, L"while alice works");
    EXPECT_THAT(errlogText(), ::testing::HasSubstr("while alice works"));

    Base::UserManager::getInstance().logout();
    EXPECT_EQ(manager().getTraceFileName(), String(processFile(".trc"), false));
    EXPECT_EQ(manager().getErrlogFileName(), String(processFile(".log"), false));
    // The way back leaves a line on both sides: the default file tells whose session ended, and
    // alice's file tells that writing moved elsewhere.
    EXPECT_THAT(traceText(), ::testing::HasSubstr("(Success) Switched back from session logfile of user alice\r\n"));
    EXPECT_THAT(readFile(folder + "/alice.trc"),
                ::testing::HasSubstr("(Success) Switching back to default logfile\r\n"));
    manager().setLogLevel(Base::Trace, L"Base", Base::Warning);
}

TEST_F(LogManagerTest, ALoginWhoseErrorLogCannotBeOpenedKeepsThePreviousOne)
{
    const std::string folder = LogTestEnvironment::get().getLogFolder();
    // A folder under the name of bob's error log keeps it from being opened as a file. Trace and
    // error log switch independently, so the trace still moves to bob.trc while the error log
    // stays with the default file, which also receives the error message.
    std::filesystem::create_directories(folder + "/bob.log");
    Base::UserManager::getInstance().login(L"bob", L"");
    EXPECT_EQ(manager().getTraceFileName(), String(folder + "/bob.trc", false));
    EXPECT_EQ(manager().getErrlogFileName(), String(processFile(".log"), false));
    EXPECT_THAT(errlogText(),
                ::testing::HasSubstr("(Error  ) Cannot initialize user specific logging. Access denied.\r\n"));
    Base::UserManager::getInstance().logout();
    std::filesystem::remove(folder + "/bob.log");
}

TEST_F(LogManagerTest, AFailedLogoutKeepsWritingInsteadOfFallingSilent)
{
    const std::string folder = LogTestEnvironment::get().getLogFolder();
    Base::UserManager::getInstance().login(L"carol", L"");
    ASSERT_EQ(manager().getTraceFileName(), String(folder + "/carol.trc", false));
    const std::string blocked = processFile(".trc");
    // While carol is logged in, the default trace file is replaced by a folder. The file has to go
    // first, because a folder cannot be created under a name that a file holds.
    std::filesystem::remove(blocked);
    blockLogFile(blocked);

    Base::UserManager::getInstance().logout();
    // The manager stays with carol's trace when the default one cannot be opened. If it closed the
    // old file first, the reasons for the failure and all later messages would have nowhere to go.
    EXPECT_EQ(manager().getTraceFileName(), String(folder + "/carol.trc", false));
    EXPECT_TRUE(manager().isLoggingEnabled(L"Base", Base::Error));
    BASE_ERRLOG(L"Base", Base::Error, L"after the failed logout");
    const std::string trace = traceText();
    EXPECT_THAT(trace, ::testing::HasSubstr("(Error  ) Cannot initialize default handlers for trace messages.\r\n"));
    EXPECT_THAT(trace,
                ::testing::HasSubstr("(Error  ) Cannot start file rotation for " + blocked +
                                     ": Can't create log file >" + blocked + "<\r\n"));
    EXPECT_THAT(trace, ::testing::HasSubstr("after the failed logout"));
    EXPECT_THAT(errlogText(), ::testing::HasSubstr("after the failed logout"));

    unblockLogFile(blocked);
    // Completes the return that logout could not make, once the name is free again. Without it,
    // later tests that expect the default trace would find the manager still on carol's file.
    manager().switchToDefaultLogs();
    EXPECT_EQ(manager().getTraceFileName(), String(blocked, false));
}

TEST_F(LogManagerTest, AUserNameNeverLeadsOutOfTheLogFolder)
{
    Base::UserManager::getInstance().login(L"../../escape", L"");
    const std::filesystem::path trace(manager().getTraceFileName().getString(false));
    // parent_path works on the text and does not resolve dots. A name used as it stands would give
    // the log folder followed by "/../..", which differs from the folder itself and fails here.
    EXPECT_EQ(trace.parent_path().string(), LogTestEnvironment::get().getLogFolder());
    EXPECT_TRUE(std::filesystem::is_regular_file(trace));
    Base::UserManager::getInstance().logout();
}

// Checks for two kinds of damage: a line torn apart by another thread fails the pattern, and a
// lost line lowers the count.
TEST_F(LogManagerTest, ManyThreadsLoseAndInterleaveNoLine)
{
    const int threads = 8;
    const int messages = 300;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < messages; ++i) {
                BASE_TRACE(L"Crowd", Base::Warning, L"writer " << t << L" message " << i << L" end");
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // regex_match must cover the whole line, so text of another writer before the end is noticed.
    // One digit is enough for the writers 0 to 7.
    const std::regex line(R"(\[Crowd      \]\[0x[0-9A-F]{16}\]\(Warning\) writer (\d) message (\d+) end)");
    int count = 0;
    for (const std::string& text : splitLines(traceText())) {
        if (text.rfind("[Crowd", 0) == 0) {
            EXPECT_TRUE(std::regex_match(text, line)) << text;
            ++count;
        }
    }
    // 8 writers with 300 messages each make 2400 lines. The count holds only as long as no other
    // test writes to the trace as Crowd.
    EXPECT_EQ(count, threads * messages);
}

TEST_F(LogManagerTest, PackagesFirstSeenOnManyThreadsAtOnceGetTheirLevels)
{
    // Set before the threads start, so that the first question about Shared7 must find this level
    // and not replace it with the default. Info is therefore enabled for i == 7 and for no other
    // shared package.
    manager().setLogLevel(Base::Trace, L"Shared7", Base::Success);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 40; ++i) {
                // Half the packages are shared by all threads, half are the thread's own.
                const String shared = L"Shared" + std::to_wstring(i);
                const String own = L"Own" + std::to_wstring(t) + L"_" + std::to_wstring(i);
                const bool sharedInfo = manager().isTracingEnabled(shared, Base::Info);
                // A package's own default of Warning means yes for Warning and no for Info.
                // Deviations are only counted here and checked once after the threads have been
                // joined.
                if (sharedInfo != (i == 7) || !manager().isTracingEnabled(own, Base::Warning) ||
                    manager().isTracingEnabled(own, Base::Info)) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    // The last package of thread 3 must have kept the default it got there. A package that nobody
    // had asked about would answer Failure.
    EXPECT_EQ(manager().getLogLevel(Base::Trace, L"Own3_39"), Base::Warning);
}

// A handler of a caller, counting what it receives.
class CountingHandler : public Base::LogMessageHandler {
public:
    // Called by several writers at the same time, hence the atomic counter.
    void handleMessage(Base::LogMessage*) override { ++m_count; }
    String getFileName() const override { return String(); }
    String getInitialDate() const override { return String(); }
    int getCount() const { return m_count.load(); }

private:
    std::atomic<int> m_count{0};
};

// Handlers are added and removed and a user logs in and out while four threads log without pause.
// Leaving the test with joinable threads would end the process, so only EXPECT checks stand before
// the join.
TEST_F(LogManagerTest, HandlersMaySwitchAndGoWhileOtherThreadsDispatch)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&stop, t] {
            for (int i = 0; !stop.load(); ++i) {
                BASE_ERRLOG(L"Busy", Base::Error, L"writer " << t << L" message " << i);
                BASE_TRACE(L"Busy", Base::Warning, L"writer " << t << L" trace " << i);
            }
        });
    }
    for (int round = 0; round < 3; ++round) {
        // The test owns the handler and the manager gets a reference. It is destroyed at the end
        // of each round while the writers go on, so removeHandler may not return before the last
        // call into it has finished.
        auto handler = std::make_unique<CountingHandler>();
        manager().addHandler(Base::Error, *handler);
        // Until the writers have reached the handler (bounded: a loaded machine may take a while).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (handler->getCount() < 100 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        manager().removeHandler(*handler);
        const int counted = handler->getCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Once removeHandler has returned no thread is inside the handler any more.
        EXPECT_EQ(handler->getCount(), counted);
        EXPECT_GT(counted, 0);
    }
    // The writers are stopped only after the logout, so that both file switches happen while
    // messages are under way.
    Base::UserManager::getInstance().login(L"dave", L"");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Base::UserManager::getInstance().logout();
    stop = true;
    for (std::thread& writer : writers) {
        writer.join();
    }
    const std::regex line(R"(\[Busy       \]\[0x[0-9A-F]{16}\]\((Error  |Warning)\) writer \d (message|trace) \d+)");
    for (const std::string& text : splitLines(readFile(LogTestEnvironment::get().getLogFolder() + "/dave.trc"))) {
        if (text.rfind("[Busy", 0) == 0) {
            EXPECT_TRUE(std::regex_match(text, line)) << text;
        }
    }
}

}  // namespace

#include "Support/LogCapture.h"
#include "Support/ThrownMessage.h"

namespace {

// The capture returns only the two messages of its lifetime, not the one written before it. The
// error-log message also counts as traced, as in the files, and the raised level ends with the
// inner block.
TEST(LogCaptureTest, ReturnsWhatWasLoggedDuringItsLifeAndRestoresLevels)
{
    ensureLogging();
    BASE_TRACE(L"Captured", Base::Warning, L"before the capture");
    {
        LogCapture capture;
        capture.setLevel(Base::Trace, L"Captured", Base::Info);
        BASE_TRACE(L"Captured", Base::Info, L"traced " << 1);
        BASE_ERRLOG(L"Captured", Base::Error, L"logged " << 2);
        EXPECT_THAT(capture.getTraceMessages(), ::testing::ElementsAre("traced 1", "logged 2"));
        EXPECT_THAT(capture.getTraceMessages(Base::Error), ::testing::ElementsAre("logged 2"));
        EXPECT_THAT(capture.getErrlogMessages(), ::testing::ElementsAre("logged 2"));
        const std::vector<std::string> lines = capture.getTraceLines();
        // Counts only lines that begin with a bracket, since the raw lines may include others. For
        // an empty line, line[0] is the terminating zero, so it needs no check of its own.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line[0] == '['; }), 2);
    }
    EXPECT_FALSE(LogManager::getInstance().isTracingEnabled(L"Captured", Base::Info));
}

}  // namespace
