/*
 * Keeps books on live objects by type and address and writes them to the trace, so that leaks,
 * double registrations and stray unregistrations become visible. What is passed to
 * ObjectGuardManager reaches the guards in its list; a guard joins that list in its constructor
 * and leaves it in its destructor. Both classes protect their state with a mutex of their own, and
 * the manager's is taken before the guard's. A guard starts with empty books, so an object
 * registered before it existed counts as unknown when it is unregistered.
 */
#include "Base/Logging/ObjectGuard.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Base {

namespace {

// Falls back to the raw type name when demangling fails, so there is a usable text either way.
String getTypeName(const std::type_index& type)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const String name(status == 0 && readable != nullptr ? readable : type.name(), true);
    // The demangler allocates its result with malloc, so it is freed here, once the name has been
    // built from it; free accepts the null pointer a failure leaves.
    std::free(readable);
    return name;
}

// Pads to two hex digits per pointer byte so that addresses line up: with 8-byte pointers 0x1A2B
// becomes 0x0000000000001A2B, 18 characters plus the terminator in a buffer of 32.
String getAddressText(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*llX", static_cast<int>(sizeof(void*) * 2),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    return String(text, true);
}

}  // namespace

ObjectGuard::ObjectGuard(const String& name) : m_name(name), m_mutex(true)
{
    BASE_TRACE(getPackageName(), Warning, L"--- Constructing ObjectGuard '" << m_name << L"' ---");
    ObjectGuardManager::getInstance().addGuard(this);
    // Looked up before the lock is taken, so the guard's mutex is not held during the
    // configuration call. Until the flag is set below, arriving registrations are counted but not
    // traced.
    const bool traceRegistrations =
        Configuration::getInstance().getBoolValue(ConfigurationKeys::traceConstructionDestruction.key,
                                                  ConfigurationKeys::traceConstructionDestruction.defaultValue);
    // Registrations may already arrive through the manager.
    MutexWrapper lock(m_mutex);
    m_traceRegistrations = traceRegistrations;
}

ObjectGuard::~ObjectGuard()
{
    BASE_TRACE(getPackageName(), Warning, L"--- Destructing ObjectGuard '" << m_name << L"' ---");
    // Waits for the manager's mutex, so a round of calls running in another thread ends first and
    // no later round reaches this guard. The members are destroyed only after this.
    ObjectGuardManager::getInstance().removeGuard(this);
}

// An object is identified by type and address together, because an object and its first member can
// share one address.
void ObjectGuard::registerObject(const void* address, const std::type_info& type)
{
    MutexWrapper lock(m_mutex);
    const std::type_index key(type);
    std::map<const void*, bool>& objects = m_objects[key];
    // The insertion fails if the address is already live under this type. The counter then stays
    // as it is, which keeps registrations minus unregistrations equal to the number of live
    // objects.
    if (objects.emplace(address, true).second) {
        ++m_registrations[key];
        if (m_traceRegistrations) {
            BASE_TRACE(getPackageName(), Warning,
                       L"ObjectGuard '" << m_name << L"' register " << getAddressText(address) << L": "
                                        << getTypeName(key));
        }
    } else {
        BASE_ERRLOG(getPackageName(), Failure,
                    L"ObjectGuard '" << m_name << L"' attempt to register " << getAddressText(address) << L": "
                                     << getTypeName(key) << L" twice");
    }
}

void ObjectGuard::unregisterObject(const void* address, const std::type_info& type)
{
    MutexWrapper lock(m_mutex);
    const std::type_index key(type);
    const auto objects = m_objects.find(key);
    // Only the address is erased; the entry of the type stays, even when empty, so that a report
    // of all types can still show it.
    if (objects != m_objects.end() && objects->second.erase(address) > 0) {
        ++m_unregistrations[key];
        if (m_traceRegistrations) {
            BASE_TRACE(getPackageName(), Warning,
                       L"ObjectGuard '" << m_name << L"' unregister " << getAddressText(address) << L": "
                                        << getTypeName(key));
        }
        return;
    }
    // Kept per address and per type: two stray calls for one address and one for another give the
    // counts 2 and 1 and a type total of 3.
    ++m_unmatched[key][address];
    ++m_unmatchedTotals[key];
    BASE_TRACE(getPackageName(), Warning,
               L"ObjectGuard '" << m_name << L"' trying to unregister unknown object at " << getAddressText(address)
                                << L": " << getTypeName(key));
}

// Singletons do not enter the books, so they never appear as live or unknown objects in a report.
void ObjectGuard::registerSingleton(const void*, const std::type_info&)
{
}

