#ifndef BASE_OBJECTGUARD_H
#define BASE_OBJECTGUARD_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"

#include <list>
#include <map>
#include <typeindex>
#include <typeinfo>

namespace Base {

// A named register of live objects per type: counts registrations and unregistrations,
// reports double registrations and unknown unregistrations, lists what is still alive.
class ObjectGuard {
public:
    explicit ObjectGuard(const String& name);
    ~ObjectGuard();

    ObjectGuard(const ObjectGuard&) = delete;
    ObjectGuard& operator=(const ObjectGuard&) = delete;

    void registerObject(const void* address, const std::type_info& type);
    void unregisterObject(const void* address, const std::type_info& type);
    void registerSingleton(const void* address, const std::type_info& type);
    void unregisterSingleton(const void* address, const std::type_info& type);
    // Traces the live objects (with all, also the types that have none left) and the unknown
    // unregistrations.
    void reportObjects(bool all, const String& title);

private:
    String m_name;
    Mutex m_mutex;
    std::map<std::type_index, std::map<const void*, bool>> m_objects;
    std::map<std::type_index, int> m_registrations;
    std::map<std::type_index, int> m_unregistrations;
    std::map<std::type_index, std::map<const void*, int>> m_unmatched;
    std::map<std::type_index, int> m_unmatchedTotals;
    bool m_traceRegistrations = false;
};

// All guards of the process; passes every registration on to each of them.
class ObjectGuardManager {
public:
    static ObjectGuardManager& getInstance();
    virtual ~ObjectGuardManager() = default;

    ObjectGuardManager(const ObjectGuardManager&) = delete;
    ObjectGuardManager& operator=(const ObjectGuardManager&) = delete;

    void addGuard(ObjectGuard* guard);
    void removeGuard(ObjectGuard* guard);
    void registerObject(const void* address, const std::type_info& type);
    void unregisterObject(const void* address, const std::type_info& type);
    void registerSingleton(const void* address, const std::type_info& type);
    void unregisterSingleton(const void* address, const std::type_info& type);

private:
    ObjectGuardManager() : m_mutex(true) { }

    Mutex m_mutex;
    std::list<ObjectGuard*> m_guards;
};

}  // namespace Base

#endif
