/*
 * Lets the base class finish with a written file first; an exception there skips the hand-over.
 */
#include "PlugIns/VamasOut/CasaOut/CasaOut.h"

namespace PlugIn {

void CasaOut::handleWrittenFile(const Base::String& fileName)
{
    VamasOut::handleWrittenFile(fileName);
    m_handOver.forward(*getSession(), fileName, [this] { return isRunning(); });
}

}  // namespace PlugIn
