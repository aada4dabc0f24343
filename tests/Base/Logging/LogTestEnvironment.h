#ifndef TESTS_BASE_LOGGING_LOGTESTENVIRONMENT_H
#define TESTS_BASE_LOGGING_LOGTESTENVIRONMENT_H

#include "Base/Core/String.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The process's sandbox: a temporary root that holds the log folder (through TMP) and the
// configuration file (through XDG_CONFIG_HOME), set up before anything reads the
// configuration, with time zone UTC so that time texts are predictable.
class LogTestEnvironment {
public:
    static LogTestEnvironment& get();

    const std::string& getRoot() const { return m_root; }
    // The folder of the manager's files: $TMP/Temporary LogTests Files/3.1
    std::string getLogFolder() const;
    // A fresh empty folder below the root.
    std::string createFolder(const std::string& name) const;
    void removeAll() const;

private:
    LogTestEnvironment();
    std::string m_root;
};

// Sets up the manager once per process (heartbeat off) unless it is already running.
void ensureLogging();

std::string readFile(const std::string& path);
std::string readFile(const Base::String& path);
std::vector<std::string> splitLines(const std::string& text);
size_t countOccurrences(const std::string& text, const std::string& part);
bool fileExists(const std::string& path);
std::vector<std::string> listFolder(const std::string& folder);
// Puts a folder where the log file would be, which can be neither opened as a file nor moved
// to the backups (its backup name is taken by a folder that cannot be removed).
void blockLogFile(const std::string& path);
void unblockLogFile(const std::string& path);

// A clock that tests move by hand.
struct FakeClock {
    static std::atomic<int64_t> now;
    static int64_t read() { return now.load(); }
};

// Runs the body in a new process of this test program, where the manager is untouched; the
// test fails when the body reports a failure there.
template <class Body> void runInFreshProcess(Body body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Failures of the child go where the parent shows them.
            ::dup2(2, 1);
            body();
            std::fflush(nullptr);
            const bool failed = ::testing::Test::HasFailure();
            LogTestEnvironment::get().removeAll();
            std::_Exit(failed ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

#endif

#ifndef TESTS_BASE_LOGGING_LOGTESTENVIRONMENT_MESSAGES
#define TESTS_BASE_LOGGING_LOGTESTENVIRONMENT_MESSAGES
// The message texts of the lines a file gained after offset, optionally of one level only
// (its seven-character text, e.g. "Warning").
std::vector<std::string> getMessagesSince(const Base::String& path, size_t offset, const std::string& level = "");
size_t getFileSize(const Base::String& path);
// Waits up to seconds for the condition; true when it became true.
template <class Condition> bool waitFor(Condition condition, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (condition()) {
            return true;
        }
        ::usleep(50000);
    }
    return condition();
}
#endif