void ObjectGuard::unregisterSingleton(const void*, const std::type_info&)
{
}

// Holds the mutex throughout, so the lists, counters and totals in one report belong to the same
// moment.
void ObjectGuard::reportObjects(bool all, const String& title)
{
    MutexWrapper lock(m_mutex);
    const String head = L"--- ObjectGuard '" + m_name + L"' - " + title + L": ";
    BASE_TRACE(getPackageName(), Warning, head << L"---");
    long total = 0;
    for (const auto& type : m_objects) {
        const size_t count = type.second.size();
        if (count == 0 && !all) {
            continue;
        }
        total += static_cast<long>(count);
        // With 5 registrations and 2 unregistrations the line reads "3 object(s) (5-2):". A type
        // that has had no unregistration yet gets a 0 from the map's operator[].
        BASE_TRACE(getPackageName(), Warning,
                   getTypeName(type.first) << L": " << count << L" object(s) (" << m_registrations[type.first] << L"-"
                                           << m_unregistrations[type.first] << L"):");
        int number = 0;
        for (const auto& object : type.second) {
            ++number;
            BASE_TRACE(getPackageName(), Warning, L"  " << number << L": " << getAddressText(object.first));
        }
    }
    long unmatchedSum = 0;
    for (const auto& type : m_unmatched) {
        const int typeTotal = m_unmatchedTotals[type.first];
        unmatchedSum += typeTotal;
        BASE_TRACE(getPackageName(), Warning,
                   getTypeName(type.first) << L": unregistered " << typeTotal << L" unknown object(s):");
        int number = 0;
        for (const auto& address : type.second) {
            ++number;
            if (address.second == 1) {
                BASE_TRACE(getPackageName(), Warning,
                           L"  " << number << L": " << getAddressText(address.first) << L" unknown");
            } else {
                BASE_TRACE(getPackageName(), Warning,
                           L"  " << number << L": " << getAddressText(address.first) << L" unknown, " << address.second
                                 << L"x");
            }
        }
    }
    BASE_TRACE(getPackageName(), Warning, head << total << L" object(s) total ---");
    if (unmatchedSum > 0) {
        BASE_TRACE(getPackageName(), Warning, head << unmatchedSum << L" unregistration(s) of unknown objects ---");
    }
}

// The language runs the initialisation of a local static once, even if several threads make the
// first call together.
ObjectGuardManager& ObjectGuardManager::getInstance()
{
    // Never destroyed: guards that are static objects leave it while the process ends.
    static ObjectGuardManager* instance = new ObjectGuardManager();
    return *instance;
}

// The list holds plain pointers and does not own the guards, so each must be removed before its
// memory goes, as ~ObjectGuard does.
void ObjectGuardManager::addGuard(ObjectGuard* guard)
{
    MutexWrapper lock(m_mutex);
    if (std::find(m_guards.begin(), m_guards.end(), guard) != m_guards.end()) {
        BASE_ERRLOG(getPackageName(), Failure, L"ObjectGuardManagers attempts to add same guard twice");
    }
    m_guards.push_back(guard);
}

void ObjectGuardManager::removeGuard(ObjectGuard* guard)
{
    MutexWrapper lock(m_mutex);
    const auto found = std::find(m_guards.begin(), m_guards.end(), guard);
    if (found == m_guards.end()) {
        BASE_ERRLOG(getPackageName(), Failure, L"ObjectGuardManager attempts to remove unknown guard");
        return;
    }
    m_guards.erase(found);
}

// The mutex is held for the whole round so that no other thread changes the list during the loop.
// Each guard locks itself inside it; code holding a guard's mutex must therefore not call the
// manager, or two threads could block each other.
void ObjectGuardManager::registerObject(const void* address, const std::type_info& type)
{
    MutexWrapper lock(m_mutex);
    for (ObjectGuard* guard : m_guards) {
        guard->registerObject(address, type);
    }
}

void ObjectGuardManager::unregisterObject(const void* address, const std::type_info& type)
{
    MutexWrapper lock(m_mutex);
    for (ObjectGuard* guard : m_guards) {
        guard->unregisterObject(address, type);
    }
}

void ObjectGuardManager::registerSingleton(const void* address, const std::type_info& type)
{
    MutexWrapper lock(m_mutex);
    for (ObjectGuard* guard : m_guards) {
        guard->registerSingleton(address, type);
    }
}

void ObjectGuardManager::unregisterSingleton(const void* address, const std::type_info& type)
{
    MutexWrapper lock(m_mutex);
    for (ObjectGuard* guard : m_guards) {
        guard->unregisterSingleton(address, type);
    }
}

}  // namespace Base
