#ifndef BASE_VALUEFACTORY_H
#define BASE_VALUEFACTORY_H

#include "Base/Values/Value.h"

#include <map>
#include <memory>

namespace Base {

// Makes a new value of one kind holding its default content.
class ValueCreationCommand {
public:
    virtual ~ValueCreationCommand() = default;
    virtual std::unique_ptr<Value> create() const = 0;
};

class IntegerCreationCommand : public ValueCreationCommand {
public:
    std::unique_ptr<Value> create() const override;
};

class DoubleCreationCommand : public ValueCreationCommand {
public:
    std::unique_ptr<Value> create() const override;
};

class StringCreationCommand : public ValueCreationCommand {
public:
    std::unique_ptr<Value> create() const override;
};

class BooleanCreationCommand : public ValueCreationCommand {
public:
    std::unique_ptr<Value> create() const override;
};

// Answers every keyword that has no command: no value.
class NullCreationCommand : public ValueCreationCommand {
public:
    std::unique_ptr<Value> create() const override { return nullptr; }
};

// Creates default values by lower-case keyword: "integer", "double", "string", "bool".
class ValueFactory {
public:
    static ValueFactory& getInstance();

    virtual ~ValueFactory();
    ValueFactory& operator=(const ValueFactory& other);

    // An unknown keyword gives an empty pointer.
    std::unique_ptr<Value> createValue(const String& keyword) const;

protected:
    ValueFactory();
    ValueFactory(const ValueFactory& other);

private:
    using Registry = std::map<String, std::shared_ptr<const ValueCreationCommand>>;

    Registry m_commands;
};

}  // namespace Base

#endif
