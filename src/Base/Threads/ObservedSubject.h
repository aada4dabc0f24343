#ifndef BASE_OBSERVEDSUBJECT_H
#define BASE_OBSERVEDSUBJECT_H

#include "Base/Core/Exception.h"
#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ThreadSafety.h"

#include <cxxabi.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <typeinfo>
#include <vector>

namespace Base {

// Keeps the listeners registered with a subject and notifies them on the notifying thread, in
// ascending order of listener address. A listener is called with no lock of the subject held, so a
// handler may add, remove and notify, on its own thread or by waiting for another one; notifications
// of one subject from several threads may run at the same time, and a listener that is called from
// several threads must be ready for that.
//
// A listener removed before its turn is not called. removeListener returns only when no callback into
// that listener runs on another thread any more, so that the listener may be destroyed then; a
// listener may remove itself from inside its own callback, and a removal made there waits for nothing.
// clearListeners waits likewise for every callback, unless it is called from inside one.
template <class Listener, class Event> class ObservedSubject {
public:
    using Handler = void (Listener::*)(const Event&);

    ObservedSubject() = default;
    ObservedSubject(const ObservedSubject& other) { copyListeners(other); }
    ObservedSubject& operator=(const ObservedSubject& other)
    {
        if (this != &other) {
            copyListeners(other);
        }
        return *this;
    }

    virtual void addListener(Listener& listener) KESTRELLE_EXCLUDES(m_mutex)
    {
        const std::type_info& type = typeid(listener);
        StdLock lock(m_mutex);
        if (!isRegistered(&listener)) {
            auto listeners = m_listeners ? std::make_shared<List>(*m_listeners) : std::make_shared<List>();
            listeners->insert(std::lower_bound(listeners->begin(), listeners->end(), &listener, Less()), &listener);
            m_listeners = std::move(listeners);
        }
        m_listenerTypes[&listener] = &type;
    }

    virtual void removeListener(Listener& listener) KESTRELLE_EXCLUDES(m_mutex)
    {
        StdLock lock(m_mutex);
        if (isRegistered(&listener)) {
            auto listeners = std::make_shared<List>(*m_listeners);
            listeners->erase(std::lower_bound(listeners->begin(), listeners->end(), &listener, Less()));
            m_listeners = listeners->empty() ? nullptr : std::move(listeners);
        }
        m_listenerTypes.erase(&listener);
        waitForCallbacksOfOtherThreads(&listener);
    }

    // Throws a plain Base::Exception naming the listener when a handler throws one of the
    // Base::Exception family; other exceptions pass unchanged. Either ends the notification.
    virtual void notifyListeners(Handler handler, const Event& event) const KESTRELLE_EXCLUDES(m_mutex)
    {
        std::shared_ptr<const List> snapshot;
        {
            StdLock lock(m_mutex);
            snapshot = m_listeners;
        }
        if (!snapshot) {
            return;
        }
        const std::thread::id self = std::this_thread::get_id();
        for (Listener* listener : *snapshot) {
            ActiveCall call{listener, self, nullptr};
            if (!enterCall(call, snapshot)) {
                continue;
            }
            const CallScope scope(*this, call);
            try {
                (listener->*handler)(event);
            } catch (const Exception& exception) {
                throw Exception(createFailureText(exception, listener));
            }
        }
    }

    virtual void clearListeners() KESTRELLE_EXCLUDES(m_mutex)
    {
        StdLock lock(m_mutex);
        m_listeners = nullptr;
        m_listenerTypes.clear();
        waitForCallbacksOfOtherThreads(nullptr);
    }

    // Virtual, so that deleting a subject through this base is safe for every deriving class.
    virtual ~ObservedSubject() = default;

private:
    struct Less {
        bool operator()(const Listener* a, const Listener* b) const { return std::less<const Listener*>()(a, b); }
    };
    // Sorted by address; never changed once shared: a change makes a new list, so that a notification
    // walks the list it took without a lock.
    using List = std::vector<Listener*>;

    // A callback that runs: a node on the notifying thread's stack, linked while the call runs.
    struct ActiveCall {
        Listener* listener;
        std::thread::id thread;
        ActiveCall* next;
    };

    class CallScope {
    public:
        CallScope(const ObservedSubject& subject, ActiveCall& call) : m_subject(subject), m_call(call) { }
        ~CallScope() { m_subject.leaveCall(m_call); }

        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        const ObservedSubject& m_subject;
        ActiveCall& m_call;
    };

    // The readable name of a class from its run-time type information.
    static String getClassName(const std::type_info& type)
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        String name(status == 0 && demangled ? demangled : type.name(), true);
        std::free(demangled);
        return name;
    }

