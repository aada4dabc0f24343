#include "Base/Logging/ObjectGuard.h"
#include "Base/Logging/LogManager.h"
#include "Base/Logging/MemoryStatus.h"

#include "LogTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <regex>

namespace {

using Base::LogManager;
using Base::ObjectGuard;
using Base::String;
using ::testing::ElementsAre;

struct Sample { };

std::string address(const void* object)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)));
    return text;
}

class ObjectGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureLogging();
        m_trace = LogManager::getInstance().getTraceFileName();
        m_errlog = LogManager::getInstance().getErrlogFileName();
        m_traceOffset = getFileSize(m_trace);
        m_errlogOffset = getFileSize(m_errlog);
    }
    std::vector<std::string> traced(const std::string& level = "Warning") const
    {
        return getMessagesSince(m_trace, m_traceOffset, level);
    }
    std::vector<std::string> logged() const { return getMessagesSince(m_errlog, m_errlogOffset); }

    String m_trace;
    String m_errlog;
    size_t m_traceOffset = 0;
    size_t m_errlogOffset = 0;
};

TEST_F(ObjectGuardTest, ReportListsLiveObjectsPerTypeAndCountsDoubleRegistrationsOnce)
{
    int objects[3];
    {
        ObjectGuard guard(L"G");
        guard.registerObject(&objects[1], typeid(int));
        guard.registerObject(&objects[0], typeid(int));
        guard.registerObject(&objects[1], typeid(int));
        guard.registerObject(&objects[1], typeid(Sample));
        guard.registerObject(&objects[2], typeid(Sample));
        guard.unregisterObject(&objects[2], typeid(Sample));
        guard.reportObjects(false, L"now");
    }
    EXPECT_THAT(logged(), ElementsAre("ObjectGuard 'G' attempt to register " + address(&objects[1]) + ": int twice"));
    std::vector<std::string> lines = traced();
    // Types come in the guard's own order; compare the two type blocks as a set.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "--- Constructing ObjectGuard 'G' ---");
    EXPECT_EQ(lines[1], "--- ObjectGuard 'G' - now: ---");
    const std::vector<std::string> intBlock = {"int: 2 object(s) (2-0):", "  1: " + address(&objects[0]),
                                               "  2: " + address(&objects[1])};
    const std::vector<std::string> sampleBlock = {"(anonymous namespace)::Sample: 1 object(s) (2-1):",
                                                  "  1: " + address(&objects[1])};
    const bool intFirst = lines[2] == intBlock[0];
    std::vector<std::string> expected = intFirst ? intBlock : sampleBlock;
    const std::vector<std::string>& second = intFirst ? sampleBlock : intBlock;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 7), expected);
    EXPECT_EQ(lines[7], "--- ObjectGuard 'G' - now: 3 object(s) total ---");
    EXPECT_EQ(lines[8], "--- Destructing ObjectGuard 'G' ---");
}

TEST_F(ObjectGuardTest, UnknownUnregistrationsAreCountedPerAddress)
{
    int a = 0;
    int b = 0;
    {
        ObjectGuard guard(L"U");
        for (int i = 0; i < 3; ++i) {
            guard.unregisterObject(&a, typeid(int));
        }
        guard.unregisterObject(&b, typeid(int));
        guard.reportObjects(false, L"gone");
    }
    const std::vector<std::string> lines = traced();
    const std::string first = &a < &b ? "  1: " + address(&a) + " unknown, 3x" : "  1: " + address(&b) + " unknown";
    const std::string second = &a < &b ? "  2: " + address(&b) + " unknown" : "  2: " + address(&a) + " unknown, 3x";
    EXPECT_THAT(lines,
                ElementsAre("--- Constructing ObjectGuard 'U' ---",
                            "ObjectGuard 'U' trying to unregister unknown object at " + address(&a) + ": int",
                            "ObjectGuard 'U' trying to unregister unknown object at " + address(&a) + ": int",
                            "ObjectGuard 'U' trying to unregister unknown object at " + address(&a) + ": int",
                            "ObjectGuard 'U' trying to unregister unknown object at " + address(&b) + ": int",
                            "--- ObjectGuard 'U' - gone: ---", "int: unregistered 4 unknown object(s):", first, second,
                            "--- ObjectGuard 'U' - gone: 0 object(s) total ---",
                            "--- ObjectGuard 'U' - gone: 4 unregistration(s) of unknown objects ---",
                            "--- Destructing ObjectGuard 'U' ---"));
}

