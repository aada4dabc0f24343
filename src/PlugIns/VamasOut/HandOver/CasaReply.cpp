#include "PlugIns/VamasOut/HandOver/CasaReply.h"

namespace PlugIn {

size_t CasaReply::add(const char* bytes, size_t length)
{
    size_t taken = 0;
    while (taken < length && m_state == Reading) {
        const char byte = bytes[taken++];
        if (byte == '\n') {
            m_state = Complete;
        } else if (byte != '\r') {
            if (m_line.size() >= maxLength) {
                m_state = TooLong;
            } else {
                m_line.push_back(byte);
            }
        }
    }
    return taken;
}

bool CasaReply::isConfirmed() const
{
    return m_state == Complete && m_line.find("OK") != std::string::npos;
}

}  // namespace PlugIn
