/*
 * Supplies two concrete chunk types whose contents are fixed at construction or set by plain
 * setters, so a test knows what a writer should read back through the virtual getters. Both
 * constructors stamp the header and raise one shared counter, which both destructors lower. A test
 * can therefore compare the counter before and after a run. The bricklet derives its count, size
 * and domain answers from a single item vector, which keeps them consistent with each other.
 */
#ifndef TESTS_SUPPORT_WRITERTESTCHUNKS_H
#define TESTS_SUPPORT_WRITERTESTCHUNKS_H

#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

// Chunks as a producer of the writing side hands them in: settable time stamp and cause, and a
// count of the instances alive, so that tests see every chunk deleted.
namespace WriterTest {

inline std::atomic<int>& liveChunks()
{
    // Atomic, so the count stays right when chunks are created on one thread and deleted on
    // another.
    static std::atomic<int> count{0};
    return count;
}

// A marker chunk whose text labels it.
class Marker : public Store::ChunkMarker {
public:
    explicit Marker(const Base::String& text, int64_t timeStamp = 1000,
                    Store::ChunkCreationCause::Kind cause = Store::ChunkCreationCause::cause_Mandatory)
        : Store::ChunkMarker(cause), m_text(text)
    {
        // The base constructor receives only the cause; the time stamp gets in through this call.
        setHeaderInformation(timeStamp, cause);
        ++liveChunks();
    }
    ~Marker() override { --liveChunks(); }

    Base::String getMarkerData() const override { return m_text; }

private:
    Base::String m_text;
};

// A bricklet of Int32 items.
class Bricklet : public Store::ChunkBricklet {
public:
    // Cause comes before time stamp here, the reverse of Marker's order.
    Bricklet(const Base::String& channel, std::vector<int32_t> items,
             Store::ChunkCreationCause::Kind cause = Store::ChunkCreationCause::cause_Mandatory,
             int64_t timeStamp = 1000)
        : Store::ChunkBricklet(cause), m_channel(channel), m_items(std::move(items))
    {
        setHeaderInformation(timeStamp, cause);
        ++liveChunks();
    }
    ~Bricklet() override { --liveChunks(); }

    // Returns the bricklet itself so that calls can be chained; without this call the identity is
    // 1, 1, 0, 1.
    Bricklet& setIdentity(int64_t channelDataId, int sequenceNumber, int runCount, int cycleCount)
    {
        m_channelDataId = channelDataId;
        m_sequenceNumber = sequenceNumber;
        m_runCount = runCount;
        m_cycleCount = cycleCount;
        return *this;
    }

    void setChannelName(Base::String name) override { m_channel = name; }
    Base::String getChannelName() const override { return m_channel; }
    void setInterimsBricklet(int isInterims) override { m_interim = isInterims != 0; }
    bool isInterimsBricklet() const override { return m_interim; }
    int64_t getChannelDataID() const override { return m_channelDataId; }
    int getBrickletSeqNumber() const override { return m_sequenceNumber; }
    int getRunCount() const override { return m_runCount; }
    int getCycleCount() const override { return m_cycleCount; }
    int64_t getStartIndex() const override { return 0; }
    int getMaxNumberOfData() const override { return static_cast<int>(m_items.size()); }
    int getNumberOfData() const override { return static_cast<int>(m_items.size()); }
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override
    {
        return Store::ChunkBrickletDataTypeCode::SI32;
    }
    int getSizeOfDataItem() const override { return 4; }
    int getNumberOfDomains() const override { return 1; }
    // One domain, numbered 0, spans all items: three items give {0: 3} and a data size of 12
    // bytes.
    std::map<int, int> getDomains() const override { return {{0, static_cast<int>(m_items.size())}}; }
    int getDataSize() const override { return 4 * static_cast<int>(m_items.size()); }
    bool isPossible(const int32_t&) const override { return true; }
    // The unnamed argument only selects the item type. The pointer refers to the bricklet's own
    // vector, so it must not outlive the bricklet; an empty one gives null and count 0.
    const int32_t* getData(const int32_t&, int& count) const override
    {
        count = static_cast<int>(m_items.size());
        return m_items.empty() ? nullptr : m_items.data();
    }

private:
    Base::String m_channel;
    std::vector<int32_t> m_items;
    bool m_interim = false;
    int64_t m_channelDataId = 1;
    int m_sequenceNumber = 1;
    int m_runCount = 0;
    int m_cycleCount = 1;
};

}  // namespace WriterTest

#endif
