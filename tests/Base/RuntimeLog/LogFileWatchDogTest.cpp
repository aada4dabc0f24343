#include "RuntimeLogTexts.h"

#include "Base/Logging/DefaultLogHandler.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using RuntimeLog::contains;
using RuntimeLog::errlogged;
using Clock = std::chrono::steady_clock;

// A handler deleted at once does not wait out the watch-dog's start delay, yet the watch-dog
// has written its start message before the handler is gone.
TEST(LogFileWatchDogTest, DeletingTheHandlerEndsTheStartDelayEarly)
{
    TemporaryFolder folder;
    const std::string path = (folder.path() / "Early.log").string();
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Base", Base::Success);
    const Clock::time_point begin = Clock::now();
    {
        Base::DefaultLogHandler handler(Base::String(path, false), L"", true, false);
    }
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(3));
    EXPECT_TRUE(contains(errlogged(capture), "Success: Log file Watchdog facility starting, file " + path));
}

// Left alone, the watch-dog still starts only 5 seconds after its handler.
TEST(LogFileWatchDogTest, UndisturbedStartStillComesAfterFiveSeconds)
{
    TemporaryFolder folder;
    const std::string path = (folder.path() / "Late.log").string();
    const std::string started = "Success: Log file Watchdog facility starting, file " + path;
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Base", Base::Success);
    const Clock::time_point begin = Clock::now();
    auto handler = std::make_unique<Base::DefaultLogHandler>(Base::String(path, false), L"", true, false);
    ASSERT_TRUE(RuntimeLog::waitFor([&] { return contains(errlogged(capture), started); }));
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(4900));
    const Clock::time_point deleting = Clock::now();
    handler.reset();
    EXPECT_LT(Clock::now() - deleting, std::chrono::seconds(3));
}

}  // namespace
