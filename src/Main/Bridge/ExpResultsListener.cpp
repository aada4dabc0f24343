#include "Main/Bridge/ExpResultsListener.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Main/Application/Application.h"
#include "Main/Application/MainLog.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <exception>

namespace Main {

namespace {

// Touched on the GUI thread only.
ExpResultsListenerPrivate* bridgeInstance = nullptr;

// How long one slice of queued events may keep the GUI thread from its event loop.
constexpr std::chrono::milliseconds sliceBudget(5);

// Bricklet additions handed on as one run: a run costs each listener's model about one insertion
// (a proxy over a large model rebuilds its whole map at each) and some microseconds a row: the next
// run is as long as the last one's time a row lets it be within the budget, and at most twice as
// long as the last, so that a limit grows only on runs that showed what they cost. The views repaint
// after each turn of the event loop, so a run and a repaint together stay well within a timer's
// tolerable pause: a slice starts no run it could not end within its budget.
constexpr std::chrono::microseconds runBudget(4000);
constexpr size_t firstRunLimit = 64;
constexpr size_t smallestRunLimit = 8;
constexpr size_t largestRunLimit = 8192;

Store::ExpResultManager& resultManager()
{
    return Store::LoadManager::getInstance().getExperimentResults();
}

// Calls a handler; what it throws is logged, so that the next handler still runs.
template <typename Handler> void handOn(const Handler& handler)
{
    try {
        handler();
    } catch (const Base::Exception& exception) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"MainThread experienced bugcheck: '" << exception.getMessage() << L"'");
    } catch (const std::exception& exception) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"MainThread experienced bugcheck: '" << Base::String(exception.what(), false) << L"'");
    }
}

bool isGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

}  // namespace

// Counts the frames that hand events on, so that a bridge whose last listener left from inside a
// handler is deleted only once its frames have returned.
class ExpResultsListenerPrivate::DeliveryScope {
public:
    explicit DeliveryScope(ExpResultsListenerPrivate& bridge) : m_bridge(bridge) { ++m_bridge.m_deliveryDepth; }
    ~DeliveryScope() { --m_bridge.m_deliveryDepth; }

    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    ExpResultsListenerPrivate& m_bridge;
};

ExpResultsListenerPrivate::ExpResultsListenerPrivate() : m_runLimit(firstRunLimit)
{
    qRegisterMetaType<Store::ExpResultsEvent>("Store::ExpResultsEvent");
    // While cancelLoad waits for a load to stop, the GUI thread keeps handing events on: a load
    // thread held by an announcement could not stop otherwise. The service finds the bridge of the
    // moment, so it never outlives one.
    if (Application* application = Application::instance()) {
        application->setCancelWaitService([] {
            if (bridgeInstance != nullptr) {
                bridgeInstance->deliverQueued();
            }
        });
    }
}

ExpResultsListenerPrivate::~ExpResultsListenerPrivate()
{
    close();
    // Returns once no store thread is inside expResultsChanged any more.
    resultManager().removeListener(*this);
}

ExpResultsListenerPrivate* ExpResultsListenerPrivate::getInstance()
{
    return bridgeInstance;
}

bool ExpResultsListenerPrivate::isBlocking(int hint)
{
    return hint == Store::ExpResultsEvent::ExpResultBrickletBeginRemove ||
        hint == Store::ExpResultsEvent::ExpResultBeginRemove || hint == Store::ExpResultsEvent::ExpResultsBeginClear ||
        hint == Store::ExpResultsEvent::ExpResultBrickletsBeginClear;
}

void ExpResultsListenerPrivate::addListener(ExpResultsListenerImpl* listener)
{
    if (m_listeners.empty() && !m_registered) {
        {
            Base::MutexWrapper lock(m_queueMutex);
            m_closed = false;
        }
        resultManager().addListener(*this);
        m_registered = true;
    }
    m_listeners.push_back(Attached{listener, ++m_lastSerial});
    if (m_runInHand != nullptr) {
        m_runInHand->joined.emplace_back(m_lastSerial, m_runInHand->handed);
    }
}

void ExpResultsListenerPrivate::removeListener(ExpResultsListenerImpl* listener)
{
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                    [listener](const Attached& attached) { return attached.listener == listener; });
    if (found != m_listeners.end()) {
        m_listeners.erase(found);
    }
    if (m_listeners.empty() && m_registered) {
        // A store thread that waits for the GUI is let go before the removal waits for it to leave.
        close();
        resultManager().removeListener(*this);
        m_registered = false;
    }
}

