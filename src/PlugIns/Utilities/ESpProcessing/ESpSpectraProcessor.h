#ifndef PLUGINUTILITIES_ESPSPECTRAPROCESSOR_H
#define PLUGINUTILITIES_ESPSPECTRAPROCESSOR_H

// The processors of spectra of several sweeps or snapshots: each turns the raw counts of every
// bricklet of a `Spectra` object into corrected intensities in the result. The first bricklet
// describes the whole spectrum; the spectra object must outlive the processor.

#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

namespace PlugIn {

class ESpSpectraProcessor : public ESpDataProcessor {
public:
    ESpSpectraProcessor(Kestrelle::Session* session, const Spectra* spectra);

    // The handle of the first bricklet, or null without one.
    void* getBricklet() override;
    // False when the spectra hold no bricklet (the result is then kept); failures throw.
    virtual bool process() = 0;

    const Base::ESpESCAScanParameters& getScanParameters() const { return _escaScanParameters; }
    // The length of one stitched snapshot spectrum, -1 until a stepped bricklet was stitched.
    int32_t getStitchedPointCount() const { return m_stitchedPointCount; }

protected:
    // The first bricklet record; the pairs of texts report a null record or a null handle.
    const BrickletInfo& checkFirst(const wchar_t* nullHandleTrace, int line);

    int32_t m_stitchedPointCount = -1;
    const Spectra* m_spectra;
};

// Snapshots laid end to end: per bricklet and snapshot the K channel values in position order or,
// for a stepped acquisition, the stitched spectrum.
class ESpSnapshotSpectraProcessorImpl : public ESpSpectraProcessor {
public:
    ESpSnapshotSpectraProcessorImpl(Kestrelle::Session* session, const Spectra* spectra);
    ~ESpSnapshotSpectraProcessorImpl() override;
    bool process() override;

private:
    // The stitched spectra of one bricklet's snapshots written at the write position, read snapshot by
    // snapshot from the loaded contents.
    void stitchSnapshots(const int* values, int64_t count, int64_t energySteps, size_t& writePosition);
};

// The element-wise sum of the dispersion-corrected sweeps; adds to the result it finds.
class ESpSweepSpectraProcessorImpl : public ESpSpectraProcessor {
public:
    ESpSweepSpectraProcessorImpl(Kestrelle::Session* session, const Spectra* spectra);
    ~ESpSweepSpectraProcessorImpl() override;
    bool process() override;
};

}  // namespace PlugIn

#endif
