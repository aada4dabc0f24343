#include "Base/Names/DeviceName.h"

namespace Base {

DeviceName::DeviceName(String instrument, String name) : m_name(std::move(name)), m_instrument(std::move(instrument))
{
    qualify();
}

DeviceName::DeviceName(String instrument) : m_instrument(std::move(instrument))
{
}

String DeviceName::getNameOnly() const
{
    const std::vector<String> parts = m_name.tokenize(L':', false);
    if (parts.empty()) {
        return String();
    }
    const std::vector<String> pieces = parts.back().tokenize(L'.', false);
    return pieces.empty() ? String() : pieces.front();
}

String DeviceName::getDeviceSpecifier() const
{
    const std::vector<String> pieces = m_name.tokenize(L'.', false);
    return pieces.empty() ? String() : pieces.front();
}

void DeviceName::qualify()
{
    const std::vector<String> parts = m_name.tokenize(L':', false);
    switch (parts.size()) {
    case 1: m_name = m_instrument + L":1:" + parts[0]; break;
    case 2:
        if (parts[0][0] >= L'0' && parts[0][0] <= L'9') {
            m_name = m_instrument + L":" + parts[0] + L":" + parts[1];
        } else {
            m_name = parts[0] + L":1:" + parts[1];
        }
        break;
    case 3: m_instrument = parts[0]; break;
    default: break;
    }
}

}  // namespace Base
