#ifndef BASE_BOOLEAN_H
#define BASE_BOOLEAN_H

#include "Base/Values/Value.h"

namespace Base {

// A truth value (kind 3). Its text is "true" or "false"; "1" and "0" are read too.
class Boolean : public Value {
public:
    Boolean(bool value = false) : Value(ValueBoolean), m_value(value) { }
    explicit Boolean(const String& text);
    // Keeps a literal text from converting to bool.
    explicit Boolean(const wchar_t* text) : Boolean(String(text)) { }
    Boolean(const Boolean& other) = default;
    Boolean& operator=(const Boolean& other)
    {
        assign(other);
        return *this;
    }
    using Value::operator=;

    void invite(ValueVisitor& visitor) override;
    void const_invite(ConstValueVisitor& visitor) const override;
    std::unique_ptr<Value> clone() const override;
    void assign(const Value& other) override;
    void setValue(const String& text) override;
    String toString() const override { return m_value ? L"true" : L"false"; }
    bool toBoolean() const override { return m_value; }
    double toDouble() const override { return m_value ? 1.0 : 0.0; }
    int toInt() const override { return m_value ? 1 : 0; }
    bool isEqual(const Value& other) const override { return m_value == other.toBoolean(); }

private:
    bool m_value;
};

}  // namespace Base

#endif
