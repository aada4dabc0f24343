/*
 * Computes how many elements a list of extents describes and renders such a shape as text for the
 * array values. The two functions share no state.
 */
#include "Base/Values/ArrayShape.h"

#include "Base/Numeric/NumberText.h"

namespace Base {

uint64_t arrayTotalSize(const std::vector<unsigned int>& dimensions, uint64_t limit, const String& type)
{
    uint64_t total = 1;
    for (unsigned int extent : dimensions) {
        // Multiplying in 64 bits and testing after every step keeps the product from wrapping when
        // the limit fits 32 bits. An empty list leaves 1, and a zero extent holds the total at 0
        // from there on.
        total *= extent;
        if (total > limit) {
            throw ValueException(L"Invalid " + type + L" size: more than " + formatInt(static_cast<int64_t>(limit)) +
                                 L" elements");
        }
    }
    return total;
}

String arrayShapeText(ValueType code, uint64_t totalSize, const std::vector<unsigned int>& dimensions)
{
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

}  // namespace Base
