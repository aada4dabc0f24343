/*
 * Computes five peak/background results for each set of a path scan and writes each as a block
 * whose values run along the points. exportData writes the header first and then goes through sets
 * and kinds; the processor calculates one result at a time, which is copied out, has its zeros
 * replaced and is moved into writeBlock. A combination without a result is skipped, and the return
 * value tells whether any block came about. makeAbscissa decides per block whether the points are
 * given by index or by distance.
 */
#include "PlugIns/VamasOut/PeakBackground/PBMultiPointExport.h"

#include "Base/Smoothing/SpectralNumerics.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/VamasOut/Exporters/SetBlocks.h"
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

#include <cmath>

namespace PlugIn {

namespace {

const char* const pbMultiPointUnit = "PBMultiPointExport";
constexpr int pbNoBrickletLine = 37;

// The order here is the order in which the blocks of a set appear in the experiment.
const unsigned pbKinds[] = {ESpDataProcessor::Peak, ESpDataProcessor::Background, ESpDataProcessor::PeakMinusBackground,
                            ESpDataProcessor::RelativePeak, ESpDataProcessor::PeakContrast};

// The increment of count values over a span, times the unit factor; one value gives no step.
double stepOver(double span, size_t count, double factor)
{
    // The values include both ends of the span, hence count - 1 steps: 5 values over 0.002 with
    // factor 1000000 give 0.002 / 4 * 1000000 = 500. The test also covers a count of 0, where the
    // unsigned subtraction would wrap.
    return count > 1 ? span / static_cast<double>(count - 1) * factor : VamasFormat::missingValue;
}

}  // namespace

PBMultiPointExport::PBMultiPointExport(const PBMultiPointItem* item, Kestrelle::Session* session, bool* running)
    : ExporterBase(session, running), m_item(item)
{
}

// Tolerates a missing item or record, for callers that handle null themselves; getBrickletInfo
// turns the same null into an exception.
const BrickletInfo* PBMultiPointExport::findBrickletInfo() const
{
    return m_item == nullptr ? nullptr : m_item->getBrickletInfo();
}

const BrickletInfo& PBMultiPointExport::getBrickletInfo() const
{
    const BrickletInfo* info = findBrickletInfo();
    if (info == nullptr) {
        throwVamasOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                           pbNoBrickletLine, pbMultiPointUnit);
    }
    return *info;
}

// Virtual, so a derived exporter can supply another processor; the caller owns the result.
std::unique_ptr<ESpPBMPProcessor> PBMultiPointExport::createProcessor()
{
    return std::make_unique<ESpPBMPProcessor>(m_session, m_item);
}

bool PBMultiPointExport::exportData()
{
    const std::unique_ptr<ESpPBMPProcessor> processor = createProcessor();
    const Base::ESpDEMScanParameters record = processor->getDEMScanParameters();
    writeExperimentHeader(record);
    bool added = false;
    const int sets = static_cast<int>(record._setIds.size());
    for (int set = 0; set < sets; ++set) {
        for (const unsigned kind : pbKinds) {
            // The first part tells whether there is a result, the second is passed on to
            // writeBlock, where it decides which energy names the block.
            const std::pair<bool, int> outcome =
                processor->calculateSelected(set, kind, processor->getChannelCorrections()._channelEnabled);
            if (!outcome.first) {
                continue;
            }
            // A vector of its own, so that replacing zeros and moving it into the block do not
            // touch the processor's result.
            std::vector<double> values = processor->getResult().values;
            processor->replaceZeroValues(values);
            writeBlock(set, record, std::move(values), kind, outcome.second);
            added = true;
        }
    }
    if (added) {
        m_experiment.checkBlockTechniques();
    }
    return added;
}

void PBMultiPointExport::writeExperimentHeader(const Base::ESpDEMScanParameters& record)
{
    startSetExperiment(*this, record, getBrickletInfo().getBricklet(), m_session, VamasFormat::Norm,
                       VamasFormat::Regular);
    // Set after startSetExperiment, so these entries stand over what that call put there. The
    // variable "Set" is the one each block fills with its 1-based set number.
    m_experiment.spectralRegionCount = 1;
    m_experiment.experimentalVariables = {{L"Set", VamasFormat::UnitD}};
}

