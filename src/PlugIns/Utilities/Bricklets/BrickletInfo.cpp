#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Smoothing/SpectralNumerics.h"
#include "Base/Values/Double.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"

#include <unordered_set>

namespace PlugIn {

namespace {

using Session = Kestrelle::Session;

bool tagStartsWith(const Base::String& text, const wchar_t* prefix)
{
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

bool tagContains(const Base::String& text, const wchar_t* part)
{
    return text.find(part) != Base::String::npos;
}

LocationReference referenceOf(const Session::SpatialInfo& info)
{
    LocationReference reference;
    reference.hasReference = info.hasReference;
    reference.channelName = info.referenceChannelName;
    reference.sequenceId = info.referenceSequenceId;
    reference.runCycle = info.referenceRunCycle;
    reference.scanCycle = info.referenceScanCycle;
    reference.text = info.referenceText;
    reference.index = info.referenceIndex;
    reference.number = info.referenceNumber;
    return reference;
}

// Appends the neighbours one way until the session answers null. A chain that comes back to a
// bricklet it already holds (or to the bricklet itself) would never end: it ends there.
void followChain(Session* session, void* selection, void* bricklet, bool forward, BrickletInfo::Chain& chain)
{
    std::unordered_set<void*> seen{bricklet};
    for (void* next = bricklet;;) {
        next = forward ? session->getSuccessorBricklet(next, selection) : session->getPredecessorBricklet(next, selection);
        if (next == nullptr) {
            return;
        }
        if (!seen.insert(next).second) {
            BASE_TRACE(::getPackageName(), Base::Warning,
                       L"The " << (forward ? L"successor" : L"predecessor")
                               << L" chain of a bricklet comes back to a bricklet it holds; it ends there.");
            return;
        }
        chain.push_back(next);
    }
}

}  // namespace

void BrickletInfo::readFromSession(Kestrelle::Session* session, void* selection, void* bricklet)
{
    m_bricklet = bricklet;
    m_session = session;
    m_parentResultFileSpec = session->getParentResultFileSpec(bricklet);
    m_runCycleCount = session->getRunCycleCount(bricklet);
    m_scanCycleCount = session->getScanCycleCount(bricklet);
    m_dimensionCount = session->getDimensionCount(bricklet);
    m_channelName = session->getChannelName(bricklet);
    m_channelGroupName = session->getChannelGroupName(bricklet);
    m_type = session->getType(bricklet);
    readChains(session, selection, bricklet);

    switch (m_type) {
    case Session::BTC_SPMSpectroscopy: {
        const Session::SpatialInfo info = session->getSpatialInfo(bricklet);
        if (!info.xCoordinates.empty() && !info.yCoordinates.empty()) {
            m_pointLocation.x = info.xCoordinates[0];
            m_pointLocation.y = info.yCoordinates[0];
            m_pointLocation.reference = referenceOf(info);
        }
        break;
    }
    case Session::BTC_AtomManipulation: {
        const Session::SpatialInfo info = session->getSpatialInfo(bricklet);
        if (info.xCoordinates.size() >= 2 && info.yCoordinates.size() >= 2) {
            m_lineLocation.startX = info.xCoordinates[0];
            m_lineLocation.startY = info.yCoordinates[0];
            m_lineLocation.endX = info.xCoordinates[1];
            m_lineLocation.endY = info.yCoordinates[1];
            m_lineLocation.reference = referenceOf(info);
        }
        break;
    }
    case Session::BTC_PathSpectroscopy:
    case Session::BTC_ESpRegion:
    case Session::BTC_ESpSEMSAM:
    case Session::BTC_RawPathSpectroscopy:
    case Session::BTC_ESpSnapshotSequence:
    case Session::BTC_ESpImageMap:
        readElectronSpectroscopy(session, bricklet);
        break;
    default:
        break;
    }
}

void BrickletInfo::readChains(Kestrelle::Session* session, void* selection, void* bricklet)
{
    followChain(session, selection, bricklet, false, m_predecessorsInSelection);
    followChain(session, nullptr, bricklet, false, m_allPredecessors);
    followChain(session, selection, bricklet, true, m_successorsInSelection);
    followChain(session, nullptr, bricklet, true, m_allSuccessors);
    indexSelectedNeighbours();
}

void BrickletInfo::setChainsInSelection(Chain predecessors, Chain successors)
{
    m_predecessorsInSelection = std::move(predecessors);
    m_successorsInSelection = std::move(successors);
    indexSelectedNeighbours();
}

void BrickletInfo::indexSelectedNeighbours()
{
    m_selectedNeighbours.clear();
    m_selectedNeighbours.insert(m_predecessorsInSelection.begin(), m_predecessorsInSelection.end());
    m_selectedNeighbours.insert(m_successorsInSelection.begin(), m_successorsInSelection.end());
}

void BrickletInfo::readElectronSpectroscopy(Kestrelle::Session* session, void* bricklet)
{
    const Base::String spectroscopy = getExperimentElementInstanceName(session, bricklet, L"Spectroscopy", true);
    const Base::String deflector = getExperimentElementInstanceName(session, bricklet, L"DeflectorScanner", false);
    const Base::String larkspan = getExperimentElementInstanceName(session, bricklet, L"LarkspanScanner", false);
    m_technique =
        Base::String(session->getExperimentElementDeploymentParameter(bricklet, spectroscopy, L"Experiment_Technique"))
            .toLower();
    std::wstring marker;
    session->getChunkMarkerMultiPointSupplementaryData(bricklet, marker);
    m_supplementaryData.parse(marker);
    findMultiplexTechnique(session, bricklet);
    findMultiPointScanType(session, bricklet, isIxps() || isSamAes() ? deflector : larkspan);
}

Base::String BrickletInfo::getExperimentElementInstanceName(Kestrelle::Session* session, void* bricklet,
                                                            const Base::String& elementType, bool required) const
{
    const std::vector<std::wstring> names = session->getExperimentElementInstanceNames(bricklet, elementType, L"");
    if (names.size() == 1) {
        return names[0];
    }
    if (names.empty() && !required) {
        return Base::String();
    }
    // Two or more instances of these kinds stand for the two analyser arms; the channel group tells
    // which one measured the bricklet. No instance at all leaves no name to pick.
    if (!names.empty() && (elementType == L"Spectroscopy" || elementType == L"DeflectorScanner")) {
        return tagContains(m_channelGroupName, L"_A_") ? names[0] : names[1];
    }
    const Base::String message = Base::String(required ? L"None or multiple " : L"Multiple ") + elementType +
                                 L" experiment element instances found.\nCannot export >" +
                                 session->getResultDataFileSpec(bricklet) + L"<.";
    PLUGIN_BRICKLET_PROC_ERROR(message, message);
}

int BrickletInfo::getAxisPosition(Kestrelle::Session* session, void* bricklet, const std::wstring& axisName)
{
    std::vector<std::wstring> chain;
    std::unordered_set<std::wstring> seen;
    for (std::wstring name = session->getTriggerAxisName(bricklet);;) {
        if (!name.empty() && !seen.insert(name).second) {
            BASE_TRACE(::getPackageName(), Base::Warning,
                       L"The axis chain of a bricklet names the axis >" << name << L"< again; it ends there.");
            break;
        }
        chain.push_back(name);
        if (name.empty()) {
            break;
        }
        name = session->getAxisDescriptor(bricklet, name).triggerAxisName;
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i] == axisName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int BrickletInfo::getAxisPosition(Kestrelle::Session* session, void* bricklet, const std::wstring& axisName,
                                  const std::wstring& otherName)
{
    const int position = getAxisPosition(session, bricklet, axisName);
    return position != -1 ? position : getAxisPosition(session, bricklet, otherName);
}

void BrickletInfo::findMultiplexTechnique(Kestrelle::Session* session, void* bricklet)
{
    int position = -1;
    int firstPosition = 0;  // the axis position that means "energy axis first"
    int lastPosition = 0;
    switch (m_type) {
    case Session::BTC_PathSpectroscopy:
        position = getAxisPosition(session, bricklet, L"Kinetic Energy.auger");
        lastPosition = 1;
        break;
    case Session::BTC_ESpSEMSAM:
        position = getAxisPosition(session, bricklet, L"Kinetic Energy.auger", L"Kinetic Energy.areaScan");
        lastPosition = 2;
        break;
    case Session::BTC_RawPathSpectroscopy:
        position = getAxisPosition(session, bricklet, L"Kinetic Energy");
        firstPosition = 1;
        lastPosition = 2;
        break;
    case Session::BTC_ESpImageMap:
        position = getAxisPosition(session, bricklet, L"Kinetic Energy", L"Kinetic Energy.areaScan");
        firstPosition = 1;
        lastPosition = 3;
        break;
    default:
        return;
    }
    if (position >= firstPosition && position <= lastPosition) {
        m_multiplexTechnique = position - firstPosition;
    }
}

void BrickletInfo::findMultiPointScanType(Kestrelle::Session* session, void* bricklet,
                                          const Base::String& scannerInstance)
{
    if (m_type != Session::BTC_RawPathSpectroscopy && m_type != Session::BTC_PathSpectroscopy &&
        m_type != Session::BTC_ESpSnapshotSequence && m_type != Session::BTC_ESpRegion) {
        return;
    }
    const int marked = m_supplementaryData.getScanType();
    if (marked >= SupplementaryData::ScanTypeLineScan && marked <= SupplementaryData::ScanTypeReducedRaster) {
        m_multiPointScanType = marked;
        return;
    }
    const Session::Parameter experimentType =
        session->getExperimentElementParameter(bricklet, scannerInstance, L"Experiment_Type");
    if (experimentType.type == 5) {
        const Base::String value = Base::String(experimentType.value).toLower();
        const wchar_t first = value.empty() ? L'\0' : value[0];
        if (first == L'l') {
            m_multiPointScanType = SupplementaryData::ScanTypeLineScan;
        } else if (first == L'm' || first == L's') {
            m_multiPointScanType = SupplementaryData::ScanTypeMultiPoint;
        } else {
            PLUGIN_BRICKLET_PROC_ERROR(L"Experiment_Type does not fit the type code.", L"Experiment type mismatch.");
        }
        return;
    }
    const Session::Parameter length = session->getExperimentElementParameter(bricklet, scannerInstance, L"Line_Scan_Length");
    if (length.type == 2) {
        const double value = Base::Double(Base::String(length.value)).toDouble();
        m_multiPointScanType =
            Base::isAlmostEqual(value, 0.0, 4) ? SupplementaryData::ScanTypeMultiPoint : SupplementaryData::ScanTypeLineScan;
    } else {
        m_multiPointScanType = SupplementaryData::ScanTypeMultiPoint;
    }
}

bool BrickletInfo::isTolvikTechnique() const
{
    return m_technique == L"xps_tolvik" || m_technique == L"ups_tolvik" || m_technique == L"aes_tolvik" ||
           m_technique == L"iss_tolvik" || isIxps();
}

bool BrickletInfo::isCorvaneTechnique() const
{
    return m_technique == L"xps_corvane" || m_technique == L"ups_corvane" || m_technique == L"aes_corvane" ||
           m_technique == L"iss_corvane" || m_technique == L"sam";
}

bool BrickletInfo::isXps() const
{
    return tagStartsWith(m_technique, L"xps") || tagStartsWith(m_technique, L"ixps");
}

bool BrickletInfo::isUps() const
{
    return tagStartsWith(m_technique, L"ups");
}

bool BrickletInfo::isAes() const
{
    return tagContains(m_technique, L"aes") || tagContains(m_technique, L"sam");
}

bool BrickletInfo::isIss() const
{
    return tagStartsWith(m_technique, L"iss");
}

bool BrickletInfo::isIxps() const
{
    return tagStartsWith(m_technique, L"ixps");
}

bool BrickletInfo::isSamAes() const
{
    return tagContains(m_technique, L"sam_aes");
}

bool BrickletInfo::isUnspecificCurve() const
{
    return m_type == Session::BTC_ForceCurve || m_type == Session::BTC_InterferometerCurve ||
           m_type == Session::BTC_1DCurve;
}

bool BrickletInfo::isRegionMultiPoint() const
{
    return (isIxps() || isSamAes() || isCorvaneTechnique()) && (isESpRegion() || isESpSnapshotSequence()) &&
           m_supplementaryData.isPointSet();
}

bool BrickletInfo::isPathMultiPoint() const
{
    return (isIxps() || isSamAes() || isCorvaneTechnique()) && (isPathSpectroscopy() || isRawPathSpectroscopy());
}

}  // namespace PlugIn
