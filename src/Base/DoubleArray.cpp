/*
 * Implements a value holding an array of doubles of any number of dimensions, kept as flat data
 * beside its extents and total count. The constructor checks the count before allocating, and
 * assign copies all three together so that they keep matching. The text form gives only the shape,
 * and setting from text is refused.
 */
#include "Base/DoubleArray.h"

#include "Base/NumberText.h"
#include "Base/ValueVisitor.h"

#include <limits>

namespace Base {

namespace {

// The product of the extents, refused when it exceeds what the array can count.
uint64_t totalSizeOf(const std::vector<unsigned int>& dimensions, uint64_t limit, const String& type) {
    // No dimensions give the empty product, so such an array has one element; a zero extent gives
    // none.
    uint64_t total = 1;
    for (unsigned int extent : dimensions) {
        total *= extent;
        // Checked after each factor, while the product of two 32-bit numbers still fits 64 bits:
        // extents of 65536 and 65536 give 4294967296, one above the constructor's limit.
        if (total > limit) {
            throw ValueException(L"Invalid " + type + L" size: more than " + formatInt(static_cast<int64_t>(limit)) +
                                 L" elements");
        }
    }
    return total;
}

String shapeText(ValueType code, uint64_t totalSize, const std::vector<unsigned int>& dimensions) {
    String text = formatInt(code) + L": " + formatInt(static_cast<int64_t>(totalSize)) + L" total size, " +
                  formatInt(static_cast<int64_t>(dimensions.size())) + L" dimensions (";
    for (size_t i = 0; i < dimensions.size(); ++i) {
        if (i > 0) {
            text += L",";
        }
        text += formatInt(dimensions[i]);
    }
    text += L")";
    return text;
}

}  // namespace

// m_data is sized from m_totalSize, so the class must declare m_totalSize first.
DoubleArray::DoubleArray(const std::vector<unsigned int>& dimensions)
    : Value(ValueDoubleArray),
      m_dimensions(dimensions),
      m_totalSize(static_cast<unsigned int>(
          totalSizeOf(dimensions, std::numeric_limits<unsigned int>::max(), L"DoubleArray"))),
      m_data(m_totalSize, 0.0) {}

void DoubleArray::invite(ValueVisitor& visitor) {
    visitor.visitValue(*this);
}

void DoubleArray::const_invite(ConstValueVisitor& visitor) const {
    visitor.visitValue(*this);
}

std::unique_ptr<Value> DoubleArray::clone() const {
    return std::make_unique<DoubleArray>(*this);
}

void DoubleArray::assign(const Value& other) {
    const DoubleArray* source = dynamic_cast<const DoubleArray*>(&other);
    if (source == nullptr) {
        throw ValueException(L"Invalid assignment of " + other.getType() + L" value to DoubleArray");
    }
    m_dimensions = source->m_dimensions;
    m_totalSize = source->m_totalSize;
    m_data = source->m_data;
}

void DoubleArray::setValue(const String&) {
    throw NotImplementedException(getType(), L"Set the value by String unsupported");
}

String DoubleArray::toString() const {
    return shapeText(getTypeCode(), m_totalSize, m_dimensions);
}

bool DoubleArray::isEqual(const Value& other) const {
    const DoubleArray* source = dynamic_cast<const DoubleArray*>(&other);
    // Extents count as well as elements: 2 by 3 differs from 3 by 2. A NaN element makes even a
    // copy unequal.
    return source != nullptr && m_dimensions == source->m_dimensions && m_data == source->m_data;
}

}  // namespace Base
