/*
 * Declares an int value whose comparisons and assignment bring the other operand to int first,
 * while the conversions to other types read the stored number directly.
 */
#ifndef BASE_INTEGER_H
#define BASE_INTEGER_H

#include "Base/Values/Value.h"

namespace Base {

// A signed 32-bit integer value (kind 1).
class Integer : public Value {
public:
    // Not explicit, so a plain int can be given where an Integer is expected.
    Integer(int value = 0) : Value(ValueInteger), m_value(value) { }
    // Reads the leading integer of the text; an empty text gives 0.
    explicit Integer(const String& text);
    Integer(const Integer& other) = default;
    Integer& operator=(const Integer& other)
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
    String toString() const override;
    bool toBoolean() const override { return m_value != 0; }
    double toDouble() const override { return m_value; }
    int toInt() const override { return m_value; }
    // The other side is converted by its toInt: Integer 2 equals a Double of 2.7 here, whereas the
    // Double's isEqual compares 2.7 with 2.0. A Double outside the int range makes the comparison
    // throw.
    bool isEqual(const Value& other) const override { return m_value == other.toInt(); }
    bool isLess(const Value& other) const override { return m_value < other.toInt(); }
    bool isGreater(const Value& other) const override { return m_value > other.toInt(); }

private:
    int m_value;
};

}  // namespace Base

#endif
