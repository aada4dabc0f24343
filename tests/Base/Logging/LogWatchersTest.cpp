#include "Base/Config/Configuration.h"
#include "Base/Logging/DefaultLogHandler.h"
#include "Base/Logging/HeartBeat.h"
#include "Base/Logging/LogManager.h"

#include "LogTestEnvironment.h"
#include "Support/ThreadWaits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>

namespace {

using Base::LogManager;
using Base::String;
using ::testing::HasSubstr;

// Notes the thread that logs a message of the given text.
class ThreadOfMessage : public Base::LogMessageHandler {
public:
    explicit ThreadOfMessage(std::string text) : m_text(std::move(text)) { }

    void handleMessage(Base::LogMessage* message) override
    {
        if (message != nullptr && message->getMessage().getString(false) == m_text) {
            m_thread = ThreadWaits::currentThreadId();
        }
    }
    String getFileName() const override { return String(); }
    String getInitialDate() const override { return String(); }

    pid_t getThread() const { return m_thread.load(); }

private:
    const std::string m_text;
    std::atomic<pid_t> m_thread{0};
};

class LogWatchersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureLogging();
        LogManager::getInstance().setLogLevel(Base::Errlog, L"Base", Base::Success);
        m_errlog = LogManager::getInstance().getErrlogFileName();
        m_offset = getFileSize(m_errlog);
        m_folder = LogTestEnvironment::get().createFolder("watched");
    }
    void TearDown() override
    {
        LogManager::getInstance().setLogLevel(Base::Errlog, L"Base", Base::Error);
        Base::Configuration::getInstance().setValue(L"Monitoring.FileRotate.Interval", 150L);
        Base::Configuration::getInstance().setValue(L"Monitoring.FileRotate.Size", 100000000L);
    }

    std::vector<std::string> newMessages(const std::string& level = "") const
    {
        return getMessagesSince(m_errlog, m_offset, level);
    }
    std::vector<std::string> newHeartBeatMessages() const
    {
        std::vector<std::string> messages = newMessages();
        messages.erase(std::remove_if(messages.begin(), messages.end(),
                                      [](const std::string& text) { return text.rfind("Heartbeat", 0) != 0; }),
                       messages.end());
        return messages;
    }
    bool hasNewMessage(const std::string& text) const
    {
        const std::vector<std::string> messages = newMessages();
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }

    String m_errlog;
    size_t m_offset = 0;
    std::string m_folder;
};

TEST_F(LogWatchersTest, WatchDogRotatesOnlyAFileGrownPastTheLimit)
{
    // The opening header: empty line, separator, banner, start line, separator.
    const long headerSize = 2 + 69 + 3 + 20 + 20 + 2 + 69;
    Base::Configuration::getInstance().setValue(L"Monitoring.FileRotate.Interval", 1L);
    Base::Configuration::getInstance().setValue(L"Monitoring.FileRotate.Size", headerSize);
    const std::string path = m_folder + "/Watched.log";
    const std::string started = "Log file Watchdog facility starting, file " + path;
    ThreadOfMessage watchDog(started);
    LogManager::getInstance().addHandler(Base::Success, watchDog);
    Base::DefaultLogHandler handler(String(path, false), L"W", true, false);
    ASSERT_EQ(handler.size(), headerSize);

    ASSERT_TRUE(waitFor([&] { return hasNewMessage(started); }, 15));
    LogManager::getInstance().removeHandler(watchDog);
    const pid_t thread = watchDog.getThread();
    ASSERT_NE(thread, 0);
    // Several checks pass at exactly the limit without a rotation. Each check ends with the
    // watch-dog going back into its periodic wait: one voluntary switch of its thread. Four more,
    // and asleep again, are at least three checks done.
    const long switches = ThreadWaits::voluntarySwitches(thread);
    ASSERT_TRUE(ThreadWaits::waitUntil(
        [&] { return ThreadWaits::voluntarySwitches(thread) >= switches + 4 && ThreadWaits::waitsInFutex(thread); }));
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/Backup"));

    Base::LogMessage message(L"Base", Base::Error, Base::Errlog);
    message.getStream() << L"one byte too many";
    handler.handleMessage(&message);
    const std::string rotated = "Rotated logfile >" + path + "<";
    ASSERT_TRUE(waitFor([&] { return hasNewMessage(rotated); }, 15));
    const std::vector<std::string> info = newMessages("Info   ");
    const auto rotating = std::find(info.begin(), info.end(), "Rotating logfile >" + path + "<");
    EXPECT_TRUE(rotating != info.end() && std::next(rotating) != info.end() && *std::next(rotating) == rotated);
    EXPECT_EQ(std::filesystem::directory_iterator(m_folder + "/Backup") != std::filesystem::directory_iterator(), true);
    EXPECT_THAT(readFile(m_errlog), HasSubstr("[Base       ][  LogFile_Watchdog](Info   ) " + rotated + "\r\n"));
    EXPECT_THAT(readFile(path), HasSubstr("\r\nW\r\nLogfile continued on  "));
    EXPECT_THAT(readFile(path), ::testing::Not(HasSubstr("one byte too many")));
}

TEST_F(LogWatchersTest, DeletingAHandlerWaitsForItsWatchDogToStartAndStop)
{
    const std::string path = m_folder + "/Short.log";
    {
        Base::DefaultLogHandler handler(String(path, false), L"", true, false);
    }
    // The watch-dog's thread had finished its start before the handler was gone.
    EXPECT_TRUE(hasNewMessage("Log file Watchdog facility starting, file " + path));
}

TEST_F(LogWatchersTest, HeartBeatWritesAliveMessagesAndALastOneAtStop)
{
    // The configured period is 1 second.
    auto heartBeat = std::make_unique<Base::HeartBeat>();
    const std::string alive = "Heartbeat timestamp -- alive, up and running";
    ASSERT_TRUE(waitFor(
        [&] {
            const std::vector<std::string> messages = newHeartBeatMessages();
            return std::count(messages.begin(), messages.end(), alive) >= 2;
        },
        15));
    const size_t timed = [&] {
        const std::vector<std::string> messages = newHeartBeatMessages();
        return static_cast<size_t>(std::count(messages.begin(), messages.end(), alive));
    }();
    heartBeat->stop();
    const std::vector<std::string> messages = newHeartBeatMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Heartbeat clock starting up");
    EXPECT_EQ(messages.back(), "Heartbeat clock stopped");
    EXPECT_EQ(messages[messages.size() - 2], alive);
    EXPECT_GE(static_cast<size_t>(std::count(messages.begin(), messages.end(), alive)), timed + 1);
    // Written by the thread the pool knows as "Heartbeat", and into the trace as well.
    EXPECT_THAT(readFile(m_errlog), HasSubstr("[Base       ][         Heartbeat](Info   ) " + alive + "\r\n"));
    EXPECT_THAT(readFile(LogManager::getInstance().getTraceFileName()), HasSubstr("(Success) Heartbeat clock stopped"));
}

TEST_F(LogWatchersTest, HeartBeatStoppedAtOnceStillStartsAndStops)
{
    Base::HeartBeat heartBeat;
    heartBeat.stop();
    const std::vector<std::string> messages = newHeartBeatMessages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.front(), "Heartbeat clock starting up");
    EXPECT_EQ(messages.back(), "Heartbeat clock stopped");
    EXPECT_LE(messages.size(), 3u);
}

}  // namespace
