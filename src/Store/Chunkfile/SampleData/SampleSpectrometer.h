#ifndef STORE_TOOLS_SAMPLESPECTROMETER_H
#define STORE_TOOLS_SAMPLESPECTROMETER_H

#include <string>
#include <vector>

// The acquisition settings of the sample recording's spectrometer, written when the sample-data tool is
// asked for them: a hemispherical analyser of eight channeltrons at a pass energy of 10 eV behind an
// Al Kα source (1486.6 eV), a region sweep over the Au 4f lines, a snapshot around 1398.4 eV and two
// peak/background sets (C KLL with both backgrounds, O KLL alone) of an Auger map. Energies are kinetic
// energies in eV; the axis scan values of an energy axis are the kinetic energies less the work function.
namespace SampleData {

class ParameterStore;

namespace Spectrometer {

const int channelCount = 8;
const double workFunction = 4.25;
const double passEnergy = 10.0;
const double excitationEnergy = 1486.6;
const double regionStart = 1398.0;
const double regionStep = 0.25;
// Readouts beyond each end of the region, so that every channel sees every point of it: at least half
// the detector's width.
const int overscanReadouts = 3;
const double snapshotCentre = 1398.4;
const double dwellTime = 0.1;
// Enabled set entries of the map: C KLL peak, its two backgrounds, O KLL peak.
const int setEntryCount = 4;

// The detector's dispersion: the channel at position p (0 the lowest energy) sits at
// firstDispersion + p * dispersionStep times the pass energy from the analyser's energy; the detector
// hands the channels out from the last position to the first.
const double firstDispersion = -0.07;
const double dispersionStep = 0.02;

// The parameters of the spectrometer's instance and of its scanner's; the region's ends follow from
// its readouts (regionStart the first of them), less the overscan where there are enough.
void addParameters(ParameterStore& parameters, const std::wstring& instance, const std::wstring& scanner,
                   int regionReadouts);

// Texts of the axis meta-information markers: the channel axis's dispersion factors and the energy
// index axis's snapshot window.
std::vector<std::wstring> getAxisInformation();

}  // namespace Spectrometer

}  // namespace SampleData

#endif
