#ifndef VAMASOUT_REGIONMULTIPOINTEXPORT_H
#define VAMASOUT_REGIONMULTIPOINTEXPORT_H

#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/VamasOut/Exporters/ExporterBase.h"

#include <memory>

namespace PlugIn {

class ESpRegionMPProcessor;
class RegionMultiPointSet;
class Spectra;
struct ESpRegionParameters;

// The exporters of one region multipoint set (a line scan or a list of points, one spectrum per
// point): the set belongs to the plug-in's bricklet groups and must outlive the exporter. They never
// read the running flag: a multipoint export runs to its end.
class RegionMultiPointExport : public ExporterBase {
public:
    RegionMultiPointExport(const RegionMultiPointSet* set, Kestrelle::Session* session, bool* running);

    // The first record of the first spectrum; a set without one throws.
    const BrickletInfo& getBrickletInfo() const override;
    // "Point Index" (d) for a list of points (multipoint scan type 2, or a line-scan length of 0),
    // otherwise "Distance to Start" (micro m).
    virtual void addExperimentalVariable(const ESpRegionParameters& record);
    // The value of that variable at point index k: k + 1, or the distance from the first point in
    // micrometres for points spread evenly over the line (the missing-value marker with fewer than two
    // positions, where the line gives no step).
    virtual void addExperimentalVariableValue(const ESpRegionParameters& record, VamasFormat::Block& block, int point);

protected:
    // The region multipoint processor over the session and the set.
    virtual std::unique_ptr<ESpRegionMPProcessor> createProcessor();
    // The set's first spectrum, null for a set without one.
    virtual const Spectra* getFirstSpectrum() const;
    static bool isListOfPoints(const ESpRegionParameters& record);
    static double getDistanceToStart(const ESpRegionParameters& record, int point);
    // The fields that sweep and snapshot blocks fill alike, from the time stamp to the sample normal.
    void fillBlock(VamasFormat::Block& block, const ESpRegionParameters& record);

    const RegionMultiPointSet* m_set;
};

}  // namespace PlugIn

#endif
