#ifndef BASE_INTCONVERTER_H
#define BASE_INTCONVERTER_H

#include "Base/Core/String.h"

#include <cstdint>

namespace Base {

// An int and its decimal text. Text that does not start with a number in the int range
// (after white space and a sign) reads as 0; trailing text is ignored.
class IntConverter {
public:
    explicit IntConverter(int value) : m_value(value) { }
    explicit IntConverter(const String& text);

    void setInt(const String& text);
    int toInt() const { return m_value; }
    String toString() const;

    operator int() const { return m_value; }
    operator String() const { return toString(); }

private:
    int32_t m_value = 0;
};

}  // namespace Base

#endif
