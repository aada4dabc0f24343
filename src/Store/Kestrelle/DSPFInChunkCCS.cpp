/*
 * Keeps the axes, channels, channel data and scans of a CCS body in one record and answers lookups
 * from its vectors. The list getters copy a whole vector; the lookups by ID search it from the
 * front. Pointers they return lead into m_body, so they end with this object or with the next
 * readBody.
 */
#include "Store/Kestrelle/DSPFInChunkCCS.h"

#include "Store/Kestrelle/LayoutBodyRead.h"

namespace Store {

namespace {

// Linear search on the member that id points to. When several records have the same value the
// first in file order wins; null means none has it.
template <class Record, class Id>
const Record* findFirst(const std::vector<Record>& records, Id Record::*id, int64_t value)
{
    for (const Record& record : records) {
        if (record.*id == value) {
            return &record;
        }
    }
    return nullptr;
}

// The old contents of copy are replaced even when there is nothing to copy: an empty source leaves
// it empty and gives false.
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
    return findFirst(m_body.axes, &AxisDescription::m_axisID, axisID);
}

bool DSPFInChunkCCS::getChannelDescriptions(std::vector<ChannelDescription>& descriptions) const
{
    return copyAll(m_body.channels, descriptions);
}

const ChunkCCS::ChannelDescription* DSPFInChunkCCS::getChannelDescription(int64_t channelID) const
{
    return findFirst(m_body.channels, &ChannelDescription::m_channelID, channelID);
}

bool DSPFInChunkCCS::getChannelDataDescriptions(std::vector<ChannelDataDescription>& descriptions) const
{
    return copyAll(m_body.channelData, descriptions);
}

const ChunkCCS::ChannelDataDescription* DSPFInChunkCCS::getChannelDataDescription(int64_t channelDataID) const
{
    return findFirst(m_body.channelData, &ChannelDataDescription::m_channelDataID, channelDataID);
}

bool DSPFInChunkCCS::getScanDescriptions(std::vector<ScanDescription>& descriptions) const
{
    return copyAll(m_body.scans, descriptions);
}

// Unlike the other lookups by ID this one copies the record out, and leaves description untouched
// when no scan has the axis.
bool DSPFInChunkCCS::getScanDescription(const int64_t& axisID, ScanDescription& description) const
{
    const ScanDescription* found = findFirst(m_body.scans, &ScanDescription::m_axisID, axisID);
    if (found == nullptr) {
        return false;
    }
    description = *found;
    return true;
}

bool DSPFInChunkCCS::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readLayoutBody<CCSBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
