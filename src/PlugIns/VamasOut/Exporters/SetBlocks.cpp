/*
 * Builds the parts that blocks of peak/background sets have in common, reading the per-set lists
 * of the scan record through getSetEntry so that a short list yields a fallback instead of an
 * access past its end. startSetExperiment comes first, since it replaces the exporter's whole
 * experiment; fillSetBlock then fills one block for a set index that getBlockSetIndex has already
 * mapped.
 */
#include "PlugIns/VamasOut/Exporters/SetBlocks.h"

#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"
#include "PlugIns/VamasOut/Exporters/ExporterBase.h"

#include <algorithm>

namespace PlugIn {

// The labels are string literals, so the caller must not free them and has to test for null before
// building a string.
const wchar_t* getResultKindLabel(unsigned kind)
{
    switch (kind) {
    case ESpDataProcessor::Peak: return L"p";
    case ESpDataProcessor::Background: return L"b";
    case ESpDataProcessor::Background1: return L"b1";
    case ESpDataProcessor::Background2: return L"b2";
    case ESpDataProcessor::PeakMinusBackground: return L"p-b";
    case ESpDataProcessor::RelativePeak: return L"(p-b)/b";
    case ESpDataProcessor::PeakContrast: return L"(p-b)/(p+b)";
    default: return nullptr;
    }
}

// With a single mode in the record, set 3 maps to index 0; with four modes it stays 3.
int getBlockSetIndex(const Base::ESpDEMScanParameters& record, int set)
{
    return record._caeCrrModes.size() == 1 ? 0 : set;
}

Base::String getSetLabel(const Base::ESpDEMScanParameters& record, int set)
{
    return getSetEntry(record._peakLabels, set, Base::String());
}

void splitSetLabel(const Base::String& label, Base::String& species, Base::String& transition)
{
    const std::wstring& text = label;
    // A 0 does not cut. "C1s" gives "C" and "1s", while "2p" is cut at position 0 and leaves an
    // empty species.
    const size_t cut = text.find_first_of(L"123456789");
    if (cut == std::wstring::npos) {
        species = label;
        transition = Base::String();
        return;
    }
    species = Base::String(text.substr(0, cut));
    transition = Base::String(text.substr(cut));
}

// A value of 10 at an energy of 1000 means 10 in mode 0 and 1000 / 10 = 100 in any other mode. A
// set without a mode entry counts as mode 0.
double getSetPassEnergy(const Base::ESpDEMScanParameters& record, int set, double energy)
{
    const double value = getSetEntry(record._caeCrrValues, set, VamasFormat::missingValue);
    return getSetEntry(record._caeCrrModes, set, 0) == 0 ? value : energy / value;
}

void startSetExperiment(ExporterBase& exporter, const Base::ESpDEMScanParameters& record, void* bricklet,
                        Kestrelle::Session* session, int32_t experimentMode, int32_t scanMode)
{
    VamasFormat::Experiment& experiment = exporter.getExperiment();
    // Assigned in place, so the reference stays valid. Comments added or fields set before this
    // point would be lost, which is why the reset precedes them.
    experiment = VamasFormat::Experiment();
    experiment.operatorIdentifier = session->getMetaData(bricklet).fileAccountName;
    exporter.addExperimentComments(record);
    experiment.experimentMode = experimentMode;
    experiment.scanMode = scanMode;
    experiment.futureUpgradeBlockEntryCount = 0;
}

// Leaves the technique, the transition label, the abscissa and the ordinates of the block
// untouched.
void fillSetBlock(ExporterBase& exporter, VamasFormat::Block& block, const Base::ESpDEMScanParameters& record, int set)
{
    block.sampleIdentifier = record._sampleComment;
    exporter.setBlockTimestamp(block);
    exporter.addBlockComments(block, record);
    exporter.setAnalysisSource(block, record);
    block.analysisSourcePolarAngle = record._sourceTheta;
    block.analysisSourceAzimuth = record._sourcePhi;
    block.analyserMode = getSetEntry(record._caeCrrModes, set, 0) == 0 ? VamasFormat::Fat : VamasFormat::Frr;
    // In Frr mode this field holds the retard ratio as recorded, not an energy; getSetPassEnergy
    // does the conversion where an energy is needed.
    block.analyserPassEnergy = getSetEntry(record._caeCrrValues, set, VamasFormat::missingValue);
    block.lensMagnification = exporter.getLensMagnification(record._magnificationMode);
    block.analyserWorkFunction = record._workFunction;
    block.analysisWidthX = exporter.getAnalysisWidthX();
    block.analysisWidthY = exporter.getAnalysisWidthY();
    block.detectedParticleCharge = -1;
    // Assigned rather than appended, so filling the same block again does not add a second entry.
    block.correspondingVariables = {{L"Intensity", L"d"}};
    block.signalMode = VamasFormat::PulseCounting;
    block.signalCollectionTime = getSetEntry(record._dwellTimes, set, VamasFormat::missingValue);
    block.scanCount = 1;
    block.signalTimeCorrection = 0.0;
    block.sampleNormalPolarAngle = record._sampleSurfaceNormalTheta;
    block.sampleNormalTiltAzimuth = record._sampleSurfaceNormalPhi;
}

std::pair<double, double> getValueRange(const double* values, size_t count)
{
    // For an empty range minmax_element returns the end pointer, which must not be read.
    if (count == 0) {
        return {0.0, 0.0};
    }
    const auto range = std::minmax_element(values, values + count);
    return {*range.first, *range.second};
}

}  // namespace PlugIn
