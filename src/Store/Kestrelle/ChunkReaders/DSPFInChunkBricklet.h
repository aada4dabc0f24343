#ifndef STORE_KESTRELLE_DSPFINCHUNKBRICKLET_H
#define STORE_KESTRELLE_DSPFINCHUNKBRICKLET_H

#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Store/Kestrelle/Descriptor/SharedFileSpec.h"
#include "Store/Kestrelle/Descriptor/SharedText.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace Store {

// A Bricklet chunk read from a result file or a data file: the description of one block of
// measured data, and at detail level 2 the data themselves (Int32 items), which stay until freeData.
// The chunk remembers the file and the position it was read from, so that its data can be read later
// by reading the chunk again at level 2.
//
// Run and cycle count come from the data file's name ("<base>--<run>_<cycle>.<channel>_zelb"); a
// bricklet of a chain file takes them from its channel-data id and sequence number while the
// configuration switch "Debug.Store.ReplaceRunAndCycleCount" is on (the default).
class DSPFInChunkBricklet : public ChunkBricklet, public DSPFBaseChunkReader {
public:
    DSPFInChunkBricklet();
    // A bricklet that does not come from a file read: the source's description (and its Int32 data,
    // when it offers as many items as its data count), for the given file and position.
    DSPFInChunkBricklet(const ChunkBricklet& source, const Base::String& fileSpec, int64_t readPosition);
    ~DSPFInChunkBricklet() override;

    DSPFInChunkBricklet(const DSPFInChunkBricklet&) = delete;
    DSPFInChunkBricklet& operator=(const DSPFInChunkBricklet&) = delete;

    // Also sets the channel group name: the data file's channel part when it begins with the
    // channel name's part before its first '.', else that part.
    void setChannelName(Base::String name) override;
    Base::String getChannelName() const override { return getChannelNameText(); }
    // Ignored: a bricklet read from a file is never an interim one.
    void setInterimsBricklet(int) override { }
    bool isInterimsBricklet() const override { return false; }
    int64_t getChannelDataID() const override { return m_channelDataID; }
    int getBrickletSeqNumber() const override { return m_sequenceNumber; }
    int getRunCount() const override { return m_runCount; }
    int getCycleCount() const override { return m_cycleCount; }
    int64_t getStartIndex() const override { return m_startIndex; }
    int getMaxNumberOfData() const override { return m_maxNumberOfData; }
    int getNumberOfData() const override { return m_numberOfData; }
    ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override;
    int getSizeOfDataItem() const override { return m_itemSize; }
    int getNumberOfDomains() const override { return static_cast<int>(m_domains.size()); }
    std::map<int, int> getDomains() const override;
    // Data count x item size; -1 when the product leaves the Int32 range.
    int getDataSize() const override;

    using ChunkBricklet::getData;
    using ChunkBricklet::isPossible;
    bool isPossible(const int32_t& dummy) const override;
    // The data and the data count; null and 0 while no data are loaded.
    const int32_t* getData(const int32_t& dummy, int& count) const override;

    // setChannelName without a copy of the name, and with the text another holder holds.
    void setChannelNameText(const Base::String& name);
    void shareChannelName(const SharedText& name);
    const SharedText& getChannelNameShare() const { return m_channelName; }
    // Empty until the channel name is set.
    Base::String getChannelGroupName() const;
    // The same text, held by `group` (nothing until the channel name is set): without a text of its
    // own when the table holds it already.
    void assignChannelGroupName(SharedText& group) const;
    // The same text appended to `text`, with room for `more` characters after it.
    void appendChannelGroupName(Base::String& text, size_t more) const;
    // Without a copy: the channel name while the chunk lives, the file spec while the share is held.
    const Base::String& getChannelNameText() const;
    const SharedFileSpec& getSharedFileSpec() const { return m_fileSpec; }
    // The full name of the file the chunk was read from.
    Base::String getFileSpec() const { return m_fileSpec.getText(); }
    // The file's name without folder.
    Base::String getFileName() const;
    // Where the chunk's header starts in that file; -1 before a read.
    int64_t getReadPosition() const { return m_readPosition; }
    // The data array, its release and the min/max cache are guarded by a lock of the chunk, so that
    // a bricklet's data may be published by one thread while others ask for them. The array a
    // getData handed out stays valid until freeData; the descriptors' reference count decides that.
    bool hasData() const;
    void freeData();
    // Takes over the data that another bricklet (read into a buffer of its own) holds, unless this
    // chunk holds data already or the other's are not as many as this chunk's data count.
    bool adoptData(DSPFInChunkBricklet& source);

