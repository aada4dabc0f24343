/*
 * Writes the unreduced peak and background spectra of a path scan, one block per point, set and
 * kind, each over a kinetic energy axis. exportData refuses other bricklets, writes the header and
 * hands every result the processor gives to writeBlock. The header and the blocks both ask
 * isListOfPoints, so the declared variable and its values agree. The energy axis comes from the
 * spread of the dispersion factors, scaled by the pass energy and placed around the set's energy.
 * If the record uses intensity coefficients, a block carries transmission values between its
 * ordinates.
 */
#include "PlugIns/VamasOut/PeakBackground/PBRawMultiPointExporter.h"

#include "Base/Smoothing/SpectralNumerics.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "PlugIns/Utilities/Transmission/TransmissionValues.h"
#include "PlugIns/VamasOut/Exporters/SetBlocks.h"
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

#include <algorithm>
#include <climits>

namespace PlugIn {

namespace {

const char* const pbRawUnit = "PBRawMultiPointExporter";
// The check lines by which the trace names the checks, as every release of the exporter has.
constexpr int pbRawNoBrickletLine = 37;
constexpr int pbRawWrongTypeLine = 42;
constexpr int pbRawKindLine = 157;

// These are the kinds writeBlock accepts; another kind also needs its energy and its place in the
// check there, or the export ends with an exception.
const unsigned pbRawKinds[] = {ESpDataProcessor::Peak, ESpDataProcessor::Background1, ESpDataProcessor::Background2};

}  // namespace

bool PBRawMultiPointExporter::isListOfPoints(const Base::ESpDEMScanParameters& record)
{
    // Geometry 2 counts as a list whatever the length says. Any other geometry does so only with a
    // length of about 0, from which no distances could be derived.
    return record._scanGeometry == 2 || Base::isAlmostEqual(record._minimumValue, 0.0, 4);
}

bool PBRawMultiPointExporter::exportData()
{
    // Fetched without the throwing getter, so that a missing record is reported under this
    // exporter's own name.
    const BrickletInfo* info = findBrickletInfo();
    if (info == nullptr) {
        throwVamasOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                           pbRawNoBrickletLine, pbRawUnit);
    }
    if (!info->isRawPathSpectroscopy()) {
        throwVamasOutError(L"This exporter can only handle raw path spectroscopy.",
                           L"Logic error when selecting correct exporter type.", pbRawWrongTypeLine, pbRawUnit);
    }
    const std::unique_ptr<ESpPBMPProcessor> processor = createProcessor();
    const AxisInfo layout = processor->getAxisInfo();
    const Base::ESpDEMScanParameters& record = processor->getDEMScanParameters();
    // A copy that may be changed: writeBlock overwrites its energies and analyser settings for
    // each block that needs a transmission, and the processor's parameters stay as they are.
    Base::ESpESCAScanParameters scanParameters = processor->getScanParameters();
    const ChannelCorrections& setup = processor->getChannelCorrections();
    writeExperimentHeader(record);

    bool added = false;
    // The points are counted with an int, so a longer list is cut at INT_MAX instead of
    // overflowing the conversion.
    const int points = static_cast<int>(std::min<size_t>(record._pointEntries.size(), INT_MAX));
    const int sets = static_cast<int>(record._setIds.size());
    for (int point = 0; point < points; ++point) {
        for (int set = 0; set < sets; ++set) {
            for (const unsigned kind : pbRawKinds) {
                // A combination without a result leaves a gap and nothing is renumbered, so the
                // point number in a block's name stays the true position in the list.
                const std::pair<bool, int> outcome = processor->calculate(set, point, kind);
                if (!outcome.first) {
                    continue;
                }
                std::vector<double> values = processor->getResult().values;
                processor->replaceZeroValues(values);
                writeBlock(set, point, std::move(values), record, scanParameters, setup, kind, layout);
                added = true;
            }
        }
    }
    if (added) {
        m_experiment.checkBlockTechniques();
    }
    return added;
}

void PBRawMultiPointExporter::writeExperimentHeader(const Base::ESpDEMScanParameters& record)
{
    startSetExperiment(*this, record, getBrickletInfo().getBricklet(), m_session, VamasFormat::Norm,
                       VamasFormat::Regular);
    // Counts from the file: their product in 64 bits, held within the header's range.
    const int64_t regions =
        static_cast<int64_t>(record._pointEntries.size()) * std::max<int64_t>(record._containerCount, 0);
    // 70000 points with 40000 containers make 2800000000, which is held at 2147483647. A negative
    // container count has already become 0.
    m_experiment.spectralRegionCount = static_cast<int32_t>(std::min<int64_t>(regions, INT32_MAX));
    if (isListOfPoints(record)) {
        m_experiment.experimentalVariables = {{L"Point Index", VamasFormat::UnitD}};
    } else {
        m_experiment.experimentalVariables = {{L"Distance to Start", VamasFormat::MicroMetre}};
    }
}

