/*
 * Turns processed spectra and their scan record into the fields of a VAMAS block. For snapshots,
 * getStitchedPointCount decides whether the layout is stitched and how long the result is, and
 * makeSnapshotEnergyAxis takes that count to choose the source of the energies. The record it
 * returns carries the axis limits and is the one meant for the transmission values in
 * setBlockOrdinates. The transmission switch governs both setCorrespondingVariables and
 * setBlockOrdinates, so both need the same setting for a block, or its variables and values
 * disagree.
 */
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"

#include "Base/Core/PackageName.h"
#include "Base/ESpectroscopy/StitchDataMerger.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Double.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/Utilities/Transmission/TransmissionValues.h"
#include "PlugIns/VamasOut/Exporters/ExporterBase.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

namespace PlugIn {

namespace {

// Reads one number from the axis parameters and refuses a missing or non-finite one, so the
// spacing and point arithmetic in getStitchedPointCount starts from finite values. The calls to
// throwVamasOutError do not return, which is what makes the use of the entry after the first test
// valid.
double stitchParameter(const AxisEntry& axis, const wchar_t* name, const char* unitName)
{
    const auto entry = axis.parameters.find(name);
    if (entry == axis.parameters.end()) {
        throwVamasOutError(Base::String(L"The energy-index axis of a stitched snapshot has no '") + name + L"'.",
                           Base::String(L"Cannot stitch the snapshots: the parameter '") + name + L"' is missing.",
                           __LINE__, unitName);
    }
    const double value = Base::Double(Base::String(entry->second.value)).toDouble();
    if (!std::isfinite(value)) {
        throwVamasOutError(Base::String(L"The stitching parameter '") + name + L"' is not a finite number.",
                           Base::String(L"Cannot stitch the snapshots: the parameter '") + name + L"' is invalid.",
                           __LINE__, unitName);
    }
    return value;
}

}  // namespace

// The trace text goes to the internal report only, while the message goes both to the report and
// into the exception that the caller sees.
void throwVamasOutError(const Base::String& traceText, const Base::String& message, int line, const char* unitName)
{
    reportInternalError(traceText, message, line, unitName);
    throw VamasOut_Exception(message);
}

// A centre energy of 1000 with a retard ratio of 10 gives 100; in mode 0 the recorded value is
// already the pass energy.
double getSnapshotPassEnergy(const Base::ESpESCAScanParameters& parameters)
{
    return parameters._caeCrrMode == 0 ? parameters._caeCrrValue : parameters._centreEnergy / parameters._caeCrrValue;
}

int getStitchedPointCount(const AxisInfo& layout, const ChannelCorrections& setup, const char* unitName)
{
    const AxisEntry* energyIndex = layout.getEnergyIndexAxis();
    const AxisEntry* channels = layout.getChannelNumberAxis();
    // A single energy-index point means there is nothing to stitch. The 0 is an ordinary answer
    // that sends makeSnapshotEnergyAxis to its other two sources, not an error.
    if (energyIndex == nullptr || channels == nullptr || energyIndex->descriptor.valueCount <= 1) {
        return 0;
    }
    const double start = stitchParameter(*energyIndex, L"Start_Energy", unitName);
    const double end = stitchParameter(*energyIndex, L"End_Energy", unitName);
    const double passEnergy = stitchParameter(*energyIndex, L"Transmission_Value", unitName);
    const std::vector<double>& factors = setup._dispersionFactors;
    const int channelCount = channels->descriptor.valueCount;
    // Tested before the spacing, which divides by the channel count less one.
    if (channelCount < 2) {
        throwVamasOutError(L"A stitched snapshot needs two channels or more.",
                           L"Cannot stitch the snapshots: fewer than two detector channels.", __LINE__, unitName);
    }
    const auto range = std::minmax_element(factors.begin(), factors.end());
    // Factors from -0.05 to 0.05 at a pass energy of 20 over 101 channels give 0.1 * 20 / 100 =
    // 0.02 per channel. An empty list gives 0 and is refused below, before the iterators are read
    // again.
    const double spacing = factors.empty() ? 0.0 : (*range.second - *range.first) * passEnergy / (channelCount - 1);
    if (spacing == 0.0 || !std::isfinite(spacing)) {
        throwVamasOutError(L"The dispersion factors of a stitched snapshot span no energy.",
                           L"Cannot stitch the snapshots: the dispersion factors are all equal.", __LINE__, unitName);
    }
    // Rounds to the nearest whole number: from 280 to 290 in steps of 0.02 makes 500 points. An
    // end below the start gives a negative count and is refused.
    const double points = std::floor((end - start) / spacing + 0.5);
    // The first test is negated so that a NaN fails it as well.
    if (!(points >= 1.0) || points > static_cast<double>(Base::StitchDataMerger::MAX_OUTPUT_BUFFER_SIZE)) {
        throwVamasOutError(L"A stitched snapshot of " + Base::Double(points).toString() + L" points.",
                           L"Cannot stitch the snapshots: invalid number of points.", __LINE__, unitName);
    }
    // The estimate above only screens the input. The length itself comes from the merger's own
    // function and may differ from the estimate.
    return static_cast<int>(Base::StitchDataMerger::getOutputBufferSize(
        passEnergy, start, end, *range.first, *range.second, static_cast<uint32_t>(channelCount)));
}

// Picks the first source that applies: the stitched range, then energies stored on the channel
// axis, then the dispersion line. Each branch also writes its limits into the copied record, and
// the caller's record stays unchanged.
SnapshotEnergyAxis makeSnapshotEnergyAxis(const Base::ESpESCAScanParameters& parameters, const AxisInfo& layout,
                                          const ChannelCorrections& setup, int stitchedPointCount)
{
    SnapshotEnergyAxis axis;
    axis.parameters = parameters;
    const AxisEntry* channels = layout.getChannelNumberAxis();
    if (stitchedPointCount > 0) {
        axis.start = parameters._startEnergy;
        // The divisor is the point count itself: 280 to 290 with 500 points gives 0.02.
        axis.increment = (parameters._endEnergy - parameters._startEnergy) / stitchedPointCount;
        axis.parameters._scanStartEnergy = parameters._startEnergy;
        axis.parameters._scanEndEnergy = parameters._endEnergy;
        return axis;
    }
    // Both energies must be present; with only one of them the dispersion line is used.
    if (channels != nullptr && channels->parameters.count(L"Start_Energy") != 0 &&
        channels->parameters.count(L"End_Energy") != 0) {
        const double first = Base::Double(Base::String(channels->parameters.at(L"Start_Energy").value)).toDouble();
        const double last = Base::Double(Base::String(channels->parameters.at(L"End_Energy").value)).toDouble();
        const int points = channels->descriptor.valueCount;
        // One point would divide by zero below, so the axis gets a small fixed step around the
        // energy instead: for 285 it starts at 284.999 with a step of 0.002.
        if (points < 2) {
            axis.start = first - 0.001;
            axis.increment = 0.002;
        } else {
            axis.start = first;
            axis.increment = (last - first) / (points - 1);
        }
        axis.parameters._scanStartEnergy = first;
        axis.parameters._scanEndEnergy = last;
        return axis;
    }
    // The values come in channel position order, channel 1 first: the axis starts there.
    const int count = parameters._numChannels;
    // The dispersion line is in units of the pass energy, so a retard ratio has to be converted by
    // getSnapshotPassEnergy first.
    const std::pair<double, double> energies =
        ExporterBase::getSnapshotEnergyAxis(count, parameters._centreEnergy, getSnapshotPassEnergy(parameters),
                                            setup._dispersionLineConstant, setup._dispersionSlope);
    axis.start = energies.first;
    axis.increment = energies.second;
    axis.parameters._scanStartEnergy = energies.first;
    // A start of 105 and a step of -0.1 over 101 channels end at 95, so the end can lie below the
    // start. A count of 0 or 1 makes both equal.
    axis.parameters._scanEndEnergy = energies.first + (std::max(count, 1) - 1) * energies.second;
    return axis;
}

// Expects a fresh block, because the corresponding variables are appended. The abscissa start and
// increment, the signal collection time and the ordinates are not set here.
void fillSpectrumBlock(ExporterBase& exporter, VamasFormat::Block& block, const Base::ESpESCAScanParameters& parameters)
{
    block.sampleIdentifier = parameters._sampleComment;
    exporter.setBlockTimestamp(block);
    exporter.addBlockComments(block, parameters);
    exporter.setBlockTechnique(block);
    exporter.setAnalysisSource(block, parameters);
    block.analysisSourcePolarAngle = parameters._sourceTheta;
    block.analysisSourceAzimuth = parameters._sourcePhi;
    block.analyserMode = parameters._caeCrrMode != 0 ? VamasFormat::Frr : VamasFormat::Fat;
    // Holds the retard ratio when the mode is Frr; no conversion takes place here.
    block.analyserPassEnergy = parameters._caeCrrValue;
    block.lensMagnification = exporter.getLensMagnification(parameters._magnificationMode);
    block.analyserWorkFunction = parameters._workFunction;
    block.analysisWidthX = exporter.getAnalysisWidthX();
    block.analysisWidthY = exporter.getAnalysisWidthY();
    block.transitionLabel = parameters._transition;
    // Reads the technique that setBlockTechnique has stored above, so that call must stay ahead of
    // this line.
    block.detectedParticleCharge =
        block.technique == VamasFormat::Xps || block.technique == VamasFormat::AesDir ? -1 : 0;
    block.abscissaLabel = L"Kinetic Energy";
    block.abscissaUnits = VamasFormat::ElectronVolt;
    setCorrespondingVariables(block, parameters);
    block.signalMode = VamasFormat::PulseCounting;
    block.scanCount = 1;
    block.signalTimeCorrection = 0.0;
    block.sampleNormalPolarAngle = parameters._sampleSurfaceNormalTheta;
    block.sampleNormalTiltAzimuth = parameters._sampleSurfaceNormalPhi;
}

void setCorrespondingVariables(VamasFormat::Block& block, const Base::ESpConfigParameters& config)
{
    // The order matters: setBlockOrdinates puts the intensity first and the transmission second,
    // in the ranges and at every point.
    block.correspondingVariables.emplace_back(L"Intensity", L"d");
    if (config._useIntensityCoefficients) {
        block.correspondingVariables.emplace_back(L"Transmission", L"d");
    }
}

void setBlockOrdinates(VamasFormat::Block& block, const double* intensities, size_t count,
                       const Base::ESpESCAScanParameters& parameters, const AxisInfo& layout)
{
    // Without the switch the ordinate ranges are left as they are, and the values are a plain copy
    // of the intensities.
    if (!parameters._useIntensityCoefficients) {
        block.ordinateValues.assign(intensities, intensities + count);
        return;
    }
    const std::vector<double> values(intensities, intensities + count);
    // The loop below reads one transmission per intensity, so this list must hold at least count
    // entries.
    const std::vector<double> transmissions = createTransmissionValues(values, parameters, layout);
    // Over the values as the file holds them: one that is not finite is written as the marker.
    block.ordinateRanges.push_back(VamasFormat::getWrittenRange(values.data(), values.size()));
    block.ordinateRanges.push_back(VamasFormat::getWrittenRange(transmissions.data(), transmissions.size()));
    // Three points become six values: I0, T0, I1, T1, I2, T2.
    block.ordinateValues.resize(2 * count);
    for (size_t i = 0; i < count; ++i) {
        block.ordinateValues[2 * i] = values[i];
        block.ordinateValues[2 * i + 1] = transmissions[i];
    }
}

// A number that is not finite reads as the missing-value marker, as the writer writes such reals.
Base::String fixedOneDecimal(double value)
{
    if (!std::isfinite(value)) {
        return Base::String(L"1e+037");
    }
    std::wostringstream text;
    // Keeps the decimal sign a point and the digits ungrouped whatever the global locale is, so
    // 1486.6 always reads "1486.6" and 285 reads "285.0".
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(1) << value;
    return Base::String(text.str());
}

Base::String defaultNumberText(double value)
{
    if (!std::isfinite(value)) {
        return Base::String(L"1e+037");
    }
    std::wostringstream text;
    text.imbue(std::locale::classic());
    // No fixed format here: 285 gives "285" and 1234.567 gives "1234.57", so the text differs from
    // that of fixedOneDecimal for the same energy.
    text << value;
    return Base::String(text.str());
}

}  // namespace PlugIn
