#include "RuntimeLogTexts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>

#include <sys/wait.h>

#if defined(__SANITIZE_THREAD__)
// The bugcheck is logged from the fault's signal handler on purpose, as a last word before the
// program ends; the thread sanitizer would stop the child at that call instead.
extern "C" const char* __tsan_default_options()
{
    return "report_signal_unsafe=0";
}
#endif

namespace {

using RuntimeLog::errlogged;

// The faults themselves, left uninstrumented so that the processor faults first. Their accesses and
// results are volatile: an optimiser may drop an unused load or a call of a pure function.
#define FAULTING __attribute__((noinline, no_sanitize("undefined")))

[[maybe_unused]] FAULTING int readThroughNull()  // unused where a child cannot start threads
{
    volatile int* volatile pointer = nullptr;
    return *pointer;
}

// A C-library function that no sanitizer intercepts, so that the fault is in the library itself.
FAULTING int compareInTheCLibrary()
{
    const char* volatile text = nullptr;
    volatile int result = ::strverscmp(text, "1.0");
    return result;
}

// A fault that cannot become an exception ends the program after one Failure line in the
// error log. The child is forked, so it writes into the same log file as this process.
TEST(FaultLogDeathTest, UntranslatableFaultLeavesABugcheckLineInTheErrorLog)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto endedByFault = [](int status) {
        return (WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
    };
    const struct {
        std::string where;
        void (*fault)();
    } cases[] = {
        {"in foreign code", [] { compareInTheCLibrary(); }},
#if !defined(__SANITIZE_THREAD__)  // it cannot start threads in a child forked from threads
        {"on a thread without fault translation", [] { std::thread([] { readThroughNull(); }).join(); }},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        LogCapture capture;
        EXPECT_EXIT(
            {
                c.fault();
                std::_Exit(0);
            },
            endedByFault, "Bugcheck: Access violation " + c.where);
        const std::vector<std::string> logged = errlogged(capture);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_TRUE(std::regex_match(logged[0],
                                     std::regex("Failure: Bugcheck: Access violation " + c.where +
                                                " at 0x[0-9a-f]+( \\(.*\\))?; the program ends")))
            << logged[0];
    }
}

}  // namespace
