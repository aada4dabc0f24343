#ifndef VAMASOUT_SETBLOCKS_H
#define VAMASOUT_SETBLOCKS_H

// What the peak/background multipoint and the map exporters share: the per-set fields of a scan
// record of peak/background sets, the labels of the result kinds and the block fields that all their
// blocks fill alike.

#include "Base/Core/String.h"
#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "PlugIns/VamasOut/Format/VamasFormat.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Kestrelle {
class Session;
}

namespace PlugIn {

class ExporterBase;

// The label of a result kind ("p", "b", "b1", "b2", "p-b", "(p-b)/b", "(p-b)/(p+b)"), null for
// another code.
const wchar_t* getResultKindLabel(unsigned kind);

// The set whose per-set fields a block uses: 0 when the record holds one analyser mode only (one
// setting for every set), otherwise the set itself.
int getBlockSetIndex(const Base::ESpDEMScanParameters& record, int set);

// The entry of a per-set list, or the fallback when the list is shorter (a record read from a file).
template <class T> T getSetEntry(const std::vector<T>& list, int index, T fallback)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? static_cast<T>(list[static_cast<size_t>(index)])
                                                                  : fallback;
}

// The set's transition label, empty when it has none.
Base::String getSetLabel(const Base::ESpDEMScanParameters& record, int set);

// "Si2p" -> "Si", "2p": the label cut before its first digit 1 to 9; without one the whole label is
// the species and the transition is empty.
void splitSetLabel(const Base::String& label, Base::String& species, Base::String& transition);

// The pass energy of a set at the energy: its CAE/CRR value in constant analyser energy mode,
// otherwise the energy divided by the retard ratio.
double getSetPassEnergy(const Base::ESpDEMScanParameters& record, int set, double energy);

// A new experiment with the operator, the experiment comments and the modes.
void startSetExperiment(ExporterBase& exporter, const Base::ESpDEMScanParameters& record, void* bricklet,
                        Kestrelle::Session* session, int32_t experimentMode, int32_t scanMode);

// The fields that every peak/background and map block fills alike from the record for the set
// (already the block's set index): sample identifier, time stamp, block comments, analysis source and
// its angles, analyser mode and value, lens magnification, work function, analysis widths, charge -1,
// one corresponding variable ("Intensity", "d"), pulse counting, the set's dwell time, one scan,
// signal time correction 0 and the sample normal's angles.
void fillSetBlock(ExporterBase& exporter, VamasFormat::Block& block, const Base::ESpDEMScanParameters& record, int set);

// The smallest and largest of the values, (0, 0) for none.
std::pair<double, double> getValueRange(const double* values, size_t count);

}  // namespace PlugIn

#endif
