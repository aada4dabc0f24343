#ifndef BASE_VOID_H
#define BASE_VOID_H

#include "Base/Values/Value.h"

namespace Base {

// The value that holds nothing (kind 0): its text is "void" and it equals nothing.
class Void : public Value {
public:
    Void() : Value(ValueVoid) { }
    // The text is ignored.
    explicit Void(const String&) : Value(ValueVoid) { }
    Void(const Void& other) = default;
    Void& operator=(const Void&) { return *this; }
    using Value::operator=;

    void invite(ValueVisitor& visitor) override;
    void const_invite(ConstValueVisitor& visitor) const override;
    std::unique_ptr<Value> clone() const override;
    void assign(const Value& other) override;
    void setValue(const String& text) override;
    String toString() const override { return L"void"; }
    bool isEqual(const Value&) const override { return false; }
};

}  // namespace Base

#endif
