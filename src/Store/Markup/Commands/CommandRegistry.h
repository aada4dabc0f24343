#ifndef STORE_COMMANDREGISTRY_H
#define STORE_COMMANDREGISTRY_H

#include "Base/Core/String.h"
#include "Store/Markup/Core/XmlText.h"

#include <map>
#include <memory>

namespace Store {

// The commands of one document family by the local name of the element each reads.
template <class Command> using CommandRegistry = std::map<Base::String, std::unique_ptr<Command>>;

// The family's registry, made by `make` at the first call, safely for every thread; the commands live until
// the process ends. There is one registry for each command base class.
template <class Command> const CommandRegistry<Command>& getCommandRegistry(CommandRegistry<Command> (*make)())
{
    static const CommandRegistry<Command>* const registry = new CommandRegistry<Command>(make());
    return *registry;
}

// Runs the command registered for the node's element on the node; false when there is none.
template <class Command, class Node> bool executeRegisteredCommand(const CommandRegistry<Command>& registry, Node& node)
{
    const auto command = registry.find(getXmlLocalName(node.getContext()));
    if (command == registry.end()) {
        return false;
    }
    command->second->execute(node);
    return true;
}

}  // namespace Store

#endif
