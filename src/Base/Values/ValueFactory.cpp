/*
 * Turns a keyword into a new value with default content by looking up a command object in a map
 * and letting it build the value. The constructor fills the map and createValue just reads it, so
 * the entries stay as they are until another factory is assigned over them. The caller owns what
 * it receives and must be ready for an empty pointer.
 */
#include "Base/Values/ValueFactory.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"

namespace Base {

std::unique_ptr<Value> IntegerCreationCommand::create() const
{
    return std::make_unique<Integer>(0);
}

std::unique_ptr<Value> DoubleCreationCommand::create() const
{
    return std::make_unique<Double>(0.0);
}

std::unique_ptr<Value> StringCreationCommand::create() const
{
    return std::make_unique<VString>(String());
}

std::unique_ptr<Value> BooleanCreationCommand::create() const
{
    return std::make_unique<Boolean>(false);
}

ValueFactory& ValueFactory::getInstance()
{
    // A function-local static: created once, thread-safe, destroyed at exit.
    static ValueFactory instance;
    return instance;
}

ValueFactory::ValueFactory()
{
    m_commands[L"integer"] = std::make_shared<IntegerCreationCommand>();
    m_commands[L"double"] = std::make_shared<DoubleCreationCommand>();
    m_commands[L"string"] = std::make_shared<StringCreationCommand>();
    m_commands[L"bool"] = std::make_shared<BooleanCreationCommand>();
}

// Commands are stateless and immutable, so copies of the registry may share them.
ValueFactory::ValueFactory(const ValueFactory& other) = default;

// Replaces the whole registry of the target; the commands themselves are shared, not cloned.
ValueFactory& ValueFactory::operator=(const ValueFactory& other) = default;

ValueFactory::~ValueFactory() = default;

std::unique_ptr<Value> ValueFactory::createValue(const String& keyword) const
{
    // A lookup with find leaves the map as it is, where operator[] would insert an empty command
    // for an unknown keyword and could not be used in a const method.
    const auto found = m_commands.find(keyword);
    if (found == m_commands.end()) {
        BASE_TRACE(getPackageName(), Info, L"ValueFactory::createValue() -- unknown value type " << keyword);
        return NullCreationCommand().create();
    }
    BASE_TRACE(getPackageName(), Info, L"ValueFactory::createValue() creating Value " << keyword);
    return found->second->create();
}

}  // namespace Base
