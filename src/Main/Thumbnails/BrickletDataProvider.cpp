/*
 * Serves a queue of requests from one pool thread. enqueueRequest starts that thread when needed;
 * run() moves each request from the queue into a Running entry and launches a processor thread for
 * it. The result comes back as a queued call to slot_brickletDataProcessed, which marks the entry
 * delivered and passes the request on, or deletes it if it was withdrawn in the meantime.
 * takeFinishedThreads later removes entries that nobody needs. The queue, the entries and their
 * flags share queueMutex, while waiting for threads and releasing them happen outside it.
 */
#include "Main/Thumbnails/BrickletDataProvider.h"

#include "Base/Config/Configuration.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/ThreadPolicies.h"
#include "Base/Threads/ThreadPool.h"
#include "Base/Threads/ThreadSafety.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QMetaObject>

#include <algorithm>

namespace Main {

namespace {

const Base::String providerPackage(L"Main");

// Gives a name for the traces even when the descriptor is null or has no chunk bricklet yet.
Base::String providerFileName(const Store::BrickletDescriptor* descriptor)
{
    return descriptor != nullptr && descriptor->getChunkBricklet() != nullptr ? descriptor->getFileName()
                                                                              : Base::String(L"<unknown>");
}

Base::String providerFileName(const ProcessedBrickletData* data)
{
    return providerFileName(data != nullptr ? data->getBrickletDescriptor() : nullptr);
}

// The processor lane of the program run: made at the first launch, shut down with its provider.
Base::StdMutex laneMutex;
int processorLane KESTRELLE_GUARDED_BY(laneMutex) = 0;

}  // namespace

BrickletDataProvider::BrickletDataProvider()
{
    setObjectName(QStringLiteral("Main::BrickletDataProvider"));
    // The processor threads' signal crosses to this object's thread in a queued call, and Qt can
    // store the pointer argument for that only if its type is registered.
    qRegisterMetaType<ProcessedBrickletData*>("ProcessedBrickletData*");
}

BrickletDataProvider::~BrickletDataProvider()
{
    // Comes first, so that the provider's thread has ended and adds no more entries while the list
    // is taken over below.
    stop();
    std::vector<std::unique_ptr<Running>> released;
    std::vector<std::unique_ptr<Running>> left;
    {
        Base::MutexWrapper lock(queueMutex);
        released = takeFinishedThreads();
        left.swap(runningThreads);
    }
    // What is left was handed to a slot that will not run any more (its events go with this object)
    // or is still to end: the provider waits for the ends and deletes the requests it still holds.
    for (auto& entry : left) {
        while (!entry->thread->isFinished()) {
            entry->thread->waitFinished(500);
        }
        // A delivered request belongs to the receiver or was deleted by the slot as withdrawn, so
        // deleting it here would free it twice.
        if (!entry->delivered) {
            delete entry->request;
        }
    }
    // Releasing the entries waits for their pool threads to leave run(); the lane they run on is
    // shut down only after that.
    left.clear();
    delete threadWrapper;
    threadWrapper = nullptr;
    releaseProcessorLane();
}

int BrickletDataProvider::getLaneDimension()
{
    static const int dimension =
        Base::Configuration::getInstance().getIntegerValue(L"Debug.Main.BrickletDataProvider.ThreadLaneDimension", 4);
    return dimension;
}

int BrickletDataProvider::getLanePriority()
{
    static const int priority =
        Base::Configuration::getInstance().getIntegerValue(L"Debug.Main.BrickletDataProvider.ThreadLanePriority", 3);
    return priority;
}

int BrickletDataProvider::getProcessorLane()
{
    // Held while the lane is created as well, so that two callers cannot both find 0 and make two
    // lanes. Zero stands for no lane yet.
    Base::StdLock lock(laneMutex);
    if (processorLane == 0) {
        Base::ThreadLanePolicies policies;
        // A dimension below one would give a lane that never runs anything.
        policies.addPolicy(Base::ThreadLaneDimensionPolicy(Base::ThreadLaneDimension(std::max(1, getLaneDimension()))));
        policies.addPolicy(Base::ThreadLanePriorityPolicy(Base::RawThread::Priority(getLanePriority())));
        policies.addPolicy(Base::ThreadLaneExtensibilityPolicy(Base::ThreadLaneExtensibility(0)));
        processorLane = Base::ThreadPool::getInstance().createThreadLane(policies);
    }
    return processorLane;
}

void BrickletDataProvider::releaseProcessorLane()
{
    int lane = 0;
    {
        Base::StdLock lock(laneMutex);
        lane = processorLane;
        // Set back to 0 under the lock, so that a later launch makes a new lane instead of using
        // the number of one being shut down.
        processorLane = 0;
    }
    if (lane != 0) {
        Base::ThreadPool::getInstance().shutdownThreadLane(lane);
    }
}

bool BrickletDataProvider::isRunning() const
{
    Base::MutexWrapper lock(queueMutex);
    // The wrapper alone does not tell: it stays set after the run has ended by itself, until
    // releaseEndedThread lets it go.
    return threadWrapper != nullptr && !finished;
}

int BrickletDataProvider::getQueueLength() const
{
    Base::MutexWrapper lock(queueMutex);
    return static_cast<int>(requests.size());
}

void BrickletDataProvider::resumeReading()
{
    if (isRunning()) {
        return;
    }
    // A thread that has ended by itself: its run is left only to return.
    releaseEndedThread();
    {
        Base::MutexWrapper lock(queueMutex);
        // Both flags are reset before the thread is asked for. The run may begin at once, and an
        // old stopRequested would end it before it served anything.
        stopRequested = false;
        finished = false;
    }
    threadWrapper = Base::ThreadPool::getInstance().getThread(0, this, true);
    if (threadWrapper == nullptr) {
        // The requests stay queued; as isRunning() is then false, the next enqueueRequest tries
        // again.
        BASE_ERRLOG(providerPackage, Base::Error, L"BrickletDataProvider: No thread for serving the requests");
    }
}

void BrickletDataProvider::enqueueRequest(ProcessedBrickletData* data)
{
    // Called before the lock is taken, because it locks queueMutex itself.
    resumeReading();
    {
        Base::MutexWrapper lock(queueMutex);
        requests.push_back(data);
        BASE_TRACE(providerPackage, Base::Info,
                   L"BrickletDataProvider: Enqueued process request for >"
                       << providerFileName(data) << L"< (" << requests.size() << L" bricklets in queue)");
    }
    queueCondition.wakeAll();
}

void BrickletDataProvider::run()
{
    BASE_TRACE(providerPackage, Base::Info, L"BrickletDataProvider: Thread started");
    {
        Base::MutexLocker lock(queueMutex);
        for (;;) {
            // The stop is looked at before each request, so whatever is still queued then stays in
            // the queue for a later resumeReading.
            while (!requests.empty() && !stopRequested) {
                ProcessedBrickletData* request = requests.front();
                requests.pop_front();
                BASE_TRACE(providerPackage, Base::Info,
                           L"BrickletDataProvider: Dequeued process request for >" << providerFileName(request)
                                                                                   << L"< (" << requests.size()
                                                                                   << L" bricklets left in queue)");
                std::vector<std::unique_ptr<Running>> released = takeFinishedThreads();
                // Listed before the lock is given up, so that a withdrawal finds it.
                auto entry = std::make_unique<Running>();
                entry->request = request;
                entry->descriptor = request != nullptr ? request->getBrickletDescriptor() : nullptr;
                entry->thread = std::make_unique<BrickletDataProcessorThread>(processingEnd);
                // The signal is emitted on a pool thread while this object lives on the GUI
                // thread, so the default connection type queues the call and the slot runs on the
                // GUI thread.
                connect(entry->thread.get(), &BrickletDataProcessorThread::sig_brickletDataProcessed, this,
                        &BrickletDataProvider::slot_brickletDataProcessed);
                // The pointer stays good when the vector grows, since only the unique_ptrs move,
                // and the launching flag keeps the entry from being removed.
                Running* launched = entry.get();
                runningThreads.push_back(std::move(entry));
                // Given up for both steps below: releasing entries waits for their threads, and
                // launch takes queueMutex itself.
                lock.unlock();
                released.clear();
                launch(launched);
                lock.lock();
            }
            if (stopRequested) {
                break;
            }
            BASE_TRACE(providerPackage, Base::Info, L"BrickletDataProvider: Waiting for bricklets to process");
            queueCondition.waitUntil(
                lock, [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return !requests.empty() || stopRequested; });
        }
    }
    // After a stop the run stays until each processor thread has ended. A thread sets finished
    // before it rings, and a ring is remembered. If the last one ends just after active was
    // counted as 1, the wait returns at once and the next count gives 0. The 500 ms limit only
    // repeats the count.
    for (;;) {
        int active = 0;
        {
            Base::MutexWrapper lock(queueMutex);
            for (const auto& entry : runningThreads) {
                if (!entry->thread->isFinished()) {
                    ++active;
                    BASE_TRACE(providerPackage, Base::Success,
                               L"BrickletDataProvider: Processing >" << providerFileName(entry->descriptor)
                                                                     << L"< is still active");
                }
            }
        }
        if (active == 0) {
            BASE_TRACE(providerPackage, Base::Info, L"BrickletDataProvider: No more processing is active");
            break;
        }
        BASE_TRACE(providerPackage, Base::Info,
                   L"BrickletDataProvider: Processing for " << active << L" file chain(s) is active");
        processingEnd->wait(500);
    }
    {
        Base::MutexWrapper lock(queueMutex);
        finished = true;
        // Woken under the lock; after it the run only writes a trace and returns, which
        // releaseEndedThread waits for.
        finishedCondition.wakeAll();
    }
    BASE_TRACE(providerPackage, Base::Info, L"BrickletDataProvider: Thread finished");
}

void BrickletDataProvider::launch(Running* entry)
{
    // The entry stays listed while this runs (it is marked as launching): its run may end before
    // the pool's hand-over returns here.
    BASE_TRACE(providerPackage, Base::Info,
               L"BrickletDataProvider: Launch DataProcessor thread for >" << providerFileName(entry->descriptor)
                                                                          << L"< ");
    const int lane = getProcessorLane();
    if (entry->thread->startProcessing(entry->request, lane)) {
        Base::MutexWrapper lock(queueMutex);
        // From here on another thread may remove the entry as soon as its run has ended, so
        // nothing may touch it once the lock is given up.
        entry->launching = false;
        return;
    }
    BASE_ERRLOG(providerPackage, Base::Error,
                L"BrickletDataProvider: No processor thread for >" << providerFileName(entry->descriptor)
                                                                   << L"< - the request is returned unprocessed");
    ProcessedBrickletData* request = nullptr;
    std::vector<std::unique_ptr<Running>> released;
    {
        Base::MutexWrapper lock(queueMutex);
        // A request that is still wanted goes back through the slot like a normal result. A
        // withdrawn one is not marked as returned, so takeFinishedThreads below deletes it.
        if (!entry->withdrawn) {
            entry->returnedHere = true;
            request = entry->request;
        }
        entry->launching = false;
        released = takeFinishedThreads();
    }
    if (request != nullptr) {
        // Queued, because this runs on the provider's thread while the slot and the receiver
        // belong on the GUI thread. Only the local pointer is used, not the entry.
        QMetaObject::invokeMethod(
            this, [this, request]() { slot_brickletDataProcessed(request); }, Qt::QueuedConnection);
    }
}

std::vector<std::unique_ptr<BrickletDataProvider::Running>> BrickletDataProvider::takeFinishedThreads()
{
    std::vector<std::unique_ptr<Running>> released;
    for (auto it = runningThreads.begin(); it != runningThreads.end();) {
        Running& entry = **it;
        // isFinished() locks the thread's own mutex while queueMutex is held. That order must be
        // kept: the processor thread never asks for queueMutex while holding its own.
        if (entry.launching || !entry.thread->isFinished()) {
            ++it;
            continue;
        }
        // An ended entry has three outcomes: handed on but not delivered, it stays for the slot to
        // find; delivered, it goes and its request is left alone; never handed on, it goes
        // together with its request.
        const bool handedOn = entry.returnedHere || entry.thread->wasEmitted();
        if (handedOn && !entry.delivered) {
            // On its way to the slot, which decides.
            ++it;
            continue;
        }
        if (!handedOn) {
            // Reached when the run was withdrawn before it emitted, or when the request had no
            // descriptor. Nobody else holds the request then.
            delete entry.request;
        }
        disconnect(entry.thread.get(), nullptr, this, nullptr);
        released.push_back(std::move(*it));
        it = runningThreads.erase(it);
    }
    return released;
}

void BrickletDataProvider::dequeueRequest(const Store::BrickletDescriptor* descriptor)
{
    // Matches are collected under the lock and deleted or waited for after it, so that the
    // provider's thread can go on launching other requests meanwhile.
    std::vector<ProcessedBrickletData*> dropped;
    std::vector<BrickletDataProcessorThread*> underWay;
    std::vector<Base::String> names;
    size_t left = 0;
    {
        Base::MutexWrapper lock(queueMutex);
        for (auto it = requests.begin(); it != requests.end();) {
            // The search goes on after a hit, since several requests may be queued for the same
            // bricklet. Null requests are passed over.
            if (*it != nullptr && (*it)->getBrickletDescriptor() == descriptor) {
                dropped.push_back(*it);
                it = requests.erase(it);
                BASE_TRACE(providerPackage, Base::Info,
                           L"BrickletDataProvider: Dequeued process request for >" << providerFileName(descriptor)
                                                                                   << L"< (" << requests.size()
                                                                                   << L" bricklets left in queue)");
            } else {
                ++it;
            }
        }
        left = requests.size();
        for (const auto& entry : runningThreads) {
            if (entry->descriptor != descriptor || entry->withdrawn || entry->delivered) {
                continue;
            }
            BASE_TRACE(providerPackage, Base::Info,
                       L"BrickletDataProvider: Check processing state for >" << providerFileName(descriptor) << L"< ("
                                                                             << left << L" bricklets left in queue)");
            entry->withdrawn = true;
            // False means that the run has not begun or has already ended, so there is nothing to
            // wait for. If it has emitted, the call is still on its way, and the slot drops the
            // request because the entry is marked withdrawn.
            if (entry->thread->withdraw()) {
                underWay.push_back(entry->thread.get());
            }
        }
    }
    for (ProcessedBrickletData* request : dropped) {
        delete request;
    }
    // The listed threads stay until this returns: only ended and released entries are removed, and
    // these are released here at the earliest.
    for (BrickletDataProcessorThread* thread : underWay) {
        while (!thread->isFinished()) {
            BASE_TRACE(providerPackage, Base::Info,
                       L"BrickletDataProvider: Wait for processing finished for >"
                           << providerFileName(descriptor) << L"< (" << left << L" bricklets left in queue)");
            thread->waitFinished(500);
        }
    }
    // Declared before the lock on purpose: locals are destroyed in reverse order, so queueMutex is
    // free again before the entries go and wait for their pool threads.
    std::vector<std::unique_ptr<Running>> released;
    Base::MutexWrapper lock(queueMutex);
    released = takeFinishedThreads();
}

void BrickletDataProvider::dequeueRequest(ProcessedBrickletData* data)
{
    std::vector<BrickletDataProcessorThread*> underWay;
    bool queued = false;
    {
        Base::MutexWrapper lock(queueMutex);
        const auto found = std::find(requests.begin(), requests.end(), data);
        if (found != requests.end()) {
            requests.erase(found);
            queued = true;
        }
        // The name is read only from a request found in the queue. Any other pointer may already
        // belong to the receiver and be gone, so it is compared but not followed.
        BASE_TRACE(providerPackage, Base::Info,
                   L"BrickletDataProvider: Dequeued process request for >"
                       << (queued ? providerFileName(data) : Base::String(L"<unknown>")) << L"< (" << requests.size()
                       << L" bricklets left in queue)");
        for (const auto& entry : runningThreads) {
            // A delivered entry can stay listed until its thread has ended. By then the receiver
            // may have deleted the request and a new one may have the same address, so such an
            // entry must not match.
            if (entry->request != data || entry->withdrawn || entry->delivered) {
                continue;
            }
            entry->withdrawn = true;
            if (entry->thread->withdraw()) {
                underWay.push_back(entry->thread.get());
            }
        }
    }
    if (queued) {
        delete data;
    }
    for (BrickletDataProcessorThread* thread : underWay) {
        while (!thread->isFinished()) {
            thread->waitFinished(500);
        }
    }
    std::vector<std::unique_ptr<Running>> released;
    Base::MutexWrapper lock(queueMutex);
    released = takeFinishedThreads();
}

void BrickletDataProvider::stopReading()
{
    bool stopping = false;
    {
        Base::MutexWrapper lock(queueMutex);
        // A second stop, or one after the run has ended by itself, skips the waiting and only
        // releases the thread.
        stopping = threadWrapper != nullptr && !finished && !stopRequested;
    }
    if (stopping) {
        BASE_TRACE(providerPackage, Base::Info,
                   L"BrickletDataProvider: Stop reading " << L"(" << getQueueLength() << L" bricklets left in queue)");
        {
            Base::MutexWrapper lock(queueMutex);
            stopRequested = true;
        }
        queueCondition.wakeAll();
        Base::MutexLocker lock(queueMutex);
        // The run sets finished only after its processor threads have ended, so the caller is held
        // up that long. This cannot lock up, because their results are queued for the slot and do
        // not need the GUI thread now.
        while (!finished) {
            BASE_TRACE(providerPackage, Base::Info,
                       L"BrickletDataProvider: Waiting for reading stopped " << L"(" << requests.size()
                                                                             << L" bricklets left in queue)");
            // The time limit only repeats the trace; the end itself is signalled through the flag.
            finishedCondition.waitUntil(lock, 500, [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return finished; });
        }
    }
    BASE_TRACE(providerPackage, Base::Info,
               L"BrickletDataProvider: Reading stopped " << L"(" << getQueueLength() << L" bricklets left in queue)");
    // The run has set its end; this waits for its last statements only.
    releaseEndedThread();
    Base::MutexWrapper lock(queueMutex);
    stopRequested = false;
}

void BrickletDataProvider::releaseEndedThread()
{
    // To be called without queueMutex and only once finished is set: the run needs that lock to
    // reach its end, and waiting while holding it would never return.
    if (threadWrapper != nullptr) {
        threadWrapper->wait();
        delete threadWrapper;
        threadWrapper = nullptr;
    }
}

void BrickletDataProvider::stop()
{
    if (isRunning()) {
        stopReading();
    }
    std::deque<ProcessedBrickletData*> dropped;
    {
        Base::MutexWrapper lock(queueMutex);
        // Emptied after the thread has ended, so no request is being taken out meanwhile. Results
        // already emitted are not withdrawn by this and still arrive through the slot.
        dropped.swap(requests);
    }
    for (ProcessedBrickletData* request : dropped) {
        delete request;
    }
}

void BrickletDataProvider::slot_brickletDataProcessed(ProcessedBrickletData* pProcData)
{
    bool withdrawn = false;
    std::vector<std::unique_ptr<Running>> released;
    {
        Base::MutexWrapper lock(queueMutex);
        for (const auto& entry : runningThreads) {
            // The address alone is not enough: an older, delivered entry may have had a request at
            // the same address. Only an entry that was handed on and not yet delivered is the
            // sender of this call.
            if (entry->request == pProcData && !entry->delivered &&
                (entry->returnedHere || entry->thread->wasEmitted())) {
                // Set before takeFinishedThreads, which can then release the entry in the same
                // pass. If the slot comes before the thread's finish(), the entry waits for a
                // later pass.
                entry->delivered = true;
                withdrawn = entry->withdrawn;
                break;
            }
        }
        released = takeFinishedThreads();
    }
    // takeFinishedThreads leaves a request that was handed on alone, so a withdrawn one has to be
    // deleted here.
    if (withdrawn) {
        delete pProcData;
        return;
    }
    BASE_TRACE(providerPackage, Base::Info,
               L"BrickletDataProvider: Bricklet data >" << providerFileName(pProcData)
                                                        << L"< prepared for generating icon");
    queueCondition.wakeAll();
    // From here the request is the receiver's; the provider no longer reads or deletes it.
    emit sig_brickletDataProcessed(pProcData);
}

}  // namespace Main
