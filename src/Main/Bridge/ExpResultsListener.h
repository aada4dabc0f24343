#ifndef MAIN_BRIDGE_EXPRESULTSLISTENER_H
#define MAIN_BRIDGE_EXPRESULTSLISTENER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ThreadSafety.h"
#include "Base/Threads/WaitCondition.h"
#include "Store/Kestrelle/ResultSets/ExpResultsEvent.h"
#include "Store/Kestrelle/ResultSets/ExpResultsListener.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Store {
class BrickletDescriptor;
class ExpResult;
}  // namespace Store

namespace Main {

class ExpResultsListenerImpl;

// The one listener of the result-set manager on the GUI side: it carries the store's events to the
// GUI thread and hands each, in the order the store made them, to every GUI listener there. The
// announcements of what the store frees next (bricklet, result set, all result sets, all bricklets
// of a set) hold the notifying store thread until every GUI listener has let go.
//
// Events of the store's threads wait in the bridge's queue, which the GUI thread empties in slices
// that return to its event loop. Consecutive bricklet additions go to each listener as one run
// (expResultBrickletsAdded), so that a model inserts them as one range; the length of a run follows
// the time the last one took, so that no run keeps the GUI thread long. An event the store makes on
// the GUI thread itself is handed on at once, after the queued ones, so that it never overtakes
// what happened before it. While the GUI
// thread waits in the application's cancelLoad for a stopping load, it keeps emptying the queue, so
// that a store thread held by an announcement can finish.
//
// While a store thread clears the bricklets of a set, the bridge holds what the set frees
// (ExpResult::keepFreedData): the announcement of each bricklet is queued like any other event and
// the store goes on at once; the clearing's last event (ExpResultBrickletsCleared) waits until the
// GUI has handed on everything before it, and the hold goes after it on the store's thread. The GUI
// listeners see the same events in the same order, each named descriptor still alive, and the
// store waits for the GUI once a set instead of once a bricklet.
//
// Made by the first listener, deleted with the last; it lives on the GUI thread, and only the store
// calls it from other threads (expResultsChanged). Lock: m_queueMutex, a leaf of the main program
// (nothing is called and no other lock is taken while it is held).
class ExpResultsListenerPrivate : public QObject, public Store::ExpResultsListener {
    Q_OBJECT

public:
    ExpResultsListenerPrivate();
    ~ExpResultsListenerPrivate() override;

    ExpResultsListenerPrivate(const ExpResultsListenerPrivate&) = delete;
    ExpResultsListenerPrivate& operator=(const ExpResultsListenerPrivate&) = delete;

    // The process's bridge; null while no listener exists.
    static ExpResultsListenerPrivate* getInstance();

    // GUI thread. The first listener registers the bridge with the result-set manager, the last one
    // to leave unregisters it, after waking a store thread that waits for the GUI.
    void addListener(ExpResultsListenerImpl* listener);
    void removeListener(ExpResultsListenerImpl* listener);
    int getListenerCount() const { return static_cast<int>(m_listeners.size()); }

    // Any thread (the store's notification).
    void expResultsChanged(const Store::ExpResultsEvent& event) override;

    // GUI thread: hands every queued event on now.
    void deliverQueued();

    // Any thread: whether events of the store's threads still wait for the GUI thread.
    bool hasQueued() KESTRELLE_EXCLUDES(m_queueMutex);

    // Whether the bridge is handing events on (a handler of it runs on the GUI thread).
    bool isDelivering() const { return m_deliveryDepth > 0; }

    // GUI thread: a listener handing on a run of the bridge's has had its first count events; one
    // attached from then on hears from the next event of the run on.
    void noteRunHanded(const std::vector<Store::ExpResultsEvent>& run, size_t count);

protected slots:
    // GUI thread: the queued events, then this one.
    virtual void slot_expResultsChanged(const Store::ExpResultsEvent& ev);

private slots:
    void slot_deliverSlice();

private:
    struct Queued {
        Store::ExpResultsEvent event;
        // Of an announcement whose store thread waits for it; 0 for the others.
        uint64_t ticket;
    };
    // A set whose bricklets a store thread clears (between ExpResultBrickletsBeginClear and
    // ExpResultBrickletsCleared): the hold keeps every descriptor it frees meanwhile, so that the
    // announcements of single bricklets need not wait for the GUI one by one.
    struct Clearing {
        std::shared_ptr<const void> hold;
        int depth = 0;
    };
    class DeliveryScope;
    // A run of additions being handed on: the listeners attached meanwhile, each with the place in the
    // run of the event in hand when it came, get the rest of the run once the walk is over.
    struct RunInHand {
        const std::vector<Store::ExpResultsEvent>* run;
        size_t handed;
        std::vector<std::pair<uint64_t, size_t>> joined;
    };

