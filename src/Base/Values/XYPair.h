#ifndef BASE_XYPAIR_H
#define BASE_XYPAIR_H

#include "Base/Core/String.h"

#include <memory>

namespace Base {

// A point of two doubles. Text form: "x;y", each with six significant digits.
class XYPair {
public:
    XYPair() = default;
    XYPair(double x, double y) : m_x(x), m_y(y) { }
    virtual ~XYPair() = default;

    void setXYPair(double x, double y);
    // A coordinate that does not read as a number becomes 0.0 and is traced, not thrown.
    void setByString(String text);
    double getX() const { return m_x; }
    double getY() const { return m_y; }
    std::unique_ptr<XYPair> clone() const;
    String toString() const;

private:
    double m_x = 0.0;
    double m_y = 0.0;
};

}  // namespace Base

#endif
