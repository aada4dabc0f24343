#include "PlugIns/Utilities/Plots/GuiThreadCall.h"

#include "PlugIns/Utilities/Thumbnails/PixmapCreationException.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <exception>
#include <future>
#include <memory>

namespace PlugIn {

namespace {

// What the queued job and its waiting caller share: owned by both, so either may go first.
struct QueuedPlot {
    std::function<QImage()> job;
    std::promise<QImage> result;
    // Set by a caller that stopped waiting; the job then does not start.
    std::atomic<bool> abandoned{false};
};

bool isCleared(const std::atomic<bool>* runningFlag)
{
    return runningFlag != nullptr && !runningFlag->load();
}

}  // namespace

QImage runOnGuiThread(std::function<QImage()> job, const std::atomic<bool>* runningFlag)
{
    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        throw PixmapCreationException(Base::String(L"Plots can only be drawn within the application."));
    }
    if (QThread::currentThread() == application->thread()) {
        return job();
    }
    auto queued = std::make_shared<QueuedPlot>();
    queued->job = std::move(job);
    std::future<QImage> done = queued->result.get_future();
    QMetaObject::invokeMethod(
        application,
        [queued] {
            if (queued->abandoned.load()) {
                return;
            }
            try {
                queued->result.set_value(queued->job());
            } catch (...) {
                queued->result.set_exception(std::current_exception());
            }
            // The plot's copies of the data go with the job, on this thread.
            queued->job = nullptr;
        },
        Qt::QueuedConnection);
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (isCleared(runningFlag)) {
            queued->abandoned.store(true);
            return QImage();
        }
    }
    return done.get();
}

}  // namespace PlugIn
