#ifndef BASE_DOUBLEARRAY_H
#define BASE_DOUBLEARRAY_H

#include "Base/Values/Value.h"

#include <vector>

namespace Base {

// A multi-dimensional array of doubles (kind 14), kept as one flat run of elements; how
// positions map onto the dimensions is the users' matter.
class DoubleArray : public Value {
public:
    // Total size is the product of the dimensions (1 for none); all elements 0.0.
    explicit DoubleArray(const std::vector<unsigned int>& dimensions);
    DoubleArray(const DoubleArray& other) = default;
    DoubleArray& operator=(const DoubleArray& other)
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
    // Null for an array without elements.
    double* getDataPointer() { return m_data.empty() ? nullptr : m_data.data(); }
    const double* getDataPointer() const { return m_data.empty() ? nullptr : m_data.data(); }
    unsigned int getTotalSize() const { return m_totalSize; }
    std::vector<double>& getDataVector() { return m_data; }
    const std::vector<double>& getDataVector() const { return m_data; }
    std::vector<unsigned int> getDimensions() const { return m_dimensions; }
    String toString() const override;
    // False for any other kind.
    bool isEqual(const Value& other) const override;

private:
    std::vector<unsigned int> m_dimensions;
    unsigned int m_totalSize;
    std::vector<double> m_data;
};

}  // namespace Base

#endif