void ExpResultsListenerPrivate::close()
{
    // What the queue and the clearings hold is let go after the lock: the last hold of a set frees
    // its descriptors.
    std::deque<Queued> dropped;
    std::map<const Store::ExpResult*, Clearing> clearings;
    Base::MutexWrapper lock(m_queueMutex);
    m_closed = true;
    dropped.swap(m_queue);
    clearings.swap(m_clearing);
    m_waiting.clear();
    m_handledCondition.wakeAll();
}

void ExpResultsListenerPrivate::expResultsChanged(const Store::ExpResultsEvent& event)
{
    if (isGuiThread()) {
        slot_expResultsChanged(event);
        return;
    }
    const int hint = event.getHint();
    const Store::ExpResult* expResult = event.getExpResult();
    // Taken before the lock: the set's own lock is a leaf as well.
    std::shared_ptr<const void> hold;
    if (hint == Store::ExpResultsEvent::ExpResultBrickletsBeginClear && expResult != nullptr) {
        hold = expResult->keepFreedData();
    }
    // The clearing's hold, let go on this thread once the GUI has handed on the clearing.
    std::shared_ptr<const void> ended;
    bool blocking = isBlocking(hint);
    bool post = false;
    uint64_t ticket = 0;
    {
        Base::MutexWrapper lock(m_queueMutex);
        if (m_closed) {
            return;
        }
        const auto clearing = expResult != nullptr ? m_clearing.find(expResult) : m_clearing.end();
        if (hold) {
            Clearing& entry = m_clearing[expResult];
            if (entry.depth++ == 0) {
                entry.hold = std::move(hold);
            }
        } else if (clearing != m_clearing.end() && hint == Store::ExpResultsEvent::ExpResultBrickletBeginRemove) {
            // Kept by the hold until the GUI is done with it.
            blocking = false;
        } else if (clearing != m_clearing.end() && hint == Store::ExpResultsEvent::ExpResultBrickletsCleared) {
            if (--clearing->second.depth == 0) {
                ended = std::move(clearing->second.hold);
                m_clearing.erase(clearing);
                blocking = true;
            }
        }
        if (blocking) {
            ticket = ++m_lastTicket;
            m_waiting.insert(ticket);
        }
        m_queue.push_back(Queued{event, ticket});
        post = !m_slicePosted;
        m_slicePosted = true;
    }
    if (post) {
        postSlice();
    }
    if (blocking) {
        Base::MutexLocker lock(m_queueMutex);
        m_handledCondition.waitUntil(lock, [this, ticket]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS {
            return m_closed || m_waiting.count(ticket) == 0;
        });
    }
    // Here, with no lock held, the last hold of a cleared set frees what it kept.
    ended.reset();
}

void ExpResultsListenerPrivate::postSlice()
{
    QMetaObject::invokeMethod(this, "slot_deliverSlice", Qt::QueuedConnection);
}

void ExpResultsListenerPrivate::slot_expResultsChanged(const Store::ExpResultsEvent& ev)
{
    // What the store's threads did before comes first.
    deliverQueued();
    const DeliveryScope scope(*this);
    dispatch(ev);
}

bool ExpResultsListenerPrivate::hasQueued()
{
    Base::MutexWrapper lock(m_queueMutex);
    return !m_queue.empty();
}

