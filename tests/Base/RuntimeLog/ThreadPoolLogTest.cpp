#include "RuntimeLogTexts.h"

#include "Base/Core/Exception.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/Thread.h"
#include "Base/Threads/ThreadPool.h"
#include "Base/Threads/ThreadPoolThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <regex>

namespace {

using RuntimeLog::contains;
using RuntimeLog::errlogged;
using RuntimeLog::traced;

enum class Ending { Returns, ThrowsBaseException, ThrowsOther };

class EndingRunnable : public Base::Runnable {
public:
    EndingRunnable(Ending ending, const Base::String& name) : m_ending(ending), m_name(name.substr(0, 18)) { }
    void run() override
    {
        m_thread = Base::Thread::currentThread();
        // The pool records the name once the thread has begun: the lines written after that
        // carry it.
        for (int i = 0; i < 500 && Base::ThreadPool::getInstance().getThreadName(m_thread) != m_name; ++i) {
            ::usleep(10000);
        }
        if (m_ending == Ending::ThrowsBaseException) {
            throw Base::Exception(L"disk gone");
        }
        if (m_ending == Ending::ThrowsOther) {
            throw 42;
        }
    }
    uint64_t getThread() const { return m_thread.load(); }

private:
    Ending m_ending;
    Base::String m_name;
    std::atomic<uint64_t> m_thread{0};
};

std::string toHex(uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

const char* const threadStart = "Info: THREAD START: ThreadPoolThread entering m_runnable->run() ...";
const char* const threadEnd = "Info: THREAD END: ThreadPoolThread returned from m_runnable->run().";

// A pool thread names itself, traces the start and end of every runnable, and turns what a
// runnable throws into one error-log line written by that thread; it then serves the next one.
TEST(ThreadPoolLogTest, RunnableStartEndAndBugcheckTexts)
{
    const struct {
        Ending ending;
        std::string name;
        std::string bugcheck;  // empty: none
    } cases[] = {
        {Ending::Returns, "RL.Worker", ""},
        {Ending::ThrowsBaseException, "RL.Worker", "Thread experienced bugcheck: 'disk gone'"},
        {Ending::ThrowsOther, "RL.Worker", "Thread experienced bugcheck"},
        // The line prefix holds the first 18 characters; the naming line the whole name.
        {Ending::ThrowsBaseException, "RL.AVeryLongWorkerName", "Thread experienced bugcheck: 'disk gone'"},
    };
    const std::regex extension("Info: [0-9]+ ThreadLane::extendThreads\\(\\) [0-9]+");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.bugcheck);
        LogCapture capture;
        capture.setLevel(Base::Trace, L"Base", Base::Info);
        EndingRunnable runnable(c.ending, Base::String(c.name, false));
        std::unique_ptr<Base::ThreadPoolThreadWrapper> wrapper(
            Base::ThreadPool::getInstance().getThread(0, Base::String(c.name, false), &runnable, true));
        ASSERT_TRUE(wrapper);
        wrapper->wait();
        ASSERT_TRUE(RuntimeLog::waitFor([&] { return contains(traced(capture), threadEnd); }));
        wrapper.reset();

        // The naming line comes from the caller once the thread has begun, so it may fall
        // anywhere among the lines of the pool thread, which keep their order.
        const std::string named = "Info: Thread >" + toHex(runnable.getThread()) + "< has been named >" + c.name + "<";
        std::vector<std::string> expected = {threadStart};
        if (!c.bugcheck.empty()) {
            expected.push_back("Error: " + c.bugcheck);
        }
        expected.push_back(threadEnd);
        std::vector<std::string> seen;
        int namings = 0;
        for (const std::string& message : traced(capture)) {
            if (message == named) {
                ++namings;
            } else if (!std::regex_match(message, extension)) {  // a lane that has to grow says so
                seen.push_back(message);
            }
        }
        EXPECT_EQ(namings, 1);
        EXPECT_EQ(seen, expected);

        const std::vector<std::string> errors = errlogged(capture);
        EXPECT_EQ(errors,
                  c.bugcheck.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Error: " + c.bugcheck});
        if (!c.bugcheck.empty()) {
            const std::string shortName = c.name.substr(0, 18);
            const std::string column = "][" + std::string(18 - shortName.size(), ' ') + shortName + "](Error  ) ";
            bool byTheThread = false;
            for (const std::string& line : capture.getTraceLines()) {
                byTheThread = byTheThread || line.find(column + c.bugcheck) != std::string::npos;
            }
            EXPECT_TRUE(byTheThread);
        }
    }
}

// With the trace of the package at Error, a runnable leaves no start and end lines, while
// its bugcheck still reaches the error log.
TEST(ThreadPoolLogTest, StartAndEndNeedTheInfoLevel)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Base", Base::Error);
    EndingRunnable runnable(Ending::ThrowsBaseException, L"RL.Quiet");
    std::unique_ptr<Base::ThreadPoolThreadWrapper> wrapper(
        Base::ThreadPool::getInstance().getThread(0, L"RL.Quiet", &runnable, true));
    ASSERT_TRUE(wrapper);
    wrapper->wait();
    ASSERT_TRUE(RuntimeLog::waitFor(
        [&] { return contains(errlogged(capture), "Error: Thread experienced bugcheck: 'disk gone'"); }));
    ::usleep(100000);
    const std::vector<std::string> trace = traced(capture);
    EXPECT_FALSE(contains(trace, threadStart));
    EXPECT_FALSE(contains(trace, threadEnd));
    for (const std::string& message : trace) {
        EXPECT_EQ(message.find("has been named"), std::string::npos) << message;
    }
}

// A lane whose threads are all busy grows by one thread and says so, with its own address
// as a decimal number and its thread count before the growth.
TEST(ThreadPoolLogTest, ExtensionOfABusyLaneIsTraced)
{
    Base::ThreadLanePolicies policies;
    policies.addPolicy(Base::ThreadLaneDimensionPolicy(Base::ThreadLaneDimension(1)));
    policies.addPolicy(Base::ThreadLaneExtensibilityPolicy(Base::ThreadLaneExtensibility(1)));  // up to 2 threads
    const int lane = Base::ThreadPool::getInstance().createThreadLane(policies);

    class GateRunnable : public Base::Runnable {
    public:
        void run() override
        {
            started = true;
            while (!released) {
                ::usleep(1000);
            }
        }
        std::atomic<bool> started{false};
        std::atomic<bool> released{false};
    } busy;
    std::unique_ptr<Base::ThreadPoolThreadWrapper> first(Base::ThreadPool::getInstance().getThread(lane, &busy, true));
    ASSERT_TRUE(first);
    ASSERT_TRUE(RuntimeLog::waitFor([&] { return busy.started.load(); }));

    LogCapture capture;
    capture.setLevel(Base::Trace, L"Base", Base::Info);
    EndingRunnable second(Ending::Returns, L"");
    std::unique_ptr<Base::ThreadPoolThreadWrapper> next(Base::ThreadPool::getInstance().getThread(lane, &second, true));
    ASSERT_TRUE(next);
    next->wait();
    busy.released = true;
    first->wait();
    int extensions = 0;
    for (const std::string& message : traced(capture)) {
        extensions +=
            std::regex_match(message, std::regex("Info: [1-9][0-9]* ThreadLane::extendThreads\\(\\) 1")) ? 1 : 0;
    }
    EXPECT_EQ(extensions, 1);
    first.reset();
    next.reset();
    Base::ThreadPool::getInstance().shutdownThreadLane(lane);
}

}  // namespace
