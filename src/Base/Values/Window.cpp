/*
 * Stores a pair of raw bounds, prints them, and reads them back from text split at a semicolon.
 */
#include "Base/Values/Window.h"

namespace Base {

void WindowException::printToStream(std::wostream& stream) const
{
    stream << L"Exception:WindowException\tMessage:" << getMessage() << std::endl;
}

void Window::setWindow(const RawValue& lower, const RawValue& upper)
{
    m_lower = lower;
    m_upper = upper;
}

void Window::setWindow(String text)
{
    text.trim();
    // Splits at the first separator: "1;2;3" gives the texts "1" and "2;3".
    const size_t separator = text.find(L';');
    if (separator == String::npos) {
        // Thrown before either bound is written, so the window keeps its values.
        throw WindowException(L"malformed window string " + text);
    }
    m_lower = RawValue(String(text.substr(0, separator)));
    m_upper = RawValue(String(text.substr(separator + 1)));
}

std::unique_ptr<Window> Window::clone() const
{
    return std::make_unique<Window>(*this);
}

String Window::toString() const
{
    return m_lower.toString() + L";" + m_upper.toString();
}

}  // namespace Base
