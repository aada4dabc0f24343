#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

namespace {

// The position of the first record of each id.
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

DSPFInChunkCCS::DSPFInChunkCCS() : ChunkCCS(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkCCS::~DSPFInChunkCCS() = default;

bool DSPFInChunkCCS::getAxisDescriptions(std::vector<AxisDescription>& descriptions) const
{
    return copyAll(m_body.axes, descriptions);
}

const ChunkCCS::AxisDescription* DSPFInChunkCCS::getAxisDescription(int64_t axisID) const
{
    return findFirst(m_body.axes, m_axisIndex, axisID);
}

bool DSPFInChunkCCS::getChannelDescriptions(std::vector<ChannelDescription>& descriptions) const
{
    return copyAll(m_body.channels, descriptions);
}

const ChunkCCS::ChannelDescription* DSPFInChunkCCS::getChannelDescription(int64_t channelID) const
{
    return findFirst(m_body.channels, m_channelIndex, channelID);
}

bool DSPFInChunkCCS::getChannelDataDescriptions(std::vector<ChannelDataDescription>& descriptions) const
{
    return copyAll(m_body.channelData, descriptions);
}

const ChunkCCS::ChannelDataDescription* DSPFInChunkCCS::getChannelDataDescription(int64_t channelDataID) const
{
    return findFirst(m_body.channelData, m_channelDataIndex, channelDataID);
}

bool DSPFInChunkCCS::getScanDescriptions(std::vector<ScanDescription>& descriptions) const
{
    return copyAll(m_body.scans, descriptions);
}

bool DSPFInChunkCCS::getScanDescription(const int64_t& axisID, ScanDescription& description) const
{
    const ScanDescription* found = findFirst(m_body.scans, m_scanIndex, axisID);
    if (found == nullptr) {
        return false;
    }
    description = *found;
    return true;
}

bool DSPFInChunkCCS::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    const bool read = readLayoutBody<CCSBodyLayout>(file, length, level, m_body);
    // Every bricklet looks its records up by id: a large CCS must not make binding quadratic.
    indexFirst(m_body.axes, &AxisDescription::m_axisID, m_axisIndex);
    indexFirst(m_body.channels, &ChannelDescription::m_channelID, m_channelIndex);
    indexFirst(m_body.channelData, &ChannelDataDescription::m_channelDataID, m_channelDataIndex);
    indexFirst(m_body.scans, &ScanDescription::m_axisID, m_scanIndex);
    return read;
}

}  // namespace Store
