#ifndef STORE_CHUNKCCS_H
#define STORE_CHUNKCCS_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Store {

// The coordinate and channel system of a measurement: its axes, channels and channel data, how
// the axes step, and how each channel's raw values become physical ones.
class ChunkCCS : public BaseChunk {
public:
    // One interval of a table set.
    struct Triplet {
        int m_start = 0;
        int m_stop = 0;
        int m_step = 0;
    };

    // The intervals that drive an axis or channel, triggered by one axis.
    struct TableSet {
        int64_t m_triggerAxisID = 0;
        std::vector<Triplet> m_triplets;
    };

    // The raw and physical values along a scanned axis.
    struct ValueList {
        int m_rawStart = 0;
        int m_rawStep = 0;
        double m_start = 0.0;
        double m_step = 0.0;
        int m_count = 0;
        bool m_forwardAndBack = false;
    };

    struct AxisDescription {
        int64_t m_axisID = 0;
        // The axis this one hangs from.
        int64_t m_masterAxisID = 0;
        Base::String m_name;
        Base::String m_scanFunctionTypeName;
        int m_numberOfClocks = 0;
        int m_numberOfIterations = 0;
        std::vector<TableSet> m_tableSets;
    };

    struct ChannelDescription {
        int64_t m_channelID = 0;
        int64_t m_masterAxisID = 0;
        Base::String m_name;
        std::vector<TableSet> m_tableSets;
        int m_filterFactor = 1;
        Base::String m_unitName;
        Base::String m_transferFunctionName;
        std::map<Base::String, double> m_transferFunctionParameters;
    };

    struct ChannelDataDescription {
        int64_t m_channelDataID = 0;
        int64_t m_masterChannelID = 0;
        Base::String m_name;
        int m_dimensions = 0;
        int m_itemLength = 0;
    };

    struct ScanDescription {
        int64_t m_axisID = 0;
        // Unit of the scan values.
        Base::String m_unit;
        ValueList m_values;
        // The channels measured along the axis.
        std::vector<int64_t> m_channelIDs;
    };

    ChunkCCS(const ChunkCCS& other);
    ChunkCCS& operator=(const ChunkCCS& other);
    ~ChunkCCS() override;

    virtual int64_t getRootAxisID() const = 0;
    // Each list getter fills the caller's vector and tells whether it is not empty; each look-up by
    // id gives null when there is no such record.
    virtual bool getAxisDescriptions(std::vector<AxisDescription>& descriptions) const = 0;
    virtual const AxisDescription* getAxisDescription(int64_t axisID) const = 0;
    virtual bool getChannelDescriptions(std::vector<ChannelDescription>& descriptions) const = 0;
    virtual const ChannelDescription* getChannelDescription(int64_t channelID) const = 0;
    virtual bool getChannelDataDescriptions(std::vector<ChannelDataDescription>& descriptions) const = 0;
    virtual const ChannelDataDescription* getChannelDataDescription(int64_t channelDataID) const = 0;
    virtual bool getScanDescriptions(std::vector<ScanDescription>& descriptions) const = 0;
    // Whether the axis has a scan description; if so, it is copied into the caller's record.
    virtual bool getScanDescription(const int64_t& axisID, ScanDescription& description) const = 0;

protected:
    explicit ChunkCCS(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
