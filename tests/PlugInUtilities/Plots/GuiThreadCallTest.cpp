// Plots handed to the GUI thread: run there from other threads, at once on the GUI thread itself,
// and given up when the export is cancelled while the GUI thread is busy.
#include "PlugIns/Utilities/Plots/GuiThreadCall.h"

#include "Base/Core/Exception.h"
#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

TEST(GuiThreadCallTest, OnTheGuiThreadTheJobRunsAtOnce)
{
    GuiTest::application();
    QThread* ranOn = nullptr;
    const QImage image = PlugIn::runOnGuiThread(
        [&ranOn] {
            ranOn = QThread::currentThread();
            return whiteImage(3, 2);
        },
        nullptr);
    EXPECT_EQ(ranOn, QThread::currentThread());
    EXPECT_EQ(image.size(), QSize(3, 2));
}

TEST(GuiThreadCallTest, FromAWorkerTheJobRunsOnTheGuiThread)
{
    QApplication& application = GuiTest::application();
    std::atomic<bool> finished{false};
    QThread* ranOn = nullptr;
    QImage image;
    std::thread worker([&] {
        image = PlugIn::runOnGuiThread(
            [&ranOn] {
                ranOn = QThread::currentThread();
                return whiteImage(5, 4);
            },
            nullptr);
        finished = true;
    });
    EXPECT_TRUE(GuiTest::processEventsUntil([&] { return finished.load(); }, std::chrono::seconds(30)));
    worker.join();
    EXPECT_EQ(ranOn, application.thread());
    EXPECT_EQ(image.size(), QSize(5, 4));
}

TEST(GuiThreadCallTest, AnExceptionOfTheJobReachesTheCaller)
{
    GuiTest::application();
    std::atomic<bool> finished{false};
    std::wstring message;
    std::thread worker([&] {
        try {
            PlugIn::runOnGuiThread([]() -> QImage { throw Base::Exception(Base::String(L"plot failed")); }, nullptr);
        } catch (const Base::Exception& exception) {
            message = exception.getMessage();
        }
        finished = true;
    });
    EXPECT_TRUE(GuiTest::processEventsUntil([&] { return finished.load(); }, std::chrono::seconds(30)));
    worker.join();
    EXPECT_EQ(message, L"plot failed");
}

// A cancel that waits for the export on the GUI thread (which then runs no events) must not
// deadlock: the worker stops waiting once the flag is cleared, and the queued job never runs.
TEST(GuiThreadCallTest, ACancelWhileTheGuiThreadIsBusyEndsTheWait)
{
    GuiTest::application();
    std::atomic<bool> running{true};
    std::atomic<bool> jobRan{false};
    QImage image = whiteImage(1, 1);
    std::thread worker([&] {
        image = PlugIn::runOnGuiThread(
            [&jobRan] {
                jobRan = true;
                return whiteImage(2, 2);
            },
            &running);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running = false;
    worker.join();
    EXPECT_TRUE(image.isNull());
    QCoreApplication::processEvents();
    EXPECT_FALSE(jobRan.load());
}

}  // namespace
