#ifndef STORE_CHUNKBRICKLET_H
#define STORE_CHUNKBRICKLET_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Codes/ChunkBrickletDataTypeCode.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <cstdint>
#include <map>

namespace Store {

// One block of measured data of a channel.
//
// The data can be handed out as an array of one of eight item types: isPossible of a type says
// whether it can, getData of that type gives the array and its item count. An implementation
// overrides the pair of each type it offers; the dummy argument only selects the type. Every other
// type answers false, null and a count of 0.
class ChunkBricklet : public BaseChunk {
public:
    ChunkBricklet(const ChunkBricklet& other);
    ChunkBricklet& operator=(const ChunkBricklet& other);
    ~ChunkBricklet() override;

    virtual void setChannelName(Base::String name) = 0;
    virtual Base::String getChannelName() const = 0;
    virtual void setInterimsBricklet(int isInterims) = 0;
    virtual bool isInterimsBricklet() const = 0;
    virtual int64_t getChannelDataID() const = 0;
    virtual int getBrickletSeqNumber() const = 0;
    virtual int getRunCount() const = 0;
    virtual int getCycleCount() const = 0;
    virtual int64_t getStartIndex() const = 0;
    virtual int getMaxNumberOfData() const = 0;
    // Number of data items.
    virtual int getNumberOfData() const = 0;
    virtual ChunkBrickletDataTypeCode::Kind getDataTypeCode() const = 0;
    // Bytes per data item.
    virtual int getSizeOfDataItem() const = 0;
    virtual int getNumberOfDomains() const = 0;
    // A domain's start to its length, so ordered by start.
    virtual std::map<int, int> getDomains() const = 0;
    // Number of data items times bytes per item.
    virtual int getDataSize() const = 0;

    virtual bool isPossible(const uint64_t& dummy) const;
    virtual bool isPossible(const int64_t& dummy) const;
    virtual bool isPossible(const uint32_t& dummy) const;
    virtual bool isPossible(const int32_t& dummy) const;
    virtual bool isPossible(const uint16_t& dummy) const;
    virtual bool isPossible(const int16_t& dummy) const;
    virtual bool isPossible(const unsigned char& dummy) const;
    virtual bool isPossible(const char& dummy) const;

    virtual const uint64_t* getData(const uint64_t& dummy, int& count) const;
    virtual const int64_t* getData(const int64_t& dummy, int& count) const;
    virtual const uint32_t* getData(const uint32_t& dummy, int& count) const;
    virtual const int32_t* getData(const int32_t& dummy, int& count) const;
    virtual const uint16_t* getData(const uint16_t& dummy, int& count) const;
    virtual const int16_t* getData(const int16_t& dummy, int& count) const;
    virtual const unsigned char* getData(const unsigned char& dummy, int& count) const;
    virtual const char* getData(const char& dummy, int& count) const;

protected:
    explicit ChunkBricklet(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
