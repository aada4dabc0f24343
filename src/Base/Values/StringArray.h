#ifndef BASE_STRINGARRAY_H
#define BASE_STRINGARRAY_H

#include "Base/Values/Value.h"

#include <vector>

namespace Base {

// A multi-dimensional array of texts (kind 15) whose shape is fixed when it is built; the
// texts are kept as one flat run.
class StringArray : public Value {
public:
    // Total size is the product of the extents (1 for none); all texts empty.
    explicit StringArray(const std::vector<unsigned int>& dimensions);
    StringArray(const StringArray& other) = default;
    StringArray& operator=(const StringArray& other)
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
    std::vector<unsigned int> getDimensions() const { return m_dimensions; }
    // The length of the vector must not be changed through the non-const form.
    std::vector<String>& getDataVector() { return m_data; }
    const std::vector<String>& getDataVector() const { return m_data; }
    // Null for an array without texts.
    String* getDataPointer() { return m_data.empty() ? nullptr : m_data.data(); }
    String toString() const override;
    // False for any other kind.
    bool isEqual(const Value& other) const override;

private:
    std::vector<unsigned int> m_dimensions;
    int m_totalSize;
    std::vector<String> m_data;
};

}  // namespace Base

#endif