PBMultiPointExport::Abscissa PBMultiPointExport::makeAbscissa(bool lineScan, const Base::ESpDEMScanParameters& record,
                                                              size_t count)
{
    // The fallback for everything below that finds no usable distance: the points are numbered 1,
    // 2, 3 and so on.
    Abscissa abscissa{L"Index", VamasFormat::UnitD, 1.0, 1.0};
    if (!lineScan) {
        return abscissa;
    }
    // Used as the length of the line; the factor 1000000 below takes it from metres to
    // micrometres. A length of about 0 or below leads on to the positions instead.
    const double length = record._minimumValue;
    if (!Base::isAlmostEqual(length, 0.0, 4) && length > 0.0) {
        return {L"Distance from Line Start", VamasFormat::MicroMetre, 0.0, stepOver(length, count, 1000000.0)};
    }
    const std::vector<Base::ESpDEMPointEntry>& positions = record._pointEntries;
    // The positions count only if there is one per value and both ends have two coordinates. The
    // test for a count of 0 must stand before front() and back(), which are undefined on an empty
    // vector.
    if (positions.size() != count || count == 0 || positions.front()._values.size() < 2 ||
        positions.back()._values.size() < 2) {
        return abscissa;
    }
    const double dx = positions.back()._values[0] - positions.front()._values[0];
    const double dy = positions.back()._values[1] - positions.front()._values[1];
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The size of the distance decides its unit: about 1 or more is taken as pixels, less as
    // metres. From (10, 20) to (13, 24) the distance is 5, so 6 values lie 1 pixel apart.
    if (Base::isAlmostEqual(distance, 1.0, 4) || distance > 1.0) {
        return {L"Distance from Line Start [Pixel]", VamasFormat::UnitD, 0.0, stepOver(distance, count, 1.0)};
    }
    // A line whose ends coincide has no usable step and falls through to the index.
    if (!Base::isAlmostEqual(distance, 0.0, 4) && distance > 0.0) {
        return {L"Distance from Line Start", VamasFormat::MicroMetre, 0.0, stepOver(distance, count, 1000000.0)};
    }
    return abscissa;
}

void PBMultiPointExport::writeBlock(int set, const Base::ESpDEMScanParameters& record, std::vector<double> values,
                                    unsigned kind, int backgroundCount)
{
    const wchar_t* kindLabel = getResultKindLabel(kind);
    if (kindLabel == nullptr) {
        throwVamasOutError(L"Invalid result kind.", L"Invalid result kind.", __LINE__, pbMultiPointUnit);
    }
    // Every lookup in the record below goes by s; the loop's own index serves only to find it.
    const int s = getBlockSetIndex(record, set);
    // A peak block takes the peak energy, and so does any kind calculated with two backgrounds.
    // The others take the first background's energy, such as a difference calculated with one
    // background. A missing entry becomes the missing-value marker.
    const double energy = kind == ESpDataProcessor::Peak || backgroundCount == 2
        ? getSetEntry(record._peakEnergies, s, VamasFormat::missingValue)
        : getSetEntry(record._background1Energies, s, VamasFormat::missingValue);
    const Base::String label = getSetLabel(record, s);

    VamasFormat::Block block(m_experiment.experimentMode, m_experiment.scanMode);
    // Without a label the names are built from the energy. Only plain peak and background blocks
    // carry it in the identifier, as in "mp 284.6 eV " before the kind label; the derived kinds
    // have just "mp " and the kind label.
    if (label.empty()) {
        Base::String identifier = L"mp ";
        if (kind == ESpDataProcessor::Peak || kind == ESpDataProcessor::Background) {
            identifier += fixedOneDecimal(energy) + L" eV ";
        }
        block.blockIdentifier = identifier + kindLabel;
        block.speciesLabel =
            L"mp " + fixedOneDecimal(energy) + L" eV " + (kind == ESpDataProcessor::Peak ? L"p" : L"b");
    } else {
        block.blockIdentifier = kindLabel;
        splitSetLabel(label, block.speciesLabel, block.transitionLabel);
    }
    fillSetBlock(*this, block, record, s);
    setBlockTechnique(block);
    block.experimentalVariableValues = {s + 1.0};
    // The count has to be taken before the values are moved into the block further down, as the
    // moved vector no longer holds them.
    const Abscissa abscissa = makeAbscissa(getBrickletInfo().isLineScan(), record, values.size());
    block.abscissaLabel = abscissa.label;
    block.abscissaUnits = abscissa.units;
    block.abscissaStart = abscissa.start;
    block.abscissaIncrement = abscissa.increment;
    block.ordinateValues = std::move(values);
    m_experiment.blocks.push_back(std::move(block));
}

}  // namespace PlugIn
