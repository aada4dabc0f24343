// The electron-spectroscopy writers: one file per spectra object with the acquisition settings and a
// table of kinetic energies and counts.
#include "Base/Values/Integer.h"
#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/CurveTextOut/PlugIn/CurveTextOut.h"
#include "PlugIns/CurveTextOut/Text/CurveText.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"

#include <algorithm>
#include <cctype>

namespace PlugIn {

namespace {

// The clock count of the "curve_index" axis; a missing axis or one without clocks counts as one set.
long long getSetCount(const AxisInfo* axisInfo)
{
    const AxisEntry* axis = axisInfo == nullptr ? nullptr : axisInfo->getCurveIndexAxis();
    return axis == nullptr || axis->descriptor.valueCount < 1 ? 1 : axis->descriptor.valueCount;
}

bool hasVisibleText(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

// A slit code as its text; a code outside the table is written in decimal.
std::string makeSlitText(const Base::String& slit, const char* const* texts, int count)
{
    const int code = Base::Integer(slit).toInt();
    return code >= 0 && code < count ? std::string(texts[code]) : std::to_string(code);
}

}  // namespace

void reverseSnapshotBlocks(std::vector<double>& values, long long blockCount)
{
    if (blockCount <= 1) {
        return;
    }
    const long long count = static_cast<long long>(values.size());
    const long long block = count / blockCount;
    std::vector<double> reordered(values.size(), 0.0);
    for (long long i = 0; i < blockCount && block > 0; ++i) {
        std::copy_n(values.begin() + (count - block * (i + 1)), block, reordered.begin() + block * i);
    }
    values.swap(reordered);
}

void CurveTextOut::exportRegionSpectra(const Spectra& spectra)
{
    ESpSweepSpectraProcessor processor(m_session, &spectra);
    if (!processor.process()) {
        return;
    }
    exportSpectra(spectra, processor.getScanParameters(), processor.getChannelCorrections(), processor.getResult(),
                  nullptr, false);
}

void CurveTextOut::exportSnapshotSpectra(const Spectra& spectra)
{
    ESpSnapshotSpectraProcessor processor(m_session, &spectra);
    if (!processor.process()) {
        return;
    }
    const AxisInfo axisInfo = processor.getAxisInfo();
    Base::ESpESCAScanParameters parameters = processor.getScanParameters();
    CountedValues values = processor.getResult();
    const long long sets = getSetCount(&axisInfo);
    const AxisEntry* energyIndex = axisInfo.getEnergyIndexAxis();
    const bool multiEnergy =
        axisInfo.getChannelNumberAxis() != nullptr && energyIndex != nullptr && energyIndex->descriptor.valueCount > 1;
    if (multiEnergy) {
        const long long energies = static_cast<long long>(values.values.size()) / sets;
        if (energies > 0) {
            parameters._stepEnergy = (parameters._endEnergy - parameters._startEnergy) / static_cast<double>(energies);
        }
    } else {
        reverseSnapshotBlocks(values.values, sets);
    }
    exportSpectra(spectra, parameters, processor.getChannelCorrections(), values, &axisInfo, multiEnergy);
}

void CurveTextOut::exportSpectra(const Spectra& spectra, const Base::ESpESCAScanParameters& parameters,
                                 const ChannelCorrections& dispersion, const CountedValues& values,
                                 const AxisInfo* axisInfo, bool multiEnergy)
{
    const BrickletInfo& first = *spectra.getBrickletInfo(0);
    std::string text;
    appendLabelLine(text, "# Transition", ansi(parameters._species) + " " + ansi(parameters._transition));
    appendLabelLine(text, "# Notes", ansi(parameters._notes));
    for (std::size_t i = 0; i < parameters._creationComment.size(); ++i) {
        appendLabelLine(text, i == 0 ? "# Creation Comment" : "#", ansi(parameters._creationComment[i]));
    }
    // Only texts with visible characters are written; without any the label goes as well.
    bool firstComment = true;
    for (const std::vector<Base::String>& list : parameters._dataComments) {
        for (const Base::String& comment : list) {
            const std::string line = ansi(comment);
            if (!hasVisibleText(line)) {
                continue;
            }
            appendLabelLine(text, firstComment ? "# Data Comment" : "#", line);
            firstComment = false;
        }
    }
    appendLabelLine(text, "# Energy Mode", "KE");
    const bool region = first.isESpRegion();
    if (region) {
        appendLabelLine(text, "# Start Energy in eV", formatDefault(parameters._startEnergy));
        appendLabelLine(text, "# End Energy in eV", formatDefault(parameters._endEnergy));
        appendLabelLine(text, "# Energy Step in eV", formatDefault(parameters._stepEnergy));
    } else {
        appendLabelLine(text, "# Scan Energy in eV", formatDefault(parameters._centreEnergy));
        appendLabelLine(text, "# Snapshot Scan Count", std::to_string(parameters._sumScanPts));
    }
    appendLabelLine(text, "# Number Of Sweeps", std::to_string(parameters._sweepCount));
    appendLabelLine(text, "# Dwell Time per Sweep in s", formatDefault(parameters._dwellTime));
    const bool cae = parameters._caeCrrMode == 0;
    appendLabelLine(text, "# Analyser Mode", cae ? "CAE" : "CRR");
    appendLabelLine(text, "# Pass Energy in eV/Retard Ratio", formatDefault(parameters._caeCrrValue));
    static const char* const magnifications[] = {"low", "medium", "high"};
    const int magnification = parameters._magnificationMode;
    appendLabelLine(text, "# Magnification",
                    magnification >= 0 && magnification <= 2 ? magnifications[magnification] : "undef");
    appendLabelLine(text, "# Divide Voltages By 10", parameters._divideBy10Mode ? "on" : "off");
    appendLabelLine(text, "# Excitation Source", ansi(parameters._excitationSourceLabel));
    appendLabelLine(text, "# Excitation Energy in eV", formatDefault(parameters._excitationEnergy));
    appendLabelLine(text, "# Analyser Workfunction in eV", formatDefault(parameters._workFunction));
    if (first.isTolvikTechnique()) {
        appendLabelLine(text, "# Aperture", std::to_string(parameters._aperture));
    } else {
        static const char* const entranceSlits[] = {"1 x 12 mm", "1 mm dia", "2 mm dia", "6 mm dia", "6 x 12 mm"};
        appendLabelLine(text, "# Entrance Slit", makeSlitText(parameters._entranceSlit, entranceSlits, 5));
    }
    static const char* const exitSlits[] = {"1 x 10 mm", "3 x 10 mm", "5 x 11 mm"};
    appendLabelLine(text, "# Exit Slit", makeSlitText(parameters._exitSlit, exitSlits, 3));
    text += "# \n# \n";

    const std::vector<double>& data = values.values;
    const std::size_t valid = std::min<std::size_t>(data.size(), static_cast<std::size_t>(std::max(values.count, 0)));
    auto valueAt = [&](long long index) { return static_cast<std::size_t>(index) < valid ? data[index] : 0.0; };
    if (region) {
        text += "# Kinetic Energy in eV         Counts\n# --------------------         ------\n";
        for (std::size_t j = 0; j < data.size(); ++j) {
            appendAligned(text,
                          formatFixed(static_cast<double>(j) * parameters._stepEnergy + parameters._startEnergy, 3), 24,
                          true);
            appendAligned(text, formatFixed(data[j], 4), 13);
            text += '\n';
        }
        writeTextFile(first, -1, text);
        return;
    }
    // Not greater than 0 covers a value that is not a number.
    if (!(parameters._caeCrrValue > 0.0)) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid caecrr value.", L"Invalid CAE/CRR value.");
    }
    text += "# Kinetic Energy in eV   Count ...\n# --------------------   ---------\n";
    if (multiEnergy) {
        const long long sets = getSetCount(axisInfo);
        const long long energies = static_cast<long long>(data.size()) / sets;
        for (long long k = 0; k < energies; ++k) {
            appendAligned(text,
                          formatFixed(static_cast<double>(k) * parameters._stepEnergy + parameters._startEnergy, 3), 24,
                          true);
            for (long long l = 0; l < sets; ++l) {
                appendAligned(text, formatFixed(valueAt(l * energies + k), 4), 16);
            }
            text += '\n';
        }
        writeTextFile(first, -1, text);
        return;
    }
    // One row per detector channel: more channels than values would only write empty rows.
    const long long channels = parameters._numChannels;
    if (channels < 1 || static_cast<std::size_t>(channels) > std::max<std::size_t>(data.size(), 1)) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid detector channel count.", L"Invalid detector channel count.");
    }
    const long long snapshots = static_cast<long long>(valid) / channels;
    const double passEnergy = cae ? parameters._caeCrrValue : parameters._centreEnergy / parameters._caeCrrValue;
    const double low =
        (dispersion._dispersionLineConstant + dispersion._dispersionSlope) * passEnergy + parameters._centreEnergy;
    const double high =
        (static_cast<double>(channels) * dispersion._dispersionSlope + dispersion._dispersionLineConstant) *
            passEnergy +
        parameters._centreEnergy;
    const double step = channels > 1 ? (high - low) / static_cast<double>(channels - 1) : 0.0;
    for (long long n = 0; n < channels; ++n) {
        appendAligned(text, formatFixed(low + step * static_cast<double>(n), 3), 22);
        for (long long snapshot = 0; snapshot < snapshots; ++snapshot) {
            appendAligned(text, formatFixed(valueAt(snapshot * channels + n), 4), 16);
        }
        text += '\n';
    }
    writeTextFile(first, -1, text);
}

}  // namespace PlugIn