bool ExpResultsListenerPrivate::takeQueued(Queued& item)
{
    Base::MutexWrapper lock(m_queueMutex);
    if (m_queue.empty()) {
        return false;
    }
    item = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

bool ExpResultsListenerPrivate::takeAddedRun(std::vector<Store::ExpResultsEvent>& run)
{
    run.clear();
    Base::MutexWrapper lock(m_queueMutex);
    while (!m_queue.empty() && run.size() < m_runLimit &&
           m_queue.front().event.getHint() == Store::ExpResultsEvent::ExpResultBrickletAdded &&
           m_queue.front().ticket == 0) {
        run.push_back(std::move(m_queue.front().event));
        m_queue.pop_front();
    }
    return !run.empty();
}

void ExpResultsListenerPrivate::deliverAddedRun(const std::vector<Store::ExpResultsEvent>& run)
{
    const auto start = std::chrono::steady_clock::now();
    dispatchAddedRun(run);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const auto fitting = static_cast<size_t>(static_cast<double>(run.size()) * static_cast<double>(runBudget.count()) /
                                             static_cast<double>(std::max<int64_t>(took.count(), 1)));
    m_runLimit = std::clamp(fitting, smallestRunLimit, std::min(largestRunLimit, std::max(m_runLimit, 2 * run.size())));
}

void ExpResultsListenerPrivate::deliver(const Queued& item)
{
    // The waiting store thread is released also when a handler throws.
    struct Release {
        ExpResultsListenerPrivate& bridge;
        uint64_t ticket;
        ~Release()
        {
            if (ticket != 0) {
                Base::MutexWrapper lock(bridge.m_queueMutex);
                bridge.m_waiting.erase(ticket);
                bridge.m_handledCondition.wakeAll();
            }
        }
    };
    const Release release{*this, item.ticket};
    dispatch(item.event);
}

void ExpResultsListenerPrivate::deliverQueued()
{
    const DeliveryScope scope(*this);
    std::vector<Store::ExpResultsEvent> run;
    Queued item;
    for (;;) {
        if (takeAddedRun(run)) {
            deliverAddedRun(run);
        } else if (takeQueued(item)) {
            deliver(item);
            item = Queued{};
        } else {
            return;
        }
    }
}

void ExpResultsListenerPrivate::slot_deliverSlice()
{
    const DeliveryScope scope(*this);
    const auto end = std::chrono::steady_clock::now() + sliceBudget;
    std::vector<Store::ExpResultsEvent> run;
    bool handedOn = false;
    for (;;) {
        Queued item;
        bool addedRun = false;
        {
            Base::MutexWrapper lock(m_queueMutex);
            if (m_queue.empty()) {
                m_slicePosted = false;
                return;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= end) {
                break;
            }
            addedRun = m_queue.front().event.getHint() == Store::ExpResultsEvent::ExpResultBrickletAdded &&
                m_queue.front().ticket == 0;
            if (addedRun && handedOn && now + runBudget > end) {
                break;
            }
            handedOn = true;
            if (!addedRun) {
                item = std::move(m_queue.front());
                m_queue.pop_front();
            }
        }
        // Only this thread takes from the queue: the additions at its front are still there.
        if (!addedRun) {
            deliver(item);
        } else if (takeAddedRun(run)) {
            deliverAddedRun(run);
        }
    }
    // The rest after the event loop had its turn.
    postSlice();
}

bool ExpResultsListenerPrivate::isAttached(const Attached& attached) const
{
    return std::find(m_listeners.begin(), m_listeners.end(), attached) != m_listeners.end();
}

template <typename Call> void ExpResultsListenerPrivate::forEachListener(const Call& call)
{
    // A handler may attach or detach listeners: the walk goes over the list as it was, skipping
    // those that left meanwhile.
    const std::vector<Attached> listeners = m_listeners;
    for (const Attached& attached : listeners) {
        if (!isAttached(attached)) {
            continue;
        }
        handOn([&call, &attached] { call(*attached.listener); });
    }
}

void ExpResultsListenerPrivate::dispatch(const Store::ExpResultsEvent& event)
{
    // A listener attached here hears from the next event on, whatever run this one interrupts.
    RunInHand* const outer = m_runInHand;
    m_runInHand = nullptr;
    forEachListener([&event](ExpResultsListenerImpl& listener) { listener.expResultsChanged(event); });
    m_runInHand = outer;
}

void ExpResultsListenerPrivate::dispatchAddedRun(const std::vector<Store::ExpResultsEvent>& run)
{
    // A copy: a handler may attach or detach listeners.
    const std::vector<Attached> listeners = m_listeners;
    handAddedRun(run, listeners);
}

void ExpResultsListenerPrivate::handAddedRun(const std::vector<Store::ExpResultsEvent>& run,
                                             const std::vector<Attached>& listeners)
{
    // A listener attached by a handler of the run would have heard the rest of it had the events come
    // one by one: it gets that rest after the walk, so that it neither misses nor doubles any of them.
    RunInHand inHand{&run, 0, {}};
    RunInHand* const outer = m_runInHand;
    m_runInHand = &inHand;
    for (const Attached& attached : listeners) {
        if (!isAttached(attached)) {
            continue;
        }
        // A listener that takes the run at once has had all of it; the default hand-on counts its way.
        inHand.handed = run.size();
        handOn([&run, &attached] { attached.listener->expResultBrickletsAdded(run); });
    }
    m_runInHand = outer;
    for (const auto& [serial, from] : inHand.joined) {
        const auto found =
            std::find_if(m_listeners.begin(), m_listeners.end(),
                         [serial = serial](const Attached& attached) { return attached.serial == serial; });
        if (found == m_listeners.end() || from >= run.size()) {
            continue;
        }
        const std::vector<Attached> joined{*found};
        handAddedRun(std::vector<Store::ExpResultsEvent>(run.begin() + static_cast<std::ptrdiff_t>(from), run.end()),
                     joined);
    }
}

void ExpResultsListenerPrivate::noteRunHanded(const std::vector<Store::ExpResultsEvent>& run, size_t count)
{
    if (m_runInHand != nullptr && m_runInHand->run == &run) {
        m_runInHand->handed = count;
    }
}

// Listener mixin.

ExpResultsListenerImpl::ExpResultsListenerImpl()
{
    attachListener();
}

ExpResultsListenerImpl::~ExpResultsListenerImpl()
{
    detachListener();
}

void ExpResultsListenerImpl::attachListener()
{
    if (bridgeInstance == nullptr) {
        bridgeInstance = new ExpResultsListenerPrivate();
    }
    bridgeInstance->addListener(this);
}

void ExpResultsListenerImpl::detachListener()
{
    ExpResultsListenerPrivate* bridge = bridgeInstance;
    if (bridge == nullptr) {
        return;
    }
    bridge->removeListener(this);
    if (bridge->getListenerCount() == 0) {
        bridgeInstance = nullptr;
        if (bridge->isDelivering()) {
            // Left from inside one of the bridge's own handlers: it goes once they have returned.
            bridge->deleteLater();
        } else {
            delete bridge;
        }
    }
}

void ExpResultsListenerImpl::expResultsChanged(const Store::ExpResultsEvent& event)
{
    const Store::ExpResult* expResult = event.getExpResult();
    const Store::BrickletDescriptor* bricklet = event.getBrickletDescriptor();
    switch (event.getHint()) {
    case Store::ExpResultsEvent::ExpResultAdded:
        if (expResult != nullptr) {
            onExpResultAdded(*expResult);
        }
        break;
    case Store::ExpResultsEvent::ExpResultStatusChanged:
        if (expResult != nullptr) {
            onExpResultStatusChanged(*expResult);
        }
        break;
    case Store::ExpResultsEvent::ExpResultBrickletAdded:
        if (bricklet != nullptr) {
            onExpResultBrickletAdded(*bricklet);
        }
        break;
    case Store::ExpResultsEvent::ExpResultBrickletBeginRemove:
        if (bricklet != nullptr) {
            onExpResultBrickletBeginRemove(*bricklet);
        }
        break;
    case Store::ExpResultsEvent::ExpResultBrickletRemoved:
        if (expResult != nullptr) {
            onExpResultBrickletRemoved(event.getFileSpec(), *expResult);
        }
        break;
    case Store::ExpResultsEvent::ExpResultBeginRemove:
        if (expResult != nullptr) {
            onExpResultBeginRemove(*expResult);
        }
        break;
    case Store::ExpResultsEvent::ExpResultRemoved: onExpResultRemoved(event.getFileSpec()); break;
    case Store::ExpResultsEvent::ExpResultsBeginClear: onExpResultsBeginClear(); break;
    case Store::ExpResultsEvent::ExpResultsCleared: onExpResultsCleared(); break;
    case Store::ExpResultsEvent::ExpResultBrickletsBeginClear:
        if (expResult != nullptr) {
            onExpResultBrickletsBeginClear(*expResult);
        }
        break;
    case Store::ExpResultsEvent::ExpResultBrickletsCleared:
        if (expResult != nullptr) {
            onExpResultBrickletsCleared(*expResult);
        }
        break;
    case Store::ExpResultsEvent::FilterOptionsChanged: onFilterOptionsChanged(); break;
    default: break;
    }
}

void ExpResultsListenerImpl::expResultBrickletsAdded(const std::vector<Store::ExpResultsEvent>& events)
{
    // One at a time, as if each had come alone: a handler that throws leaves the others their turn.
    for (size_t i = 0; i < events.size(); ++i) {
        if (bridgeInstance != nullptr) {
            bridgeInstance->noteRunHanded(events, i + 1);
        }
        handOn([this, &events, i] { expResultsChanged(events[i]); });
    }
}

void ExpResultsListenerImpl::onExpResultAdded(const Store::ExpResult&)
{
}
void ExpResultsListenerImpl::onExpResultStatusChanged(const Store::ExpResult&)
{
}
void ExpResultsListenerImpl::onExpResultBeginRemove(const Store::ExpResult&)
{
}
void ExpResultsListenerImpl::onExpResultRemoved(Base::String)
{
}
void ExpResultsListenerImpl::onExpResultsBeginClear()
{
}
void ExpResultsListenerImpl::onExpResultsCleared()
{
}
void ExpResultsListenerImpl::onExpResultBrickletAdded(const Store::BrickletDescriptor&)
{
}
void ExpResultsListenerImpl::onExpResultBrickletBeginRemove(const Store::BrickletDescriptor&)
{
}
void ExpResultsListenerImpl::onExpResultBrickletRemoved(Base::String, const Store::ExpResult&)
{
}
void ExpResultsListenerImpl::onExpResultBrickletsBeginClear(const Store::ExpResult&)
{
}
void ExpResultsListenerImpl::onExpResultBrickletsCleared(const Store::ExpResult&)
{
}
void ExpResultsListenerImpl::onFilterOptionsChanged()
{
}

}  // namespace Main
