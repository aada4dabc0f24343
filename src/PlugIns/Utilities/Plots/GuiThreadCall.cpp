#include "PlugIns/Utilities/Plots/GuiThreadCall.h"

#include "PlugIns/Utilities/Thumbnails/PixmapCreationException.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace PlugIn {

namespace {

// One plot handed to the GUI thread. Every field is read and written under the hand-over's lock, so
// what crosses the threads is ordered by that lock, not by Qt's event queue alone.
struct QueuedPlot {
    std::function<QImage()> job;
    QImage result;
    std::exception_ptr failure;
    bool done = false;
    // Set by a caller that stopped waiting; the job then does not start.
    bool abandoned = false;
};

// The plots waiting for the GUI thread, and the condition their callers wait on. A leaf lock: held
// only to queue, take or finish a plot, never while a job runs.
struct HandOver {
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<std::shared_ptr<QueuedPlot>> waiting;
};

// An object of the module that holds the plug-in library, freed when the module is unloaded (the
// session unloads a module only after its exports have ended, and no plot outlives its export).
HandOver& handOver()
{
    static HandOver instance;
    return instance;
}

// On the GUI thread: runs the plots queued so far.
void runQueuedPlots()
{
    HandOver& shared = handOver();
    for (;;) {
        std::shared_ptr<QueuedPlot> plot;
        std::function<QImage()> job;
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            if (shared.waiting.empty()) {
                return;
            }
            plot = shared.waiting.front();
            shared.waiting.pop_front();
            if (plot->abandoned) {
                continue;
            }
            job.swap(plot->job);
        }
        QImage result;
        std::exception_ptr failure;
        try {
            result = job();
        } catch (...) {
            failure = std::current_exception();
        }
        // The job's copies of the data go here, on this thread.
        job = nullptr;
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            plot->result = std::move(result);
            plot->failure = failure;
            plot->done = true;
        }
        shared.finished.notify_all();
    }
}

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
    HandOver& shared = handOver();
    auto plot = std::make_shared<QueuedPlot>();
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        plot->job = std::move(job);
        shared.waiting.push_back(plot);
    }
    // The queued call carries nothing: the GUI thread takes the plot from the hand-over.
    QMetaObject::invokeMethod(application, &runQueuedPlots, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(shared.mutex);
    while (!plot->done) {
        if (isCleared(runningFlag)) {
            plot->abandoned = true;
            return QImage();
        }
        shared.finished.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (plot->failure) {
        std::rethrow_exception(plot->failure);
    }
    return std::move(plot->result);
}

}  // namespace PlugIn
