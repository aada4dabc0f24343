/*
 * Implements the store's chunk interfaces with values held in memory, for handing to a result
 * writer. Most chunks get their content through the constructor and keep it; a Bricklet's channel
 * name and interim flag can still be set later. CCS is the exception: it starts empty and its
 * public members are filled directly, which has to happen before a writer queries it. Nothing here
 * checks the content, so ids and counts must be made consistent by whoever builds the chunks.
 */
#ifndef STORE_TOOLS_SAMPLECHUNKS_H
#define STORE_TOOLS_SAMPLECHUNKS_H

#include "Base/Values/Value.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"
#include "Store/Chunkfile/Model/ChunkEEParamMod.h"
#include "Store/Chunkfile/Model/ChunkExpStructMod.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"
#include "Store/Chunkfile/Model/ChunkProcessor.h"
#include "Store/Chunkfile/Model/ChunkView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The chunks the sample-data tool hands to a result writer, as the control system's components
// would: plain records with the time stamp the tool gives them.
namespace SampleData {

// A block of 32-bit items in a single domain starting at index 0. The counts and sizes are derived
// from m_items, so they cannot drift apart: three items give 3 data, 12 bytes and the domain map
// {0: 3}.
class Bricklet : public Store::ChunkBricklet {
public:
    // The item count is not compared with maxNumberOfData. The cause can be chosen here, whereas
    // the other chunks in this header are built with cause_Mandatory.
    Bricklet(const Base::String& channel, int64_t channelDataId, int runCount, int cycleCount,
             std::vector<int32_t> items, int maxNumberOfData, bool interim,
             Store::ChunkBrickletDataTypeCode::Kind itemCode = Store::ChunkBrickletDataTypeCode::SI32,
             Store::ChunkCreationCause::Kind cause = Store::ChunkCreationCause::cause_Mandatory);

    void setChannelName(Base::String name) override { m_channel = name; }
    Base::String getChannelName() const override { return m_channel; }
    // Any non-zero number marks the bricklet as interim.
    void setInterimsBricklet(int isInterims) override { m_interim = isInterims != 0; }
    bool isInterimsBricklet() const override { return m_interim; }
    int64_t getChannelDataID() const override { return m_channelDataId; }
    // The cycle count: a bricklet's data identity is its channel data and its cycle.
    int getBrickletSeqNumber() const override { return m_cycleCount; }
    int getRunCount() const override { return m_runCount; }
    int getCycleCount() const override { return m_cycleCount; }
    int64_t getStartIndex() const override { return 0; }
    // The announced capacity as given to the constructor; it may differ from getNumberOfData.
    int getMaxNumberOfData() const override { return m_maxNumberOfData; }
    int getNumberOfData() const override { return static_cast<int>(m_items.size()); }
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override { return m_itemCode; }
    // Items of every code are kept in four bytes.
    int getSizeOfDataItem() const override { return 4; }
    int getNumberOfDomains() const override { return 1; }
    // The one domain begins at 0 and spans all items, in agreement with getNumberOfDomains. An
    // empty bricklet still reports it, with length 0.
    std::map<int, int> getDomains() const override { return {{0, static_cast<int>(m_items.size())}}; }
    // The factor 4 must stay equal to getSizeOfDataItem. The product is an int, which is enough
    // for 536,870,911 items.
    int getDataSize() const override { return 4 * static_cast<int>(m_items.size()); }

    using Store::ChunkBricklet::getData;
    using Store::ChunkBricklet::isPossible;
    // Only the 32-bit integer form is overridden. The using declarations keep the base's other
    // overloads visible, which these overrides would otherwise hide.
    bool isPossible(const int32_t&) const override { return true; }
    const int32_t* getData(const int32_t&, int& count) const override;

private:
    Base::String m_channel;
    int64_t m_channelDataId;
    int m_runCount;
    int m_cycleCount;
    std::vector<int32_t> m_items;
    int m_maxNumberOfData;
    bool m_interim;
    // Only reported through getDataTypeCode; the items stay int32_t whatever the code says.
    Store::ChunkBrickletDataTypeCode::Kind m_itemCode;
};

// The list queries return copies, while the axis, channel and channel data lookups by id return
// pointers into the lists. Adding to a list can invalidate such a pointer, so finish filling
// before looking up.
class CCS : public Store::ChunkCCS {
public:
    CCS();

