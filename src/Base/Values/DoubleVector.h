#ifndef BASE_DOUBLEVECTOR_H
#define BASE_DOUBLEVECTOR_H

#include "Base/Values/Value.h"

#include <vector>

namespace Base {

// A vector of doubles (kind 12); its text is the number of elements.
class DoubleVector : public Value {
public:
    DoubleVector() : Value(ValueDoubleVector) { }
    explicit DoubleVector(const std::vector<double>& values) : Value(ValueDoubleVector), m_values(values) { }
    DoubleVector(const DoubleVector& other) = default;
    // Going through assign replaces the elements and leaves the base part, set at construction,
    // alone.
    DoubleVector& operator=(const DoubleVector& other)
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
    void setValue(const std::vector<double>& values) { m_values = values; }
    // Refers to this object's own storage: changes made through it alter the value, and it must
    // not outlive the object.
    std::vector<double>& toDoubleVector() override { return m_values; }
    const std::vector<double>& toDoubleVector() const override { return m_values; }
    String toString() const override;
    // Compares length and then elements with ==, so a NaN element makes even a vector and its copy
    // unequal.
    bool isEqual(const Value& other) const override { return m_values == other.toDoubleVector(); }

private:
    std::vector<double> m_values;
};

}  // namespace Base

#endif
