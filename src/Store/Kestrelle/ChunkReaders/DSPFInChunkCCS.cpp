#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"
#include "Store/Kestrelle/ChunkReaders/SharedBodyRead.h"

#include <unordered_map>

namespace Store {

struct DSPFInChunkCCS::Records {
    CCSBody body;
    // The position of the first record of each id in the lists of the body.
    std::unordered_map<int64_t, size_t> axisIndex;
    std::unordered_map<int64_t, size_t> channelIndex;
    std::unordered_map<int64_t, size_t> channelDataIndex;
    std::unordered_map<int64_t, size_t> scanIndex;
};

namespace {

template <class Record, class Id>
void indexFirst(const std::vector<Record>& records, Id Record::*id, std::unordered_map<int64_t, size_t>& index)
{
    index.clear();
    index.reserve(records.size());
    for (size_t position = 0; position < records.size(); ++position) {
        index.emplace(records[position].*id, position);
    }
}

template <class Record>
const Record* findFirst(const std::vector<Record>& records, const std::unordered_map<int64_t, size_t>& index,
                        int64_t value)
{
    const auto found = index.find(value);
    return found != index.end() ? &records[found->second] : nullptr;
}

template <class Record> bool copyAll(const std::vector<Record>& records, std::vector<Record>& copy)
{
    copy = records;
    return !copy.empty();
}

}  // namespace

DSPFInChunkCCS::DSPFInChunkCCS() : ChunkCCS(ChunkCreationCause::cause_Mandatory), m_records(getNoRecords<Records>())
{
}

DSPFInChunkCCS::~DSPFInChunkCCS() = default;

int64_t DSPFInChunkCCS::getRootAxisID() const
{
    return m_records->body.rootAxisID;
}

bool DSPFInChunkCCS::getAxisDescriptions(std::vector<AxisDescription>& descriptions) const
{
    return copyAll(m_records->body.axes, descriptions);
}

const ChunkCCS::AxisDescription* DSPFInChunkCCS::getAxisDescription(int64_t axisID) const
{
    return findFirst(m_records->body.axes, m_records->axisIndex, axisID);
}

bool DSPFInChunkCCS::getChannelDescriptions(std::vector<ChannelDescription>& descriptions) const
{
    return copyAll(m_records->body.channels, descriptions);
}

const ChunkCCS::ChannelDescription* DSPFInChunkCCS::getChannelDescription(int64_t channelID) const
{
    return findFirst(m_records->body.channels, m_records->channelIndex, channelID);
}

bool DSPFInChunkCCS::getChannelDataDescriptions(std::vector<ChannelDataDescription>& descriptions) const
{
    return copyAll(m_records->body.channelData, descriptions);
}

const ChunkCCS::ChannelDataDescription* DSPFInChunkCCS::getChannelDataDescription(int64_t channelDataID) const
{
    return findFirst(m_records->body.channelData, m_records->channelDataIndex, channelDataID);
}

bool DSPFInChunkCCS::getScanDescriptions(std::vector<ScanDescription>& descriptions) const
{
    return copyAll(m_records->body.scans, descriptions);
}

bool DSPFInChunkCCS::getScanDescription(const int64_t& axisID, ScanDescription& description) const
{
    const ScanDescription* found = findFirst(m_records->body.scans, m_records->scanIndex, axisID);
    if (found == nullptr) {
        return false;
    }
    description = *found;
    return true;
}

bool DSPFInChunkCCS::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readSharedBody(file, length, level, m_records, [&](Records& records) {
        const bool read = readLayoutBody<CCSBodyLayout>(file, length, level, records.body);
        // Every bricklet looks its records up by id: a large CCS must not make binding quadratic.
        indexFirst(records.body.axes, &AxisDescription::m_axisID, records.axisIndex);
        indexFirst(records.body.channels, &ChannelDescription::m_channelID, records.channelIndex);
        indexFirst(records.body.channelData, &ChannelDataDescription::m_channelDataID, records.channelDataIndex);
        indexFirst(records.body.scans, &ScanDescription::m_axisID, records.scanIndex);
        return read;
    });
}

}  // namespace Store
