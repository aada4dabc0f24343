#include "Base/Bus/MessageBoxManager.h"

#include "Base/Bus/Inbox.h"
#include "Base/Bus/Outbox.h"
#include "Base/Bus/ServiceBusException.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <memory>

namespace Base {

namespace {

[[noreturn]] void fail(const String& text)
{
    BASE_ERRLOG(getPackageName(), Error, text);
    throw ServiceBusException(text);
}

void report(const String& text)
{
    BASE_ERRLOG(getPackageName(), Info, text);
}

}  // namespace

MessageBoxManager& MessageBoxManager::getInstance()
{
    static MessageBoxManager instance;
    return instance;
}

void MessageBoxManager::registerInbox(String name, Inbox* inbox)
{
    MutexWrapper lock(m_registryMutex);
    if (inbox == nullptr || name != inbox->getName()) {
        fail(String(L"Inbox naming inconsistency: Declared name >") + name + L"< does not match internal name >" +
             (inbox ? inbox->getName() : String()) + L"<");
    }
    if (m_inboxes.count(name) != 0) {
        fail(String(L"Service bus name clash: The message inbox >") + name + L"< has already been registered");
    }
    m_inboxes.emplace(name, inbox);
    report(String(L"Inbox >") + name + L"< has been registered");
}

void MessageBoxManager::unregisterInbox(String name)
{
    MutexWrapper lock(m_registryMutex);
    if (m_inboxes.erase(name) == 0) {
        fail(String(L"The message inbox >") + name + L"< has not been registered and thus cannot be unregistered");
    }
    report(String(L"Inbox >") + name + L"< has been unregistered");
}

Outbox* MessageBoxManager::createOutbox(String name)
{
    MutexWrapper lock(m_registryMutex);
    if (m_outboxes.count(name) != 0) {
        fail(String(L"Service bus name clash: The message outbox >") + name + L"< has already been created");
    }
    auto outbox = std::make_unique<Outbox>(name);
    m_outboxes.emplace(name, outbox.get());
    report(String(L"Outbox >") + name + L"< has been created");
    return outbox.release();
}

void MessageBoxManager::deleteOutbox(String name)
{
    MutexWrapper lock(m_registryMutex);
    const auto found = m_outboxes.find(name);
    if (found == m_outboxes.end()) {
        fail(String(L"The message outbox >") + name + L"< has not been created and thus cannot be deleted");
    }
    Outbox* outbox = found->second;
    m_outboxes.erase(found);
    delete outbox;
    report(String(L"Outbox >") + name + L"< has been deleted");
}

void MessageBoxManager::deleteOutbox(Outbox* outbox)
{
    MutexWrapper lock(m_registryMutex);
    const String name = outbox ? outbox->getName() : String();
    const auto found = m_outboxes.find(name);
    // Only an outbox made here is deleted, never another object that carries its name.
    if (found == m_outboxes.end() || found->second != outbox) {
        fail(String(L"The message outbox >") + name + L"< has not been created and thus cannot be deleted");
    }
    deleteOutbox(name);
}

Outbox* MessageBoxManager::getOutbox(String name)
{
    MutexWrapper lock(m_registryMutex);
    const auto found = m_outboxes.find(name);
    return found == m_outboxes.end() ? nullptr : found->second;
}

}  // namespace Base
