#include "PlugIns/VamasOut/Maps/RawMapsExporter.h"

#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/VamasOut/Exporters/SetBlocks.h"
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

#include <algorithm>

namespace PlugIn {

namespace {

const char* const rawMapsUnit = "RawMapsExporter";
// The check lines by which the trace names the checks, as every release of the exporter has.
constexpr int rawMapsNoBrickletLine = 36;
constexpr int rawMapsWrongTypeLine = 41;
constexpr int rawMapsImageSizeLine = 52;
constexpr int rawMapsNoDispersionLine = 209;

}  // namespace

bool RawMapsExporter::exportData()
{
    const BrickletInfo* info = findBrickletInfo();
    if (info == nullptr) {
        throwVamasOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                           rawMapsNoBrickletLine, rawMapsUnit);
    }
    if (!info->isESpImageMap()) {
        throwVamasOutError(L"This exporter can only handle raw images, not normal images.",
                           L"Logic error when selecting correct exporter type.", rawMapsWrongTypeLine, rawMapsUnit);
    }
    const std::unique_ptr<ESpImageProcessor> processor = createProcessor();
    const Base::ESpDEMScanParameters record = processor->getDEMScanParameters();
    if (record._axisLength1 <= 0 || record._axisLength2 <= 0) {
        throwVamasOutError(L"Invalid image size values.", L"Invalid image size values.", rawMapsImageSizeLine,
                           rawMapsUnit);
    }
    // The channel count comes from the file: it must not ask for more channels than the data hold.
    const int channels = record._rawCount;
    if (channels > processor->getChannelCount()) {
        throwVamasOutError(L"The channel count exceeds the channels of the image data.",
                           L"Invalid channel count value.", __LINE__, rawMapsUnit);
    }
    const ChannelCorrections& setup = processor->getChannelCorrections();
    writeExperimentHeader(record);
    const std::vector<bool>& flags = setup._channelEnabled;
    const bool useFlags = static_cast<int64_t>(flags.size()) == channels;

    bool computed = false;
    const int sets = static_cast<int>(record._setIds.size());
    for (int set = 0; set < sets; ++set) {
        for (int channel = channels - 1; channel >= 0; --channel) {
            const bool enabled = !useFlags || flags[static_cast<size_t>(channel)];
            const std::pair<bool, int> peak =
                processor->calculateForEnergy(channel, set, ESpDataProcessor::Peak, enabled);
            if (!peak.first) {
                continue;
            }
            computed = true;
            writeBlock(set, channel, processor->getResult(), record, setup, true, peak.second);
            const std::pair<bool, int> background =
                processor->calculateForEnergy(channel, set, ESpDataProcessor::Background, enabled);
            if (background.first) {
                writeBlock(set, channel, processor->getResult(), record, setup, false, background.second);
            }
        }
    }
    if (computed) {
        m_experiment.checkBlockTechniques();
    }
    return computed;
}

void RawMapsExporter::writeExperimentHeader(const Base::ESpDEMScanParameters& record)
{
    startSetExperiment(*this, record, getBrickletInfo().getBricklet(), m_session, VamasFormat::MapSv,
                       VamasFormat::Mapping);
    m_experiment.experimentalVariables = {{L"Energy", VamasFormat::ElectronVolt}};
}

void RawMapsExporter::writeBlock(int set, int channel, CountedValues image, const Base::ESpDEMScanParameters& record,
                                 const ChannelCorrections& setup, bool peak, int backgroundCount)
{
    const int s = getBlockSetIndex(record, set);
    const double missing = VamasFormat::missingValue;
    const double energy = peak || backgroundCount == 2 ? getSetEntry(record._peakEnergies, s, missing)
                                                       : getSetEntry(record._background1Energies, s, missing);
    const double passEnergy = getSetPassEnergy(record, s, energy);
    const std::vector<double>& factors = setup._dispersionFactors;
    if (factors.empty()) {
        throwVamasOutError(L"There are no dispersion factors available, cannot proceed.",
                           L"Invalid calibration data encountered.", rawMapsNoDispersionLine, rawMapsUnit);
    }
    const auto range = std::minmax_element(factors.begin(), factors.end());
    const double span = (*range.second - *range.first) * passEnergy;
    const int channels = record._rawCount;
    const double step = channels > 1 ? span / (channels - 1) : 0.0;
    const Base::String setNumber(std::to_wstring(s + 1));

    VamasFormat::Block block(m_experiment.experimentMode, m_experiment.scanMode);
    block.blockIdentifier = L"Image " + fixedOneDecimal(energy) + L" " + (peak ? L"p" : L"b") + setNumber + L"-" +
        Base::String(std::to_wstring(channel + 1));
    fillSetBlock(*this, block, record, s);
    block.technique = VamasFormat::Xps;
    block.experimentalVariableValues = {energy + span / 2.0 - channel * step};
    setRaster(block, record);
    block.speciesLabel = L"Image set " + setNumber;
    block.transitionLabel = getSetLabel(record, s);
    block.ordinateValues = std::move(image.values);
    m_experiment.blocks.push_back(std::move(block));
}

}  // namespace PlugIn