    int64_t getRootAxisID() const override { return m_rootAxisId; }
    bool getAxisDescriptions(std::vector<AxisDescription>& descriptions) const override;
    const AxisDescription* getAxisDescription(int64_t axisID) const override;
    bool getChannelDescriptions(std::vector<ChannelDescription>& descriptions) const override;
    const ChannelDescription* getChannelDescription(int64_t channelID) const override;
    bool getChannelDataDescriptions(std::vector<ChannelDataDescription>& descriptions) const override;
    const ChannelDataDescription* getChannelDataDescription(int64_t channelDataID) const override;
    bool getScanDescriptions(std::vector<ScanDescription>& descriptions) const override;
    bool getScanDescription(const int64_t& axisID, ScanDescription& description) const override;

    // Not checked against m_axes: a root id without a matching axis makes getAxisDescription
    // return null for it.
    int64_t m_rootAxisId = 0;
    std::vector<AxisDescription> m_axes;
    std::vector<ChannelDescription> m_channels;
    std::vector<ChannelDataDescription> m_channelData;
    std::vector<ScanDescription> m_scans;
};

// The numeric view type is not stored but looked up from the type name on each getViewType call,
// so the name alone decides it.
class View : public Store::ChunkView {
public:
    View(const Base::String& name, const Base::String& typeName, const Base::String& caption, int64_t channelId,
         std::vector<Base::String> processors, std::map<Base::String, Base::String> parameters);

    Base::String getViewName() const override { return m_name; }
    Base::String getViewTypeName() const override { return m_typeName; }
    int64_t getViewType() const override;
    Base::String getCaption() const override { return m_caption; }
    int64_t getChannelID() const override { return m_channelId; }
    std::map<Base::String, Base::String> getViewParameters() const override { return m_parameters; }
    std::vector<Base::String> getProcessors() const override { return m_processors; }

private:
    Base::String m_name;
    Base::String m_typeName;
    Base::String m_caption;
    int64_t m_channelId;
    std::vector<Base::String> m_processors;
    std::map<Base::String, Base::String> m_parameters;
};

// Built like a View, but without a channel, a processor list or a numeric type.
class Processor : public Store::ChunkProcessor {
public:
    Processor(const Base::String& name, const Base::String& typeName, const Base::String& caption,
              std::map<Base::String, Base::String> parameters);

    Base::String getProcessorName() const override { return m_name; }
    Base::String getProcessorTypeName() const override { return m_typeName; }
    Base::String getCaption() const override { return m_caption; }
    std::map<Base::String, Base::String> getProcessorParameters() const override { return m_parameters; }

private:
    Base::String m_name;
    Base::String m_typeName;
    Base::String m_caption;
    std::map<Base::String, Base::String> m_parameters;
};

class Marker : public Store::ChunkMarker {
public:
    explicit Marker(const Base::String& text);

    Base::String getMarkerData() const override { return m_text; }

private:
    Base::String m_text;
};

// Owns its value through a unique_ptr, so it can be moved from nowhere else and cannot be copied.
class ParameterChange : public Store::ChunkEEParamMod {
public:
    ParameterChange(const Base::String& instance, const Base::String& parameter, const Base::String& unit,
                    std::unique_ptr<Base::Value> value, std::map<int64_t, int64_t> axisPositions);

    Base::String getInstanceName() const override { return m_instance; }
    Base::String getParameterName() const override { return m_parameter; }
    Base::String getParameterUnit() const override { return m_unit; }
    // A borrowed pointer, valid as long as the chunk lives, and null when the chunk was built
    // without a value.
    const Base::Value* getParameterValue() const override { return m_value.get(); }
    int getParameterValueType() const override;
    std::map<int64_t, int64_t> getAxisPositions() const override { return m_axisPositions; }

private:
    Base::String m_instance;
    Base::String m_parameter;
    Base::String m_unit;
    std::unique_ptr<Base::Value> m_value;
    // At most one position per key, because it is a map.
    std::map<int64_t, int64_t> m_axisPositions;
};

// Carries no data of its own; the chunk's presence with its header is all it adds to the base
// class.
class StructureChange : public Store::ChunkExpStructMod {
public:
    StructureChange();
};

}  // namespace SampleData

#endif
