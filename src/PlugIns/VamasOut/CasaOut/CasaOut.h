#ifndef VAMASOUT_CASAOUT_H
#define VAMASOUT_CASAOUT_H

// The VAMAS plug-in's second build that hands every VAMAS file it writes to CasaXPS. Everything else
// (the walk, the groups, the writers, messages, progress and cancel) is the VAMAS plug-in's; a failed
// hand-over changes neither the export's result nor its files. The hand-over reads its folder and
// port from the environment when the plug-in is made, at load.

#include "PlugIns/VamasOut/HandOver/CasaXpsHandOver.h"
#include "PlugIns/VamasOut/PlugIn/VamasOut.h"

namespace PlugIn {

class CasaOut : public VamasOut {
public:
    CasaOut() = default;

    // After loading: no connection yet. At the session's shutdown: the connection closed and gone.
    void initialize() override { m_handOver.reset(); }
    void finalize() override { m_handOver.shutDown(); }

    CasaXpsHandOver& getHandOver() { return m_handOver; }

protected:
    // Inside the group exporter's guard: a port text that is no number is reported as its failure,
    // and the written file stays.
    void handleWrittenFile(const Base::String& fileName) override;

private:
    CasaXpsHandOver m_handOver;
};

}  // namespace PlugIn

#endif