    static bool isBlocking(int hint);
    // Takes the next queued event; false when none is left.
    bool takeQueued(Queued& item) KESTRELLE_EXCLUDES(m_queueMutex);
    void deliver(const Queued& item) KESTRELLE_EXCLUDES(m_queueMutex);
    // Takes the queued bricklet additions at the front, at most m_runLimit; false when the front
    // holds none.
    bool takeAddedRun(std::vector<Store::ExpResultsEvent>& run) KESTRELLE_EXCLUDES(m_queueMutex);
    // Hands the run on and sizes the next one by the time this one took.
    void deliverAddedRun(const std::vector<Store::ExpResultsEvent>& run);
    // Every listener attached now, in order of attachment; one detached meanwhile is skipped.
    void dispatch(const Store::ExpResultsEvent& event);
    void dispatchAddedRun(const std::vector<Store::ExpResultsEvent>& run);
    template <typename Call> void forEachListener(const Call& call);
    // Releases the store threads that wait and lets later events pass untouched.
    void close() KESTRELLE_EXCLUDES(m_queueMutex);
    void postSlice();

    // In order of attachment, each with the number of its attachment: a listener attached during a
    // walk at the address of one detached meanwhile is not taken for it.
    struct Attached {
        ExpResultsListenerImpl* listener;
        uint64_t serial;
        bool operator==(const Attached& other) const { return listener == other.listener && serial == other.serial; }
    };
    // Hands the run to those of the listeners still attached, then the rest of it to each one attached
    // meanwhile.
    void handAddedRun(const std::vector<Store::ExpResultsEvent>& run, const std::vector<Attached>& listeners);
    bool isAttached(const Attached& attached) const;
    std::vector<Attached> m_listeners;
    uint64_t m_lastSerial = 0;
    bool m_registered = false;
    int m_deliveryDepth = 0;
    size_t m_runLimit;
    RunInHand* m_runInHand = nullptr;

    Base::Mutex m_queueMutex{false};
    Base::WaitCondition m_handledCondition;
    std::deque<Queued> m_queue KESTRELLE_GUARDED_BY(m_queueMutex);
    // The tickets of the announcements not yet handled.
    std::set<uint64_t> m_waiting KESTRELLE_GUARDED_BY(m_queueMutex);
    uint64_t m_lastTicket KESTRELLE_GUARDED_BY(m_queueMutex) = 0;
    std::map<const Store::ExpResult*, Clearing> m_clearing KESTRELLE_GUARDED_BY(m_queueMutex);
    bool m_slicePosted KESTRELLE_GUARDED_BY(m_queueMutex) = false;
    bool m_closed KESTRELLE_GUARDED_BY(m_queueMutex) = false;
};

// The second base of a GUI object that follows the result sets: attached to the bridge while it
// lives, it receives every event on the GUI thread through one handler per kind. Construct and
// destroy it on the GUI thread only.
//
// A handler of an announcement (onExpResultBrickletBeginRemove, onExpResultBeginRemove,
// onExpResultsBeginClear, onExpResultBrickletsBeginClear) drops every reference to what it names:
// the store frees it once every listener has returned.
class ExpResultsListenerImpl {
public:
    ExpResultsListenerImpl();
    virtual ~ExpResultsListenerImpl();

    ExpResultsListenerImpl(const ExpResultsListenerImpl&) = delete;
    ExpResultsListenerImpl& operator=(const ExpResultsListenerImpl&) = delete;

    // Calls the handler of the event's hint; an unknown hint calls none.
    virtual void expResultsChanged(const Store::ExpResultsEvent& event);
    // Consecutive events of hint ExpResultBrickletAdded, in the order the store made them. Each goes
    // through expResultsChanged unless a listener takes the run at once (a model inserting its rows
    // as one range).
    virtual void expResultBrickletsAdded(const std::vector<Store::ExpResultsEvent>& events);

    virtual void onExpResultAdded(const Store::ExpResult& expResult);
    virtual void onExpResultStatusChanged(const Store::ExpResult& expResult);
    virtual void onExpResultBeginRemove(const Store::ExpResult& expResult);
    virtual void onExpResultRemoved(Base::String fileSpec);
    virtual void onExpResultsBeginClear();
    virtual void onExpResultsCleared();
    virtual void onExpResultBrickletAdded(const Store::BrickletDescriptor& bricklet);
    virtual void onExpResultBrickletBeginRemove(const Store::BrickletDescriptor& bricklet);
    virtual void onExpResultBrickletRemoved(Base::String fileSpec, const Store::ExpResult& expResult);
    virtual void onExpResultBrickletsBeginClear(const Store::ExpResult& expResult);
    virtual void onExpResultBrickletsCleared(const Store::ExpResult& expResult);
    virtual void onFilterOptionsChanged();

private:
    void attachListener();
    void detachListener();
};

}  // namespace Main

Q_DECLARE_METATYPE(Store::ExpResultsEvent)

#endif
