#ifndef STORE_KESTRELLE_DSPFINCHUNKCCS_H
#define STORE_KESTRELLE_DSPFINCHUNKCCS_H

#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <memory>

namespace Store {

class ExpParameters;

// A CCS chunk read from a result file: axes, channels, channel data and scan descriptions in file
// order. Look-ups by id give the first record of that id. The experiment parameters that go with
// the chunk are borrowed from the result set. The records are shared with chunks of the same body
// bytes read before on the thread (SharedBodyRead.h).
class DSPFInChunkCCS : public ChunkCCS, public DSPFBaseChunkReader {
public:
    DSPFInChunkCCS();
    ~DSPFInChunkCCS() override;

    int64_t getRootAxisID() const override;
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
    struct Records;

    // Never changed once read.
    std::shared_ptr<const Records> m_records;
    const ExpParameters* m_parameters = nullptr;
};

}  // namespace Store

#endif
