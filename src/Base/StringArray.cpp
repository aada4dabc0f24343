#include "Base/StringArray.h"

#include "Base/NumberText.h"
#include "Base/ValueVisitor.h"

#include <limits>

namespace Base {

namespace {

// The product of the extents, refused when it exceeds what the array can count.
uint64_t totalSizeOf(const std::vector<unsigned int>& dimensions, uint64_t limit, const String& type) {
    uint64_t total = 1;
    for (unsigned int extent : dimensions) {
        total *= extent;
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

StringArray::StringArray(const std::vector<unsigned int>& dimensions)
    : Value(ValueStringArray),
      m_dimensions(dimensions),
      m_totalSize(static_cast<int>(totalSizeOf(dimensions, std::numeric_limits<int>::max(), L"StringArray"))),
      m_data(static_cast<size_t>(m_totalSize)) {}

void StringArray::invite(ValueVisitor& visitor) {
    visitor.visitValue(*this);
}

void StringArray::const_invite(ConstValueVisitor& visitor) const {
    visitor.visitValue(*this);
}

std::unique_ptr<Value> StringArray::clone() const {
    return std::make_unique<StringArray>(*this);
}

void StringArray::assign(const Value& other) {
    // Only another string array has the shape and texts to take over.
    const StringArray* source = dynamic_cast<const StringArray*>(&other);
    if (source == nullptr) {
        throw ValueException(L"Invalid assignment of " + other.getType() + L" value to StringArray");
    }
    m_dimensions = source->m_dimensions;
    m_totalSize = source->m_totalSize;
    m_data = source->m_data;
}

void StringArray::setValue(const String&) {
    throw NotImplementedException(L"StringArray", L"Set the value by string is unsupported");
}

String StringArray::toString() const {
    return shapeText(getTypeCode(), static_cast<uint64_t>(m_totalSize), m_dimensions);
}

bool StringArray::isEqual(const Value& other) const {
    const StringArray* source = dynamic_cast<const StringArray*>(&other);
    return source != nullptr && m_dimensions == source->m_dimensions && m_data == source->m_data;
}

}  // namespace Base
