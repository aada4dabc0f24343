#ifndef VAMASOUT_SPECTRUMBLOCKS_H
#define VAMASOUT_SPECTRUMBLOCKS_H

// What the spectra and multipoint exporters share when they fill a block from processed spectra:
// the energy axis of one snapshot and the ordinates with their optional transmission values.

#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/VamasOut/Format/VamasFormat.h"

#include <cstddef>

namespace PlugIn {

struct ChannelCorrections;
class ExporterBase;

// The fields that every spectrum block fills alike from its scan record, in this order: sample
// identifier, time stamp, block comments, technique, analysis source and its angles, analyser mode,
// pass energy or retard ratio, lens magnification, work function, analysis widths, transition label,
// charge of the detected particle (-1 for XPS and AES dir), abscissa label and units, corresponding
// variables, signal mode, one scan, signal time correction 0 and the sample normal's angles.
void fillSpectrumBlock(ExporterBase& exporter, VamasFormat::Block& block,
                       const Base::ESpESCAScanParameters& parameters);

// The abscissa of a snapshot block and the scan record that its transmission values are computed
// from: a copy whose first and last energy (_scanStartEnergy, _scanEndEnergy) are those of the axis.
struct SnapshotEnergyAxis {
    double start = 0.0;
    double increment = 0.0;
    Base::ESpESCAScanParameters parameters;
};

// The length of one stitched snapshot when the layout has a channel-number axis and an energy-index
// axis of more than one point, 0 otherwise. A stitched layout without "Start_Energy", "End_Energy" or
// "Transmission_Value" on its energy-index axis, with equal dispersion factors, fewer than two
// channels or no point at all is refused: VamasOut_Exception naming the cause, reported for the unit.
int getStitchedPointCount(const AxisInfo& layout, const ChannelCorrections& setup, const char* unitName);

// Stitched (pointCount > 0 is the stitched length): the start energy and (end - start) / pointCount.
// Otherwise, from a channel-number axis that carries "Start_Energy" and "End_Energy", the energies of
// its points; otherwise from the dispersion line of the channel setup, channel 1 first, so that every
// value of a snapshot (in channel position order) stands at its channel's energy and the increment is
// negative with a falling line.
SnapshotEnergyAxis makeSnapshotEnergyAxis(const Base::ESpESCAScanParameters& parameters, const AxisInfo& layout,
                                          const ChannelCorrections& setup, int stitchedPointCount);

// The ordinate values of a block from `count` intensities. With the transmission switch of the scan
// record the block gets a second corresponding variable's ranges and values: the transmission at
// every point (createTransmissionValues of the layout and the record), interleaved with the
// intensities, and the (smallest, largest) pair of each list.
void setBlockOrdinates(VamasFormat::Block& block, const double* intensities, size_t count,
                       const Base::ESpESCAScanParameters& parameters, const AxisInfo& layout);

// ("Intensity", "d"), and ("Transmission", "d") with the transmission switch.
void setCorrespondingVariables(VamasFormat::Block& block, const Base::ESpConfigParameters& config);

// The pass energy of a snapshot: the CAE/CRR value in constant analyser energy mode, otherwise the
// centre energy divided by the retard ratio.
double getSnapshotPassEnergy(const Base::ESpESCAScanParameters& parameters);

// The "%.1f" text of a centre energy in identifiers, and its default (six significant digits) text
// in a species label; both in the classic locale.
Base::String fixedOneDecimal(double value);
Base::String defaultNumberText(double value);

}  // namespace PlugIn

#endif
