#ifndef STORE_KESTRELLE_DSPFINCHUNKCCS_H
#define STORE_KESTRELLE_DSPFINCHUNKCCS_H

#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <unordered_map>

namespace Store {

class ExpParameters;

// A CCS chunk read from a result file: axes, channels, channel data and scan descriptions in file
// order. Look-ups by id give the first record of that id. The experiment parameters that go with
// the chunk are borrowed from the result set.
class DSPFInChunkCCS : public ChunkCCS, public DSPFBaseChunkReader {
public:
    DSPFInChunkCCS();
    ~DSPFInChunkCCS() override;

    int64_t getRootAxisID() const override { return m_body.rootAxisID; }
    bool getAxisDescriptions(std::vector<AxisDescription>& descriptions) const override;
    const AxisDescription* getAxisDescription(int64_t axisID) const override;
    bool getChannelDescriptions(std::vector<ChannelDescription>& descriptions) const override;
    const ChannelDescription* getChannelDescription(int64_t channelID) const override;
    bool getChannelDataDescriptions(std::vector<ChannelDataDescription>& descriptions) const override;
    const ChannelDataDescription* getChannelDataDescription(int64_t channelDataID) const override;
    bool getScanDescriptions(std::vector<ScanDescription>& descriptions) const override;
    // Leaves the caller's record as it was when the axis has no scan values.
    bool getScanDescription(const int64_t& axisID, ScanDescription& description) const override;

    void setExperimentParameters(const ExpParameters* parameters) { m_parameters = parameters; }
    const ExpParameters* getAxisParameters() const { return m_parameters; }

    // Detail level 0 steps over the scan values.
    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    CCSBody m_body;
    // The position of the first record of each id in the lists of m_body.
    std::unordered_map<int64_t, size_t> m_axisIndex;
    std::unordered_map<int64_t, size_t> m_channelIndex;
    std::unordered_map<int64_t, size_t> m_channelDataIndex;
    std::unordered_map<int64_t, size_t> m_scanIndex;
    const ExpParameters* m_parameters = nullptr;
};

}  // namespace Store

#endif
