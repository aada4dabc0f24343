// Where, when and by whom a bricklet was measured: file specifications, the records of the meta and
// experiment chunks, position, cycles, creation time and the operator's texts. Missing texts give "-"
// where a plug-in writes them as they are; a null handle gives the empty value of each result.
#include "Foundation/BrickletData/SessionDataAccess.h"

#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <ctime>

namespace Kestrelle {

namespace {

const wchar_t* const missingText = L"-";

std::wstring orMissing(const Base::String& text)
{
    return text.empty() ? std::wstring(missingText) : std::wstring(text);
}

const Store::DSPFInChunkBricklet* brickletChunkOf(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr ? nullptr : descriptor->getChunkBricklet();
}

// The reference of a position: the channel of the referenced channel data, found in the bricklet's
// CCS chunk, and the referenced bricklet's numbers. A reference to channel data the chunk does not
// list stays a reference without details.
void takeReference(const Store::BrickletDescriptor& descriptor, const Store::DataIdInfo& reference,
                   Session::SpatialInfo& info)
{
    if (reference.dataId == 0) {
        return;
    }
    info.hasReference = true;
    const Store::DSPFInChunkCCS* ccs = descriptor.getChunkCCS();
    std::vector<Store::ChunkCCS::ChannelDataDescription> channelData;
    if (ccs == nullptr) {
        return;
    }
    ccs->getChannelDataDescriptions(channelData);
    for (const Store::ChunkCCS::ChannelDataDescription& data : channelData) {
        if (data.m_channelDataID != reference.dataId) {
            continue;
        }
        if (const Store::ChunkCCS::ChannelDescription* channel =
                descriptor.getChannelDescription(data.m_masterChannelID)) {
            info.referenceChannelName = channel->m_name;
        }
        info.referenceSequenceId = reference.sequenceNumber;
        info.referenceRunCycle = reference.runCount;
        info.referenceScanCycle = reference.cycleCount;
        info.referenceText = reference.label2;
        info.referenceIndex = reference.itemIndex;
        info.referenceNumber = reference.itemSubIndex;
        return;
    }
}

}  // namespace

std::wstring Session::getParentResultFileSpec(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getExpResult() == nullptr) {
        return std::wstring();
    }
    return descriptor->getExpResult()->getFileSpec();
}

std::wstring Session::getResultDataFileSpec(void* bricklet)
{
    const Store::DSPFInChunkBricklet* chunk = brickletChunkOf(bricklet);
    return chunk == nullptr ? std::wstring() : std::wstring(chunk->getFileSpec());
}

Session::BrickletMetaData Session::getMetaData(void* bricklet)
{
    BrickletMetaData result;
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getChunkMeta() == nullptr) {
        return result;
    }
    const Store::ChunkMeta& meta = *descriptor->getChunkMeta();
    result.fileCreatorName = meta.getFileCreatorName();
    result.fileCreatorVersion = meta.getFileCreatorVersion();
    result.fileUserName = meta.getFileUserName();
    result.fileAccountName = meta.getFileAccountName();
    return result;
}

Session::ExperimentInfo Session::getExperimentInfo(void* bricklet)
{
    ExperimentInfo result;
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getChunkExperiment() == nullptr) {
        return result;
    }
    const Store::ChunkExperiment& experiment = *descriptor->getChunkExperiment();
    result.experimentName = experiment.getExperimentName();
    result.experimentVersion = experiment.getExperimentVersion();
    result.experimentDescription = experiment.getDescription();
    result.experimentFileSpec = experiment.getExperimentPath();
    result.projectName = experiment.getProjectName();
    result.projectVersion = experiment.getProjectVersion();
    result.projectPath = experiment.getProjectPath();
    return result;
}

