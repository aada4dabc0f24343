#include "Base/Values/StringArray.h"

#include "Base/Values/ArrayShape.h"
#include "Base/Values/ValueVisitor.h"

#include <limits>

namespace Base {

StringArray::StringArray(const std::vector<unsigned int>& dimensions)
    : Value(ValueStringArray), m_dimensions(dimensions),
      m_totalSize(static_cast<int>(arrayTotalSize(dimensions, std::numeric_limits<int>::max(), L"StringArray"))),
      m_data(static_cast<size_t>(m_totalSize))
{
}

void StringArray::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void StringArray::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> StringArray::clone() const
{
    return std::make_unique<StringArray>(*this);
}

void StringArray::assign(const Value& other)
{
    // Only another string array has the shape and texts to take over.
    const StringArray* source = dynamic_cast<const StringArray*>(&other);
    if (source == nullptr) {
        throw ValueException(L"Invalid assignment of " + other.getType() + L" value to StringArray");
    }
    m_dimensions = source->m_dimensions;
    m_totalSize = source->m_totalSize;
    m_data = source->m_data;
}

void StringArray::setValue(const String&)
{
    throw NotImplementedException(L"StringArray", L"Set the value by string is unsupported");
}

String StringArray::toString() const
{
    return arrayShapeText(getTypeCode(), static_cast<uint64_t>(m_totalSize), m_dimensions);
}

bool StringArray::isEqual(const Value& other) const
{
    const StringArray* source = dynamic_cast<const StringArray*>(&other);
    return source != nullptr && m_dimensions == source->m_dimensions && m_data == source->m_data;
}

}  // namespace Base
