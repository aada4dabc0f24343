#ifndef PLUGINUTILITIES_BRICKLETINFO_H
#define PLUGINUTILITIES_BRICKLETINFO_H

#include "Base/Core/String.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/SupplementaryData.h"

#include <unordered_set>
#include <vector>

namespace PlugIn {

// What another data object a location refers to, copied unchanged from the session's spatial
// information.
struct LocationReference {
    bool hasReference = false;
    Base::String channelName;
    int sequenceId = 0;
    int runCycle = 0;
    int scanCycle = 0;
    Base::String text;
    int index = 0;
    int number = 0;
};

// Where a point measurement was taken.
struct PointLocation {
    double x = 0.0;
    double y = 0.0;
    LocationReference reference;
};

// Where a line measurement ran.
struct LineLocation {
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    LocationReference reference;
};

// The record of one bricklet of an export selection: read from the session once, on the export
// thread, and from then on the only thing the groups and exporters consult.
class BrickletInfo {
public:
    using BrickletTypeCode = Kestrelle::Session::BrickletTypeCode;
    using Chain = std::vector<void*>;

    // Which axis of a multiplexed acquisition the kinetic energy is.
    enum MultiplexTechnique { EnergyAxisFirst = 0, EnergyAxisSecond = 1, EnergyAxisThird = 2, MultiplexUnknown = 3 };

    BrickletInfo() = default;

    // Fills a fresh record from the session. Throws BrickletProcException when an experiment element
    // lookup, the multipoint marker or the scan type fails; the record is then partly filled.
    void readFromSession(Kestrelle::Session* session, void* selection, void* bricklet);

    // The instance of that element type to use for this bricklet (reads the channel group name).
    Base::String getExperimentElementInstanceName(Kestrelle::Session* session, void* bricklet,
                                                  const Base::String& elementType, bool required) const;
    void findMultiplexTechnique(Kestrelle::Session* session, void* bricklet);
    void findMultiPointScanType(Kestrelle::Session* session, void* bricklet, const Base::String& scannerInstance);
    // Zero-based position of the axis in the bricklet's trigger-axis chain, or -1.
    static int getAxisPosition(Kestrelle::Session* session, void* bricklet, const std::wstring& axisName);
    // The position of the first name, or when it is missing, that of the second.
    static int getAxisPosition(Kestrelle::Session* session, void* bricklet, const std::wstring& axisName,
                               const std::wstring& otherName);

    // Measurement technique, from the lowercase technique tag.
    bool isTolvikTechnique() const;
    bool isCorvaneTechnique() const;
    bool isXps() const;
    bool isUps() const;
    bool isAes() const;
    bool isIss() const;
    bool isIxps() const;
    bool isSamAes() const;

    // Kind of data object, from the type code.
    bool isSpmSpectroscopy() const { return m_type == Kestrelle::Session::BTC_SPMSpectroscopy; }
    bool isAtomManipulation() const { return m_type == Kestrelle::Session::BTC_AtomManipulation; }
    bool is2DSpm() const { return m_type == Kestrelle::Session::BTC_2DSPM; }
    bool isPathSpectroscopy() const { return m_type == Kestrelle::Session::BTC_PathSpectroscopy; }
    bool isESpRegion() const { return m_type == Kestrelle::Session::BTC_ESpRegion; }
    bool isVolumeCits() const { return m_type == Kestrelle::Session::BTC_VolumeCITS; }
    bool isESpSemSam() const { return m_type == Kestrelle::Session::BTC_ESpSEMSAM; }
    bool isPhaseAmplitudeCurve() const { return m_type == Kestrelle::Session::BTC_PhaseAmplitudeCurve; }
    bool isSignalOverTime() const { return m_type == Kestrelle::Session::BTC_SignalOverTime; }
    bool isRawPathSpectroscopy() const { return m_type == Kestrelle::Session::BTC_RawPathSpectroscopy; }
    bool isESpSnapshotSequence() const { return m_type == Kestrelle::Session::BTC_ESpSnapshotSequence; }
    bool isESpImageMap() const { return m_type == Kestrelle::Session::BTC_ESpImageMap; }
    bool is2DESp() const { return m_type == Kestrelle::Session::BTC_2DESp; }
    bool isUnspecificCurve() const;
    bool isRegionMultiPoint() const;
    bool isPathMultiPoint() const;