    // The channel-data id's low 16 bits as a character, the next 16 as a second one unless it is a
    // blank, "_" and the upper 32 bits as a signed number: "I_5".
    Base::String getDisplayString() const;
    // The same text appended to `text`, without a text of its own.
    void appendDisplayString(Base::String& text) const { appendDisplayString(text, m_channelDataID); }
    // The text of that channel-data id appended to `text`.
    static void appendDisplayString(Base::String& text, int64_t channelDataID);
    // The decimal digits of the value appended to `text`, as std::to_wstring writes them.
    static void appendNumber(Base::String& text, int64_t value);

    // The smallest and largest data item, found once after data were loaded and then kept (also
    // when the data are freed). Before that, INT_MIN and INT_MAX; the bool forms are false exactly
    // while the pair is (INT_MIN, INT_MAX).
    int getMinimumValue() const;
    int getMaximumValue() const;
    bool getMinimumValue(int& minimum) const;
    bool getMaximumValue(int& maximum) const;
    bool getValueRange(int& minimum, int& maximum) const;

    // Takes the file's name and the header's position before reading the header.
    bool readHeader(DSPFResultInFile& file, ChunkKinds::KindOfChunk& kind, int& length, int& timeStamp,
                    ChunkCreationCause::Kind& cause) override;
    // Detail level 2 reads the data too; the others step over them. Throws ResultStoreException for
    // an empty description part or a data length that disagrees with the data count.
    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

protected:
    void takeHeaderInformation(int64_t timeStamp, ChunkCreationCause::Kind cause) override
    {
        setHeaderInformation(timeStamp, cause);
    }

private:
    void takeDescription(BrickletBody& body);
    void setRunAndCycleCount();
    void updateRange() const;
    // Calls `take` with a view of the channel group's characters (a std::wstring_view or a
    // std::string_view), valid during the call.
    template <class Take> decltype(auto) visitChannelGroup(Take&& take) const;
    // The lock of the data, the min/max cache and their release: a plain standard lock, one of a
    // small set that all bricklet chunks share (picked by the chunk's address), since one of its
    // own would take a tenth of a chunk's memory. It is never taken twice by one thread, and no
    // other lock is taken while it is held: chunks that share one wait only for each other's
    // short steps.
    std::mutex& getDataMutex() const;

    // Shared by the bricklets read one after another from the same file, its folder by the files
    // of a folder.
    SharedFileSpec m_fileSpec;
    int64_t m_readPosition = -1;
    // Held once for all bricklets of the channel.
    SharedText m_channelName;
    int64_t m_channelDataID = -1;
    int64_t m_startIndex = -1;
    int m_sequenceNumber = -1;
    int m_maxNumberOfData = -1;
    int m_numberOfData = -1;
    // The item code as its kind; a text that names no kind (None, apart from the empty text) is
    // remembered as such, so that a later read of the body starts from an equal record.
    ChunkBrickletDataTypeCode::Kind m_itemKind = ChunkBrickletDataTypeCode::None;
    int m_itemSize = -1;
    int m_cycleCount = 0;
    int m_runCount = 0;
    bool m_hasData = false;
    bool m_itemCodeUnknown = false;
    // Whether setChannelName was called: the group name is found from the channel name and the file
    // spec when it is asked for, not held by each of the many bricklets.
    bool m_hasChannelGroup = false;
    mutable int m_minimum = INT_MIN;
    mutable int m_maximum = INT_MAX;
    // Sorted by start, as the body's domains are: a plain array takes a fifth of a map's memory,
    // and the one domain that most bricklets have is held in place.
    class Domains {
    public:
        using Domain = std::pair<int32_t, int32_t>;
        template <class Iterator> void assign(Iterator first, Iterator last)
        {
            const size_t count = static_cast<size_t>(std::distance(first, last));
            m_many.reset(count > 1 ? new Domain[count] : nullptr);
            std::copy(first, last, count > 1 ? m_many.get() : &m_one);
            m_count = static_cast<uint32_t>(count);
        }
        size_t size() const { return m_count; }
        const Domain* begin() const { return m_count > 1 ? m_many.get() : &m_one; }
        const Domain* end() const { return begin() + m_count; }

    private:
        Domain m_one;
        std::unique_ptr<Domain[]> m_many;
        uint32_t m_count = 0;
    };
    Domains m_domains;
    std::vector<int32_t> m_data;
};

}  // namespace Store

#endif
