/*
 * Declares the value for one raw reading, held as a plain member instead of through a pointer, so
 * the default copy constructor is enough.
 */
#ifndef BASE_VRAWVALUE_H
#define BASE_VRAWVALUE_H

#include "Base/Values/Value.h"

namespace Base {

// A raw 64-bit reading (kind 8).
class VRawValue : public Value {
public:
    // Doubles as the default constructor and lets a RawValue convert implicitly; the text
    // constructor below is explicit.
    VRawValue(const RawValue& value = RawValue()) : Value(ValueRawValue), m_value(value) { }
    explicit VRawValue(const String& text);
    VRawValue(const VRawValue& other) = default;
    VRawValue& operator=(const VRawValue& other)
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
    String toString() const override { return m_value.toString(); }
    // Returns a copy, so a caller cannot change the stored reading through it.
    RawValue toRawValue() const override { return m_value; }
    int toInt() const override { return m_value.toInt(); }
    bool isEqual(const Value& other) const override;
    bool isLess(const Value& other) const override;
    bool isGreater(const Value& other) const override;

private:
    RawValue m_value;
};

}  // namespace Base

#endif
