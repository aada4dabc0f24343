#ifndef PLUGINUTILITIES_ESPSPECTRAFACADES_H
#define PLUGINUTILITIES_ESPSPECTRAFACADES_H

// What exporters hold of a spectrum of snapshots or sweeps: construct with the session and the
// spectra (which must outlive the facade), call `process`, read the result and the parameters.
// A processor constructor that throws leaves no facade behind.

#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/Utilities/ESpData/CountedValues.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"

#include <memory>

namespace PlugIn {

class Spectra;
class ESpSpectraProcessor;

class ESpSpectraFacade {
public:
    ESpSpectraFacade(const ESpSpectraFacade&) = delete;
    ESpSpectraFacade& operator=(const ESpSpectraFacade&) = delete;
    virtual ~ESpSpectraFacade();

    virtual bool process();
    virtual void* getBricklet();
    AxisInfo getAxisInfo() const;
    const CountedValues& getResult() const;
    const ChannelCorrections& getChannelCorrections() const;
    const Base::ESpESCAScanParameters& getScanParameters() const;
    // The length of one stitched snapshot spectrum, -1 when nothing was stitched.
    int getStitchedPointCount() const;

protected:
    explicit ESpSpectraFacade(std::unique_ptr<ESpSpectraProcessor> impl);

private:
    std::unique_ptr<ESpSpectraProcessor> _impl;
};

class ESpSnapshotSpectraProcessor : public ESpSpectraFacade {
public:
    ESpSnapshotSpectraProcessor(Kestrelle::Session* session, const Spectra* spectra);
};

class ESpSweepSpectraProcessor : public ESpSpectraFacade {
public:
    ESpSweepSpectraProcessor(Kestrelle::Session* session, const Spectra* spectra);
};

}  // namespace PlugIn

#endif