    bool isRegistered(Listener* listener) const KESTRELLE_REQUIRES(m_mutex)
    {
        return m_listeners && std::binary_search(m_listeners->begin(), m_listeners->end(), listener, Less());
    }

    // Links the call when its listener is still registered: a remover from then on waits for it.
    bool enterCall(ActiveCall& call, const std::shared_ptr<const List>& snapshot) const KESTRELLE_EXCLUDES(m_mutex)
    {
        StdLock lock(m_mutex);
        // The list the notification took is still the subject's: nobody was removed since.
        if (m_listeners != snapshot && !isRegistered(call.listener)) {
            return false;
        }
        call.next = m_activeCalls;
        m_activeCalls = &call;
        return true;
    }

    void leaveCall(ActiveCall& call) const KESTRELLE_EXCLUDES(m_mutex)
    {
        StdLock lock(m_mutex);
        for (ActiveCall** link = &m_activeCalls; *link != nullptr; link = &(*link)->next) {
            if (*link == &call) {
                *link = call.next;
                break;
            }
        }
        if (m_waitingRemovers != 0) {
            m_callEnded.notify_all();
        }
    }

    // Whether a removal of the listener (of every one, for nullptr) has to wait: a callback into it runs
    // on another thread. A removal from inside a callback into it on this thread does not wait, so that
    // two such removals cannot wait for each other.
    bool mustWaitForCallbacks(const Listener* listener) const KESTRELLE_REQUIRES(m_mutex)
    {
        const std::thread::id self = std::this_thread::get_id();
        bool elsewhere = false;
        for (const ActiveCall* call = m_activeCalls; call != nullptr; call = call->next) {
            if (listener == nullptr || call->listener == listener) {
                if (call->thread == self) {
                    return false;
                }
                elsewhere = true;
            }
        }
        return elsewhere;
    }

    // Gives the mutex up while it waits, and holds it again when it returns.
    void waitForCallbacksOfOtherThreads(const Listener* listener) KESTRELLE_REQUIRES(m_mutex)
    {
        if (!mustWaitForCallbacks(listener)) {
            return;
        }
        ++m_waitingRemovers;
        std::unique_lock<std::mutex> native(m_mutex.native(), std::adopt_lock);
        while (mustWaitForCallbacks(listener)) {
            m_callEnded.wait(native);
        }
        native.release();
        --m_waitingRemovers;
    }

    String createFailureText(const Exception& exception, Listener* listener) const KESTRELLE_EXCLUDES(m_mutex)
    {
        const std::type_info* listenerType = nullptr;
        {
            StdLock lock(m_mutex);
            const auto found = m_listenerTypes.find(listener);
            if (found != m_listenerTypes.end()) {
                listenerType = found->second;
            }
        }
        const String listenerName = listenerType ? getClassName(*listenerType) : String();
        std::wostringstream address;
        address << std::hex << std::uppercase << std::setfill(L'0') << std::setw(sizeof(void*) * 2)
                << reinterpret_cast<uintptr_t>(listener);
        return String(L"[") + exception.getMessage() + L"]\n  " + getClassName(typeid(exception)) + L" caught by " +
            getClassName(typeid(*this)) + L"::notifyListeners()" + L" calling " + listenerName + L"=0x" +
            String(address.str());
    }

    // Takes the listeners, not the calls that run nor the locks.
    void copyListeners(const ObservedSubject& other) KESTRELLE_EXCLUDES(m_mutex, other.m_mutex)
    {
        std::shared_ptr<const List> listeners;
        std::map<Listener*, const std::type_info*> types;
        {
            StdLock lock(other.m_mutex);
            listeners = other.m_listeners;
            types = other.m_listenerTypes;
        }
        StdLock lock(m_mutex);
        m_listeners = std::move(listeners);
        m_listenerTypes = std::move(types);
    }

    // A leaf lock: held only for the bookkeeping, never while a listener runs or another lock is taken.
    mutable StdMutex m_mutex;
    std::shared_ptr<const List> m_listeners KESTRELLE_GUARDED_BY(m_mutex);
    // The type each listener had when it was added, named only for a failure's text: naming it costs
    // a demangling, and subjects are made and listened to by the thousand in a load.
    std::map<Listener*, const std::type_info*> m_listenerTypes KESTRELLE_GUARDED_BY(m_mutex);
    mutable ActiveCall* m_activeCalls KESTRELLE_GUARDED_BY(m_mutex) = nullptr;
    int m_waitingRemovers KESTRELLE_GUARDED_BY(m_mutex) = 0;
    mutable std::condition_variable m_callEnded;
};

}  // namespace Base

#endif