    bool isEnergyAxisFirst() const { return m_multiplexTechnique == EnergyAxisFirst; }
    bool isEnergyAxisSecond() const { return m_multiplexTechnique == EnergyAxisSecond; }
    bool isEnergyAxisThird() const { return m_multiplexTechnique == EnergyAxisThird; }
    bool isLineScan() const { return m_multiPointScanType == SupplementaryData::ScanTypeLineScan; }
    bool isMultiPoint() const { return m_multiPointScanType == SupplementaryData::ScanTypeMultiPoint; }

    // Whether the bricklet is a neighbour of the record's bricklet within the export selection, on
    // either side (its selected predecessors or successors up to the first unselected one).
    bool isSelectedNeighbour(void* bricklet) const { return m_selectedNeighbours.count(bricklet) != 0; }

    const Base::String& getTechnique() const { return m_technique; }
    BrickletTypeCode getType() const { return m_type; }
    int getRunCycleCount() const { return m_runCycleCount; }
    int getScanCycleCount() const { return m_scanCycleCount; }
    const Base::String& getChannelName() const { return m_channelName; }
    const Base::String& getChannelGroupName() const { return m_channelGroupName; }
    const Base::String& getParentResultFileSpec() const { return m_parentResultFileSpec; }
    int getDimensionCount() const { return m_dimensionCount; }
    void* getBricklet() const { return m_bricklet; }
    const SupplementaryData& getSupplementaryData() const { return m_supplementaryData; }
    const LineLocation& getLineLocation() const { return m_lineLocation; }
    const PointLocation& getPointLocation() const { return m_pointLocation; }
    int getMultiplexTechnique() const { return m_multiplexTechnique; }
    int getMultiPointScanType() const { return m_multiPointScanType; }
    Kestrelle::Session* getSession() const { return m_session; }
    const Chain& getPredecessorsInSelection() const { return m_predecessorsInSelection; }
    const Chain& getAllPredecessors() const { return m_allPredecessors; }
    const Chain& getSuccessorsInSelection() const { return m_successorsInSelection; }
    const Chain& getAllSuccessors() const { return m_allSuccessors; }

    // For records made without a session (a manager's own records, tests).
    void setTechnique(const Base::String& technique) { m_technique = technique; }
    void setType(BrickletTypeCode type) { m_type = type; }
    void setRunCycleCount(int count) { m_runCycleCount = count; }
    void setScanCycleCount(int count) { m_scanCycleCount = count; }
    void setChannelName(const Base::String& name) { m_channelName = name; }
    void setChannelGroupName(const Base::String& name) { m_channelGroupName = name; }
    void setParentResultFileSpec(const Base::String& fileSpec) { m_parentResultFileSpec = fileSpec; }
    void setBricklet(void* bricklet) { m_bricklet = bricklet; }
    void setMultiplexTechnique(int technique) { m_multiplexTechnique = technique; }
    void setMultiPointScanType(int type) { m_multiPointScanType = type; }
    SupplementaryData& getSupplementaryData() { return m_supplementaryData; }
    void setChainsInSelection(Chain predecessors, Chain successors);

private:
    void readChains(Kestrelle::Session* session, void* selection, void* bricklet);
    void readElectronSpectroscopy(Kestrelle::Session* session, void* bricklet);
    void indexSelectedNeighbours();

    Base::String m_technique;
    BrickletTypeCode m_type = Kestrelle::Session::BTC_Unset;
    int m_runCycleCount = -1;
    int m_scanCycleCount = -1;
    Base::String m_channelName;
    Base::String m_channelGroupName;
    Base::String m_parentResultFileSpec;
    int m_dimensionCount = -1;
    void* m_bricklet = nullptr;
    SupplementaryData m_supplementaryData;
    LineLocation m_lineLocation;
    PointLocation m_pointLocation;
    int m_multiplexTechnique = MultiplexUnknown;
    int m_multiPointScanType = SupplementaryData::ScanTypeUnknown;
    Kestrelle::Session* m_session = nullptr;
    Chain m_predecessorsInSelection;
    Chain m_allPredecessors;
    Chain m_successorsInSelection;
    Chain m_allSuccessors;
    // The handles of the two chains within the selection, so that the linked tests of the curves ask
    // one lookup per member.
    std::unordered_set<void*> m_selectedNeighbours;
};

}  // namespace PlugIn

#endif
