#ifndef MAIN_PROCESSING_ESPBASEDATAPROCESSOR_H
#define MAIN_PROCESSING_ESPBASEDATAPROCESSOR_H

#include "Main/Processing/ProcessedBrickletData.h"

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"

#include <cstdint>
#include <vector>

namespace Store {
class BrickletDescriptor;
class ExpParameter;
class ExpParameterSet;
}  // namespace Store

namespace Main {

// The common core of the electron-spectroscopy computations: the acquisition parameters of one
// bricklet, gathered once per processing call, and the per-channel corrections of its raw counts.
// Raw counts are laid out channel-fastest: element i belongs to channel i modulo channelCount.
// Lives on the stack of one processing call; it borrows every pointer it holds.
class ESpBaseDataProcessor {
public:
    explicit ESpBaseDataProcessor(ProcessedBrickletData* data);
    ESpBaseDataProcessor(const ESpBaseDataProcessor&) = default;
    ESpBaseDataProcessor& operator=(const ESpBaseDataProcessor&) = default;
    virtual ~ESpBaseDataProcessor() = default;

    virtual void correctDeadTime(std::vector<double>& counts);
    virtual void clearDisabledChannels(std::vector<double>& counts);
    virtual void correctEventSize(std::vector<double>& counts);
    virtual void normalize(std::vector<double>& counts);

    // The clocks of the first "Channel number" axis on the channel's chain of master axes, 1
    // without one; throws "Internal error" for a bricklet without channel description.
    int getChannelCount() const;

    // The channel's chain of master axes, innermost first, as the descriptor's own descriptions.
    std::vector<const Store::ChunkCCS::AxisDescription*> getAxisChain() const;
    // The last axis whose name, after its last "::", contains the part; null when none does.
    const Store::ChunkCCS::AxisDescription* findAxis(const Base::String& namePart) const;
    const Store::ChunkCCS::AxisDescription* getIndexAxis() const { return findAxis(L"Index"); }
    const Store::ChunkCCS::AxisDescription* getKineticEnergyAxis() const { return findAxis(L"Kinetic Energy"); }
    const Store::ChunkCCS::AxisDescription* getEnergyIndexAxis() const { return findAxis(L"Energy_Index"); }
    const Store::ChunkCCS::AxisDescription* getCurveIndexAxis() const { return findAxis(L"Curve_Index"); }
    const Store::ChunkCCS::AxisDescription* getChannelNumberAxis() const { return findAxis(L"Channel number"); }
    // The "Energy_Index" axis, else the "Kinetic Energy" axis.
    const Store::ChunkCCS::AxisDescription* getEnergyAxis() const;

    // Acquisition order (from the centre outwards for an odd count, reversed for an even one) into
    // spatial order, group by group of channelCount elements; a last incomplete group stays.
    void sortChannels(std::vector<double>& counts) const;
    void sortChannelFlags(std::vector<bool>& flags) const;

    bool getAnalyserSettings(double& value, double& centre, double& excitation, bool& constantAnalyserEnergy) const;

    double getDwellTime() const { return dwellTime; }
    double getExcitationEnergy() const { return excitationEnergy; }
    double getStartEnergy() const { return startEnergy; }
    double getEndEnergy() const { return endEnergy; }
    double getDetectorEnergyRange() const { return detectorEnergyRange; }
    double getStartEnergyParameter() const { return startEnergyParameter; }
    double getFirstSnapshotCentreEnergy() const { return firstSnapshotCentreEnergy; }
    double getSnapshotStepEnergy() const { return snapshotStepEnergy; }
    double getPassEnergy() const { return passEnergy; }
    bool hasThreshold() const { return hasThresholdValue; }
    std::vector<bool>& getChannelFlags() { return channelFlags; }
    std::vector<double>& getNormalizationFactors() { return normalizationFactors; }
    std::vector<double> getDispersionFactors() const { return dispersionFactors; }

