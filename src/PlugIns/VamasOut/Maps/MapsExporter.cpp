#include "PlugIns/VamasOut/Maps/MapsExporter.h"

#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/VamasOut/Exporters/SetBlocks.h"
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

#include <algorithm>

namespace PlugIn {

namespace {

const char* const mapsUnit = "MapsExporter";
// The check lines by which the trace names the checks, as every release of the exporter has.
constexpr int mapsNoBrickletLine = 37;
constexpr int mapsWrongTypeLine = 42;

const unsigned mapKinds[] = {ESpDataProcessor::Peak, ESpDataProcessor::Background,
                             ESpDataProcessor::PeakMinusBackground, ESpDataProcessor::RelativePeak,
                             ESpDataProcessor::PeakContrast};

}  // namespace

MapsExporter::MapsExporter(const BrickletItem* item, Kestrelle::Session* session, bool* running)
    : ExporterBase(session, running), m_item(item)
{
}

const BrickletInfo* MapsExporter::findBrickletInfo() const
{
    return m_item == nullptr ? nullptr : m_item->getBrickletInfo();
}

const BrickletInfo& MapsExporter::getBrickletInfo() const
{
    const BrickletInfo* info = findBrickletInfo();
    if (info == nullptr) {
        throwVamasOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                           mapsNoBrickletLine, mapsUnit);
    }
    return *info;
}

std::unique_ptr<ESpImageProcessor> MapsExporter::createProcessor()
{
    return std::make_unique<ESpImageProcessor>(m_session, m_item);
}

bool MapsExporter::exportData()
{
    const BrickletInfo* info = findBrickletInfo();
    if (info == nullptr) {
        throwVamasOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                           mapsNoBrickletLine, mapsUnit);
    }
    if (info->isESpImageMap()) {
        throwVamasOutError(L"This exporter cannot handle raw images, only normal images.",
                           L"Logic error when selecting correct exporter type.", mapsWrongTypeLine, mapsUnit);
    }
    const std::unique_ptr<ESpImageProcessor> processor = createProcessor();
    const Base::ESpDEMScanParameters record = processor->getDEMScanParameters();
    writeExperimentHeader(record);
    bool added = false;
    const int sets = static_cast<int>(record._setIds.size());
    for (int set = 0; set < sets; ++set) {
        for (const unsigned kind : mapKinds) {
            const std::pair<bool, int> outcome =
                processor->calculateSelected(set, kind, processor->getChannelCorrections()._channelEnabled);
            if (!outcome.first) {
                continue;
            }
            CountedValues image = processor->getResult();
            processor->replaceZeroValues(image.values);
            if (writeBlock(set, std::move(image), record, kind, kind == ESpDataProcessor::Peak ? 0 : outcome.second)) {
                added = true;
            }
        }
    }
    if (added) {
        m_experiment.checkBlockTechniques();
    }
    return added;
}

void MapsExporter::writeExperimentHeader(const Base::ESpDEMScanParameters& record)
{
    startSetExperiment(*this, record, getBrickletInfo().getBricklet(), m_session, VamasFormat::MapSv,
                       VamasFormat::Mapping);
    m_experiment.experimentalVariables = {{L"Energy [eV]", VamasFormat::ElectronVolt}};
}

void MapsExporter::setRaster(VamasFormat::Block& block, const Base::ESpDEMScanParameters& record)
{
    block.fieldOfViewX = record._axisLength1 * record._axisIncrement1 * 1000000.0;
    block.fieldOfViewY = record._axisLength2 * record._axisIncrement2 * 1000000.0;
    block.firstLinescanStartX = 1;
    block.firstLinescanStartY = 1;
    block.firstLinescanFinishX = record._axisLength1;
    block.firstLinescanFinishY = 1;
    block.lastLinescanFinishX = record._axisLength1;
    block.lastLinescanFinishY = record._axisLength2;
}

bool MapsExporter::writeBlock(int set, CountedValues image, const Base::ESpDEMScanParameters& record, unsigned kind,
                              int backgroundCount)
{
    const wchar_t* kindLabel = getResultKindLabel(kind);
    if (kindLabel == nullptr) {
        throwVamasOutError(L"Invalid result kind.", L"Invalid result kind.", __LINE__, mapsUnit);
    }
    std::vector<double>& values = image.values;
    const size_t valid = static_cast<size_t>(std::clamp<int64_t>(image.count, 0, static_cast<int64_t>(values.size())));
    if (valid < values.size()) {
        // An image stopped before its end: without any acquired point there is nothing to show.
        if (valid == 0) {
            return false;
        }
        const std::pair<double, double> range = getValueRange(values.data(), valid);
        std::fill(values.begin() + static_cast<std::ptrdiff_t>(valid), values.end(),
                  (range.first + range.second) / 2.0);
    }
    const int s = getBlockSetIndex(record, set);
    const double missing = VamasFormat::missingValue;
    double energy = 0.0;
    if (kind == ESpDataProcessor::Peak || (kind == ESpDataProcessor::Background && backgroundCount == 2)) {
        energy = getSetEntry(record._peakEnergies, s, missing);
    } else if (kind == ESpDataProcessor::Background) {
        energy = getSetEntry(record._background1Energies, s, missing);
    }
    const Base::String label = getSetLabel(record, s);
    const Base::String setNumber(std::to_wstring(s + 1));

    VamasFormat::Block block(m_experiment.experimentMode, m_experiment.scanMode);
    block.blockIdentifier = L"Image " + fixedOneDecimal(energy) + L" " + kindLabel + L" " + setNumber;
    fillSetBlock(*this, block, record, s);
    block.technique = VamasFormat::AesDir;
    block.experimentalVariableValues = {energy};
    setRaster(block, record);
    block.speciesLabel = label.empty() ? L"Set " + setNumber : label;
    block.transitionLabel = label;
    block.ordinateValues = std::move(values);
    m_experiment.blocks.push_back(std::move(block));
    return true;
}

}  // namespace PlugIn
