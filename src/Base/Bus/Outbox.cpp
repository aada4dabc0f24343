#include "Base/Bus/Outbox.h"

#include "Base/Bus/Message.h"
#include "Base/Bus/MessageHandler.h"

#include <utility>

namespace Base {

Outbox::Outbox(String name) : m_name(std::move(name))
{
}

Outbox::~Outbox()
{
    if (m_registrationCount != 0) {
        try {
            MessageHandler::getInstance().unregisterAll(this);
        } catch (...) {
        }
    }
}

void Outbox::registerType(String type)
{
    MessageHandler::getInstance().registerType(std::move(type), this);
    ++m_registrationCount;
}

void Outbox::unregisterType(String type)
{
    MessageHandler::getInstance().unregisterType(std::move(type), this);
    --m_registrationCount;
}

void Outbox::transmitMessage(const Message& message)
{
    MessageHandler::getInstance().transmitMessage(message);
}

void Outbox::transmitMessage(String type)
{
    transmitMessage(Message(std::move(type)));
}

void Outbox::transmitMessage(String type, String name, Value* value)
{
    transmitMessage(Message(std::move(type), std::move(name), value));
}

void Outbox::transmitMessage(String type, String name, const Value& value)
{
    Message message(std::move(type));
    message.addProperty(std::move(name), value);
    transmitMessage(message);
}

void Outbox::enqueueMessage(const Message& message)
{
    MessageHandler::getInstance().enqueueMessage(message);
}

void Outbox::enqueueMessage(String type)
{
    enqueueMessage(Message(std::move(type)));
}

void Outbox::enqueueMessage(String type, String name, Value* value)
{
    enqueueMessage(Message(std::move(type), std::move(name), value));
}

void Outbox::enqueueMessage(String type, String name, const Value& value)
{
    Message message(std::move(type));
    message.addProperty(std::move(name), value);
    enqueueMessage(message);
}

}  // namespace Base
