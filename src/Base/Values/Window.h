#ifndef BASE_WINDOW_H
#define BASE_WINDOW_H

#include "Base/Core/Exception.h"
#include "Base/Values/RawValue.h"

#include <memory>

namespace Base {

class WindowException : public Exception {
public:
    explicit WindowException(const String& message) : Exception(message) { }
    void printToStream(std::wostream& stream) const override;
};

// Two raw bounds; nothing relates them, so a lower bound above the upper one is kept as is.
// Text form: "lower;upper".
class Window {
public:
    Window() = default;
    Window(const RawValue& lower, const RawValue& upper) : m_lower(lower), m_upper(upper) { }
    virtual ~Window() = default;

    void setWindow(const RawValue& lower, const RawValue& upper);
    // Bounds are stored as they are read: a bad upper bound throws after the lower one is set.
    void setWindow(String text);
    RawValue getLower() const { return m_lower; }
    RawValue getUpper() const { return m_upper; }
    std::unique_ptr<Window> clone() const;
    String toString() const;

private:
    RawValue m_lower;
    RawValue m_upper;
};

}  // namespace Base

#endif