TEST_F(ObjectGuardTest, TypesWithoutObjectsAreListedOnlyWithAll)
{
    int a = 0;
    ObjectGuard guard(L"E");
    guard.registerObject(&a, typeid(int));
    guard.unregisterObject(&a, typeid(int));
    guard.reportObjects(false, L"some");
    guard.reportObjects(true, L"all");
    EXPECT_THAT(traced(),
                ElementsAre("--- Constructing ObjectGuard 'E' ---", "--- ObjectGuard 'E' - some: ---",
                            "--- ObjectGuard 'E' - some: 0 object(s) total ---", "--- ObjectGuard 'E' - all: ---",
                            "int: 0 object(s) (1-1):", "--- ObjectGuard 'E' - all: 0 object(s) total ---"));
}

TEST_F(ObjectGuardTest, TheManagerPassesRegistrationsToEveryGuard)
{
    Sample sample;
    ObjectGuard first(L"One");
    ObjectGuard second(L"Two");
    Base::ObjectGuardManager& guards = Base::ObjectGuardManager::getInstance();
    guards.registerObject(&sample, typeid(Sample));
    guards.registerSingleton(&sample, typeid(Sample));
    first.reportObjects(false, L"r");
    second.reportObjects(false, L"r");
    guards.unregisterObject(&sample, typeid(Sample));
    const std::vector<std::string> lines = traced();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  1: " + address(&sample)), 2);

    guards.addGuard(&first);
    guards.removeGuard(&first);
    int unknown = 0;
    guards.removeGuard(reinterpret_cast<ObjectGuard*>(&unknown));
    EXPECT_THAT(logged(),
                ElementsAre("ObjectGuardManagers attempts to add same guard twice",
                            "ObjectGuardManager attempts to remove unknown guard"));
}

TEST_F(ObjectGuardTest, MemoryStatusReportsTheMachineAndTheProcess)
{
    LogManager::getInstance().setLogLevel(Base::Trace, L"Base", Base::Info);
    Base::MemoryStatus::traceMemoryStatus();
    LogManager::getInstance().setLogLevel(Base::Trace, L"Base", Base::Warning);
    // Only the lines of this thread: the heartbeat and the watch-dog may write lines of their own
    // (Info in the trace) at any moment.
    std::vector<std::string> lines;
    std::string prefix;
    const std::string text = readFile(m_trace);
    for (const std::string& line :
         splitLines(m_traceOffset < text.size() ? text.substr(m_traceOffset) : std::string())) {
        const size_t open = line.find("](Info   ) ");
        if (open == std::string::npos) {
            continue;
        }
        const std::string message = line.substr(open + 11);
        if (prefix.empty() && message == "Physical RAM:") {
            prefix = line.substr(0, open);
        }
        if (!prefix.empty() && line.compare(0, open, prefix) == 0) {
            lines.push_back(message);
        }
    }
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "Physical RAM:");
    EXPECT_EQ(lines[4], "Virtual Memory:");
    const std::regex figure(R"(  (Total:  |Avail\.: |Used:   )(\d+) MB \( *(\w+)=(\d+)\))");
    const char* const names[] = {"dwTotalPhys", "dwAvailPhys", "delta", "dwTotalVirtual", "dwAvailVirtual", "delta"};
    for (int block = 0; block < 2; ++block) {
        unsigned long long bytes[3];
        for (int row = 0; row < 3; ++row) {
            const std::string& line = lines[1 + block * 4 + row];
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, figure)) << line;
            EXPECT_EQ(match[3].str(), names[block * 3 + row]);
            bytes[row] = std::stoull(match[4].str());
            if (row < 2) {
                EXPECT_EQ(std::stoull(match[2].str()), bytes[row] / Base::MemoryStatus::MEGA) << line;
            }
        }
        EXPECT_GT(bytes[0], 0u);
        EXPECT_EQ(bytes[2], bytes[0] - bytes[1]);
    }
    EXPECT_EQ(lines[8], "Process ID: " + std::to_string(::getpid()));
    const char* const counters[] = {
        "PageFaultCount:            ", "PeakWorkingSetSize:        ", "WorkingSetSize:            ",
        "QuotaPeakPagedPoolUsage:   ", "QuotaPagedPoolUsage:       ", "QuotaPeakNonPagedPoolUsage:",
        "PagefileUsage:             ", "PeakPagefileUsage:         "};
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(std::regex_match(
            lines[9 + i],
            std::regex("  " + std::regex_replace(std::string(counters[i]), std::regex(R"(\.)"), "\\.") + R"(\d+)")))
            << lines[9 + i];
    }
    EXPECT_GT(std::stoull(lines[10].substr(lines[10].find_last_of(' ') + 1)), 0u);
}

}  // namespace
