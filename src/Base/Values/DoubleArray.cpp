/*
 * Implements the array value: a shape, its element count and the flat data are set together at
 * construction and replaced together by assign. Text goes one way, since toString describes the
 * shape and setValue refuses.
 */
#include "Base/Values/DoubleArray.h"

#include "Base/Values/ArrayShape.h"
#include "Base/Values/ValueVisitor.h"

#include <limits>

namespace Base {

// Members are initialised in the order the class declares them, so m_totalSize is ready when
// m_data is sized from it; dimensions 2 and 3 give six zeros. The limit passed on makes the cast
// to unsigned int lossless.
DoubleArray::DoubleArray(const std::vector<unsigned int>& dimensions)
    : Value(ValueDoubleArray), m_dimensions(dimensions),
      m_totalSize(static_cast<unsigned int>(
          arrayTotalSize(dimensions, std::numeric_limits<unsigned int>::max(), L"DoubleArray"))),
      m_data(m_totalSize, 0.0)
{
}

void DoubleArray::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void DoubleArray::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> DoubleArray::clone() const
{
    return std::make_unique<DoubleArray>(*this);
}

void DoubleArray::assign(const Value& other)
{
    const DoubleArray* source = dynamic_cast<const DoubleArray*>(&other);
    if (source == nullptr) {
        throw ValueException(L"Invalid assignment of " + other.getType() + L" value to DoubleArray");
    }
    m_dimensions = source->m_dimensions;
    m_totalSize = source->m_totalSize;
    m_data = source->m_data;
}

void DoubleArray::setValue(const String&)
{
    throw NotImplementedException(getType(), L"Set the value by String unsupported");
}

String DoubleArray::toString() const
{
    return arrayShapeText(getTypeCode(), m_totalSize, m_dimensions);
}

// The shape counts as well as the data: a 2 by 3 array differs from a 3 by 2 one with the same
// elements. An element that is NaN makes arrays unequal.
bool DoubleArray::isEqual(const Value& other) const
{
    const DoubleArray* source = dynamic_cast<const DoubleArray*>(&other);
    return source != nullptr && m_dimensions == source->m_dimensions && m_data == source->m_data;
}

}  // namespace Base
