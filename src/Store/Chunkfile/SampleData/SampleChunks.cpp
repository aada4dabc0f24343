/*
 * Builds the sample chunks and answers the queries that need more than returning a member. The
 * constructors take vectors, maps and values by value and move them into the chunk, which then
 * owns them. The CCS queries read the public lists directly, so they reflect whatever has been
 * filled in by the time of the call.
 */
#include "SampleChunks.h"

#include "Store/Chunkfile/Writing/ViewTypeTable.h"

namespace SampleData {

namespace {

// Linear search over the id member that the member pointer selects, so one function serves axes,
// channels, channel data and scans. With duplicate ids the first record wins. The result points
// into the vector and is invalid once the vector reallocates.
template <typename Record, typename Id>
const Record* findById(const std::vector<Record>& records, Id Record::*id, int64_t wanted)
{
    for (const Record& record : records) {
        if (record.*id == wanted) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace

Bricklet::Bricklet(const Base::String& channel, int64_t channelDataId, int runCount, int cycleCount,
                   std::vector<int32_t> items, int maxNumberOfData, bool interim,
                   Store::ChunkBrickletDataTypeCode::Kind itemCode, Store::ChunkCreationCause::Kind cause)
    : Store::ChunkBricklet(cause), m_channel(channel), m_channelDataId(channelDataId), m_runCount(runCount),
      m_cycleCount(cycleCount), m_items(std::move(items)), m_maxNumberOfData(maxNumberOfData), m_interim(interim),
      m_itemCode(itemCode)
{
}

// The first argument only selects the overload by item type; its value is unused. Three items give
// count 3 and a pointer to the first; no items give count 0 and null.
const int32_t* Bricklet::getData(const int32_t&, int& count) const
{
    count = static_cast<int>(m_items.size());
    return m_items.empty() ? nullptr : m_items.data();
}

CCS::CCS() : Store::ChunkCCS(Store::ChunkCreationCause::cause_Mandatory)
{
}

// The caller's list is replaced even when the result is false, which means that there are no
// descriptions. The other list queries work the same way.
bool CCS::getAxisDescriptions(std::vector<AxisDescription>& descriptions) const
{
    descriptions = m_axes;
    return !descriptions.empty();
}

const CCS::AxisDescription* CCS::getAxisDescription(int64_t axisID) const
{
    return findById(m_axes, &AxisDescription::m_axisID, axisID);
}

bool CCS::getChannelDescriptions(std::vector<ChannelDescription>& descriptions) const
{
    descriptions = m_channels;
    return !descriptions.empty();
}

const CCS::ChannelDescription* CCS::getChannelDescription(int64_t channelID) const
{
    return findById(m_channels, &ChannelDescription::m_channelID, channelID);
}

bool CCS::getChannelDataDescriptions(std::vector<ChannelDataDescription>& descriptions) const
{
    descriptions = m_channelData;
    return !descriptions.empty();
}

const CCS::ChannelDataDescription* CCS::getChannelDataDescription(int64_t channelDataID) const
{
    return findById(m_channelData, &ChannelDataDescription::m_channelDataID, channelDataID);
}

bool CCS::getScanDescriptions(std::vector<ScanDescription>& descriptions) const
{
    descriptions = m_scans;
    return !descriptions.empty();
}

// Copies the record out instead of returning a pointer. For an axis without a scan, description is
// left as it was.
bool CCS::getScanDescription(const int64_t& axisID, ScanDescription& description) const
{
    const ScanDescription* found = findById(m_scans, &ScanDescription::m_axisID, axisID);
    if (found == nullptr) {
        return false;
    }
    description = *found;
    return true;
}

View::View(const Base::String& name, const Base::String& typeName, const Base::String& caption, int64_t channelId,
           std::vector<Base::String> processors, std::map<Base::String, Base::String> parameters)
    : Store::ChunkView(Store::ChunkCreationCause::cause_Mandatory), m_name(name), m_typeName(typeName),
      m_caption(caption), m_channelId(channelId), m_processors(std::move(processors)),
      m_parameters(std::move(parameters))
{
}

// The result of findCode is not examined, so 0 is returned whenever the table leaves code
// untouched. The cast keeps the bits: a code with the top bit set comes out negative.
int64_t View::getViewType() const
{
    uint64_t code = 0;
    Store::ViewTypeTable::getInstance().findCode(m_typeName, code);
    return static_cast<int64_t>(code);
}

Processor::Processor(const Base::String& name, const Base::String& typeName, const Base::String& caption,
                     std::map<Base::String, Base::String> parameters)
    : Store::ChunkProcessor(Store::ChunkCreationCause::cause_Mandatory), m_name(name), m_typeName(typeName),
      m_caption(caption), m_parameters(std::move(parameters))
{
}

Marker::Marker(const Base::String& text) : Store::ChunkMarker(Store::ChunkCreationCause::cause_Mandatory), m_text(text)
{
}

ParameterChange::ParameterChange(const Base::String& instance, const Base::String& parameter, const Base::String& unit,
                                 std::unique_ptr<Base::Value> value, std::map<int64_t, int64_t> axisPositions)
    : Store::ChunkEEParamMod(Store::ChunkCreationCause::cause_Mandatory), m_instance(instance), m_parameter(parameter),
      m_unit(unit), m_value(std::move(value)), m_axisPositions(std::move(axisPositions))
{
}

// 0 stands for a chunk built without a value.
int ParameterChange::getParameterValueType() const
{
    return m_value ? m_value->getTypeCode() : 0;
}

StructureChange::StructureChange() : Store::ChunkExpStructMod(Store::ChunkCreationCause::cause_Mandatory)
{
}

}  // namespace SampleData