void PBRawMultiPointExporter::writeBlock(int set, int point, std::vector<double> values,
                                         const Base::ESpDEMScanParameters& record,
                                         Base::ESpESCAScanParameters& scanParameters, const ChannelCorrections& setup,
                                         unsigned kind, const AxisInfo& layout)
{
    if (kind != ESpDataProcessor::Peak && kind != ESpDataProcessor::Background1 &&
        kind != ESpDataProcessor::Background2) {
        throwVamasOutError(L"Invalid result kind.", L"Invalid result kind.", pbRawKindLine, pbRawUnit);
    }
    const int s = getBlockSetIndex(record, set);
    const double missing = VamasFormat::missingValue;
    // Each background has its own energy here, and a set without an entry gets the missing-value
    // marker.
    const double energy = kind == ESpDataProcessor::Peak ? getSetEntry(record._peakEnergies, s, missing)
        : kind == ESpDataProcessor::Background1          ? getSetEntry(record._background1Energies, s, missing)
                                                         : getSetEntry(record._background2Energies, s, missing);
    const double passEnergy = getSetPassEnergy(record, s, energy);
    const std::vector<double>& factors = setup._dispersionFactors;
    // Must stand before the search for the extremes: on an empty vector minmax_element returns end
    // iterators, which may not be dereferenced.
    if (factors.empty()) {
        throwVamasOutError(L"There are no dispersion factors available, cannot proceed.",
                           L"Invalid calibration data encountered.", __LINE__, pbRawUnit);
    }
    // Searched for and not read from the ends, so the factors may come in any order.
    const auto range = std::minmax_element(factors.begin(), factors.end());
    const double lowest = *range.first;
    const double highest = *range.second;
    // The result's own count: a result of another length than the channel count keeps all its values.
    const size_t n = values.size();
    const Base::String label = getSetLabel(record, s);
    const wchar_t* kindLabel = getResultKindLabel(kind);

    VamasFormat::Block block(m_experiment.experimentMode, m_experiment.scanMode);
    // Point 2 of a set labelled "C 1s" gives "C 1s - 3 " followed by the kind label; without a
    // label "Snap" takes its place.
    block.blockIdentifier = (label.empty() ? Base::String(L"Snap") : label) + L" - " +
        Base::String(std::to_wstring(point + 1)) + L" " + kindLabel;
    fillSetBlock(*this, block, record, s);
    setBlockTechnique(block);
    const size_t positions = record._pointEntries.size();
    if (isListOfPoints(record)) {
        block.experimentalVariableValues = {point + 1.0};
    } else {
        // The line is divided evenly between its positions: point 4 of 11 on a length of 0.002
        // lies at 4 * 0.002 / 10 * 1000000 = 800 micrometres. A single position would mean
        // dividing by 0 and gets the missing-value marker.
        block.experimentalVariableValues = {
            positions > 1 ? point * record._minimumValue / static_cast<double>(positions - 1) * 1000000.0 : missing};
    }
    block.speciesLabel =
        (label.empty() ? L"Snap " + defaultNumberText(energy) + L"eV" : label) + L" " + Base::String(kindLabel);
    block.transitionLabel = label;
    // Depends on the block's technique, so it has to follow setBlockTechnique. The two techniques
    // named detect electrons, hence the charge of -1.
    block.detectedParticleCharge =
        block.technique == VamasFormat::Xps || block.technique == VamasFormat::AesDir ? -1 : 0;
    block.abscissaLabel = L"Kinetic Energy";
    block.abscissaUnits = VamasFormat::ElectronVolt;
    // Factors from -0.05 to 0.05 with a pass energy of 20 around 284 give a start of 283 and an
    // end of 285; 101 values then lie 2 / 100 = 0.02 apart. With a single value the increment is
    // the full width, which avoids a division by 0.
    block.abscissaStart = lowest * passEnergy + energy;
    block.abscissaIncrement =
        n > 1 ? (highest - lowest) * passEnergy / static_cast<double>(n - 1) : (highest - lowest) * passEnergy;
    // Starts the list afresh, so nothing entered by the fill calls above remains beside the
    // variables set next.
    block.correspondingVariables.clear();
    setCorrespondingVariables(block, record);

    if (!record._useIntensityCoefficients) {
        block.ordinateValues = std::move(values);
    } else {
        // The transmission of this set's analyser setting over the block's energies.
        // Whichever energies the transmission takes (the scan's, or its first and last over the
        // points), they are those of the block's abscissa.
        scanParameters._startEnergy = block.abscissaStart;
        // The same formula as the block's start but with the highest factor, so the transmission
        // covers exactly the energies of the abscissa.
        scanParameters._endEnergy = highest * passEnergy + energy;
        scanParameters._stepEnergy = block.abscissaIncrement;
        scanParameters._scanStartEnergy = scanParameters._startEnergy;
        scanParameters._scanEndEnergy = scanParameters._endEnergy;
        scanParameters._caeCrrMode = getSetEntry(record._caeCrrModes, s, 0);
        scanParameters._caeCrrValue = getSetEntry(record._caeCrrValues, s, scanParameters._caeCrrValue);
        // Has to follow the assignments above, since the transmission is calculated from these
        // parameters.
        const std::vector<double> transmission = createTransmissionValues(values, scanParameters, layout);
        // Over the values as the file holds them: one that is not finite is written as the marker.
        block.ordinateRanges = {VamasFormat::getWrittenRange(values.data(), n),
                                VamasFormat::getWrittenRange(transmission.data(), transmission.size())};
        block.ordinateValues.reserve(2 * n);
        // The two series alternate: values 10, 20 with transmissions 0.5, 0.6 become 10, 0.5, 20,
        // 0.6. A transmission that is too short is filled up with the missing-value marker and a
        // longer one is cut, so there are always 2 * n ordinates and the pairs stay aligned.
        for (size_t i = 0; i < n; ++i) {
            block.ordinateValues.push_back(values[i]);
            block.ordinateValues.push_back(i < transmission.size() ? transmission[i] : missing);
        }
    }
    m_experiment.blocks.push_back(std::move(block));
}

}  // namespace PlugIn