    // Gathers the analyser and scan settings from the bricklet's element and axis parameters.
    void readAcquisitionParameters();

    // The first name in the primary set, else the second (or the first again) in the secondary set.
    const Store::ExpParameter* findParameter(const Base::String& name, const Base::String& secondName);
    // Non-null sets replace the current ones first.
    const Store::ExpParameter* findParameter(const Base::String& name, const Base::String& secondName,
                                             const Store::ExpParameterSet* primary,
                                             const Store::ExpParameterSet* secondary);
    // The pattern's parameters of the primary set; of the secondary set only without a primary one.
    std::vector<const Store::ExpParameter*> findParameters(const Base::String& pattern,
                                                           const Base::String& secondPattern);
    std::vector<const Store::ExpParameter*> findParameters(const Base::String& pattern,
                                                           const Base::String& secondPattern,
                                                           const Store::ExpParameterSet* primary,
                                                           const Store::ExpParameterSet* secondary);

protected:
    // text + " - line " + line + " in " + source file name.
    static Base::String locate(const Base::String& text, int line, const char* sourceFile);
    // Traces the located detail at level Error, logs the short text and throws it.
    [[noreturn]] static void fail(const Base::String& detail, int line, const char* sourceFile,
                                  const Base::String& text);
    // The element number after the parameter name's last ".", or -1 when it reads as none.
    static int64_t getElementNumber(const Store::ExpParameter& parameter);
    // "CRR" for a value whose text reads as a non-zero decimal number, else "CAE".
    static Base::String toModeText(const Store::ExpParameter& parameter);
    static double toDouble(const Store::ExpParameter& parameter);

    const Store::ExpParameterSet* spectroscopyParameters = nullptr;
    const Store::ExpParameterSet* deflectorScannerParameters = nullptr;
    const Store::ExpParameterSet* larkspanScannerParameters = nullptr;
    const Store::ExpParameterSet* energyAxisParameters = nullptr;
    const Store::ExpParameterSet* curveIndexAxisParameters = nullptr;
    const Store::ExpParameterSet* channelAxisParameters = nullptr;
    const Store::ExpParameterSet* indexAxisParameters = nullptr;
    int32_t channelCount = 0;
    std::vector<double> normalizationFactors;
    std::vector<double> dispersionFactors;
    std::vector<bool> channelFlags;
    double centreEnergy = 0.0;
    double excitationEnergy = 0.0;
    bool analyserSettingsComplete = false;
    double dwellTime = 0.0;
    std::vector<double> regionDwellTimes;
    std::vector<double> regionStartEnergies;
    std::vector<double> regionEndEnergies;
    std::vector<double> regionStepEnergies;
    std::vector<Base::String> regionTransmissionModes;
    std::vector<double> regionTransmissionValues;
    double counterDeadTime = 0.0;
    double eventSizeCorrectionFactor = 1.0;
    double startEnergy = 0.0;
    double endEnergy = 0.0;
    double stepEnergy = 0.0;
    double interSnapshotDelay = 0.0;
    double detectorEnergyRange = 0.0;
    double energyWidth = 0.0;
    double startEnergyParameter = 0.0;
    double firstSnapshotCentreEnergy = 0.0;
    double snapshotStepEnergy = 0.0;
    double passEnergy = 0.0;
    Base::String transmissionMode;
    double transmissionValue = 0.0;
    double thresholdStart = 0.0;
    double thresholdStep = 0.0;
    bool hasThresholdValue = false;
    double workFunction = 0.0;
    const Store::ExpParameterSet* primaryLookupSet = nullptr;
    const Store::ExpParameterSet* secondaryLookupSet = nullptr;
    ProcessedBrickletData* processedData;
    const Store::BrickletDescriptor* bricklet;

private:
    // The position map of the channel order: output position p takes acquisition channel map[p].
    std::vector<int64_t> getChannelOrder() const;
    void readRegionLists();
    void readRegionValues(int regionIndex);
};

}  // namespace Main

#endif
