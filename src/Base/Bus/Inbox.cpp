#include "Base/Bus/Inbox.h"

#include "Base/Bus/MessageBoxManager.h"
#include "Base/Bus/MessageHandler.h"

#include <utility>

namespace Base {

Inbox::Inbox(String name) : m_name(std::move(name))
{
}

Inbox::~Inbox()
{
    if (m_subscriptionCount != 0) {
        try {
            MessageHandler::getInstance().unsubscribeAll(this);
        } catch (...) {
        }
        try {
            MessageBoxManager::getInstance().unregisterInbox(m_name);
        } catch (...) {
        }
    }
}

void Inbox::subscribe(String type)
{
    if (m_subscriptionCount == 0) {
        MessageBoxManager::getInstance().registerInbox(m_name, this);
    }
    MessageHandler::getInstance().subscribe(std::move(type), this);
    ++m_subscriptionCount;
}

void Inbox::unsubscribe(String type)
{
    MessageHandler::getInstance().unsubscribe(std::move(type), this);
    if (--m_subscriptionCount == 0) {
        MessageBoxManager::getInstance().unregisterInbox(m_name);
    }
}

}  // namespace Base
