#ifndef BASE_DOUBLE_H
#define BASE_DOUBLE_H

#include "Base/Values/Value.h"

namespace Base {

// A double value (kind 2), written with 20 significant digits.
class Double : public Value {
public:
    Double(double value = 0.0) : Value(ValueDouble), m_value(value) { }
    // Reads the leading number of the text; an empty text gives 0.0.
    explicit Double(const String& text);
    Double(const Double& other) = default;
    Double& operator=(const Double& other)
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
    bool toBoolean() const override { return m_value != 0.0; }
    double toDouble() const override { return m_value; }
    // Throws ValueException for a value outside the int range or not a number.
    int toInt() const override;
    bool isEqual(const Value& other) const override { return m_value == other.toDouble(); }
    bool isLess(const Value& other) const override { return m_value < other.toDouble(); }
    bool isGreater(const Value& other) const override { return m_value > other.toDouble(); }

private:
    double m_value;
};

}  // namespace Base

#endif