Session::SpatialInfo Session::getSpatialInfo(void* bricklet)
{
    SpatialInfo info;
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr) {
        return info;
    }
    Store::SpsPosition point;
    Store::ProfileLocations profile;
    Store::MultiPointSupplementaryData points;
    if (descriptor->getSpsPosition(&point)) {
        info.xCoordinates.push_back(point.physicalX);
        info.yCoordinates.push_back(point.physicalY);
        takeReference(*descriptor, point.dataIdInfo, info);
    } else if (descriptor->getChunkMarkerProfileLocations() != nullptr && descriptor->getProfileLocations(&profile)) {
        info.xCoordinates = {profile.physicalX1, profile.physicalX2};
        info.yCoordinates = {profile.physicalY1, profile.physicalY2};
        takeReference(*descriptor, profile.dataIdInfo, info);
    } else if (descriptor->getMultiPointSupplementaryData(&points)) {
        if (points.pointIndex == -1) {
            info.xCoordinates = points.physicalX;
            info.yCoordinates = points.physicalY;
        } else if (points.pointIndex >= 0 && static_cast<size_t>(points.pointIndex) < points.physicalX.size() &&
                   static_cast<size_t>(points.pointIndex) < points.physicalY.size()) {
            // The point must lie in both lists; otherwise the bricklet has no position.
            info.xCoordinates.push_back(points.physicalX[static_cast<size_t>(points.pointIndex)]);
            info.yCoordinates.push_back(points.physicalY[static_cast<size_t>(points.pointIndex)]);
        }
        takeReference(*descriptor, points.dataIdInfo, info);
    }
    return info;
}

int Session::getSequenceId(void* bricklet)
{
    const Store::DSPFInChunkBricklet* chunk = brickletChunkOf(bricklet);
    return chunk == nullptr ? 0 : chunk->getBrickletSeqNumber();
}

int Session::getRunCycleCount(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr || descriptor->getChunkBricklet() == nullptr ? 0 : descriptor->getRunCycle();
}

int Session::getScanCycleCount(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr || descriptor->getChunkBricklet() == nullptr ? 0 : descriptor->getScanCycle();
}

int64_t Session::getUTCCreationTimestamp(void* bricklet)
{
    const Store::DSPFInChunkBricklet* chunk = brickletChunkOf(bricklet);
    return chunk == nullptr ? 0 : chunk->getHeaderInformation().getTimeStamp();
}

tm Session::getCreationTimestamp(void* bricklet)
{
    tm result{};
    const Store::DSPFInChunkBricklet* chunk = brickletChunkOf(bricklet);
    if (chunk == nullptr) {
        return result;
    }
    const time_t stamp = static_cast<time_t>(chunk->getHeaderInformation().getTimeStamp());
    if (localtime_r(&stamp, &result) == nullptr) {
        // A time the platform cannot express: no half-filled record.
        result = tm{};
    }
    return result;
}

std::wstring Session::getCreationComment(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    Base::String comment;
    if (descriptor == nullptr) {
        return std::wstring();
    }
    // An empty comment that exists stays empty; only a missing one is marked.
    return descriptor->getCreationComment(&comment) ? std::wstring(comment) : std::wstring(missingText);
}

std::vector<std::wstring> Session::getDataComments(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr) {
        return {};
    }
    const std::vector<Base::String> comments = descriptor->getImageComments(-1);
    return std::vector<std::wstring>(comments.begin(), comments.end());
}

std::wstring Session::getSampleName(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr ? std::wstring() : orMissing(descriptor->getSampleName());
}

std::wstring Session::getPallidorNode(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr ? std::wstring() : orMissing(descriptor->getPallidorNode());
}

std::wstring Session::getDataSetName(void* bricklet)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    return descriptor == nullptr ? std::wstring() : orMissing(descriptor->getDataSetName());
}

void Session::getChunkMarkerMultiPointSupplementaryData(void* bricklet, std::wstring& data) const
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getChunkMarkerMultiPointSupplementaryData() == nullptr) {
        return;
    }
    data = descriptor->getChunkMarkerMultiPointSupplementaryData()->getMarkerData();
}

}  // namespace Kestrelle
