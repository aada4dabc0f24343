#ifndef BASE_OBSERVEDSUBJECT_H
#define BASE_OBSERVEDSUBJECT_H

#include "Base/Core/Exception.h"
#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <typeinfo>

namespace Base {

// Keeps the listeners registered with a subject and notifies them on the notifying thread,
// one notification at a time, in ascending order of listener address. Adding and removing
// never wait for a running notification; a listener removed before its turn is not called.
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

    virtual void addListener(Listener& listener)
    {
        MutexWrapper lock(m_listMutex);
        m_listeners.insert(&listener);
        m_listenerNames[&listener] = getClassName(typeid(listener));
    }

    virtual void removeListener(Listener& listener)
    {
        MutexWrapper lock(m_listMutex);
        m_listeners.erase(&listener);
        ++m_removals;
        m_listenerNames.erase(&listener);
    }

    // Throws a plain Base::Exception naming the listener when a handler throws one of the
    // Base::Exception family; other exceptions pass unchanged. Either ends the notification.
    virtual void notifyListeners(Handler handler, const Event& event) const
    {
        MutexWrapper notifyLock(m_notifyMutex);
        std::set<Listener*> snapshot;
        uint64_t removalsAtSnapshot = 0;
        {
            MutexWrapper lock(m_listMutex);
            snapshot = m_listeners;
            removalsAtSnapshot = m_removals;
        }
        for (Listener* listener : snapshot) {
            if (!isStillRegistered(listener, removalsAtSnapshot)) {
                continue;
            }
            try {
                (listener->*handler)(event);
            } catch (const Exception& exception) {
                throw Exception(createFailureText(exception, listener));
            }
        }
    }

    virtual void clearListeners()
    {
        MutexWrapper lock(m_listMutex);
        m_listeners.clear();
        ++m_removals;
        m_listenerNames.clear();
    }

    // Virtual, so that deleting a subject through this base is safe for every deriving class.
    virtual ~ObservedSubject() = default;

private:
    // The readable name of a class from its run-time type information.
    static String getClassName(const std::type_info& type)
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        String name(status == 0 && demangled ? demangled : type.name(), true);
        std::free(demangled);
        return name;
    }

    bool isStillRegistered(Listener* listener, uint64_t removalsAtSnapshot) const
    {
        MutexWrapper lock(m_listMutex);
        // Only a removal since the snapshot can have taken the listener away. A counter rather
        // than a flag, so that a nested notification cannot hide a removal from this one.
        return m_removals == removalsAtSnapshot || m_listeners.count(listener) != 0;
    }

    String createFailureText(const Exception& exception, Listener* listener) const
    {
        String listenerName;
        {
            MutexWrapper lock(m_listMutex);
            const auto found = m_listenerNames.find(listener);
            if (found != m_listenerNames.end()) {
                listenerName = found->second;
            }
        }
        std::wostringstream address;
        address << std::hex << std::uppercase << std::setfill(L'0') << std::setw(sizeof(void*) * 2)
                << reinterpret_cast<uintptr_t>(listener);
        return String(L"[") + exception.getMessage() + L"]\n  " + getClassName(typeid(exception)) + L" caught by " +
            getClassName(typeid(*this)) + L"::notifyListeners()" + L" calling " + listenerName + L"=0x" +
            String(address.str());
    }

    void copyListeners(const ObservedSubject& other)
    {
        std::set<Listener*> listeners;
        std::map<Listener*, String> names;
        uint64_t removals = 0;
        {
            MutexWrapper lock(other.m_listMutex);
            listeners = other.m_listeners;
            names = other.m_listenerNames;
            removals = other.m_removals;
        }
        MutexWrapper lock(m_listMutex);
        m_listeners = std::move(listeners);
        m_listenerNames = std::move(names);
        m_removals = removals;
    }

    mutable Mutex m_listMutex;
    uint64_t m_removals = 0;  // stands for "listeners changed since the snapshot"
    mutable Mutex m_notifyMutex;
    std::set<Listener*> m_listeners;
    std::map<Listener*, String> m_listenerNames;
};

}  // namespace Base

#endif
