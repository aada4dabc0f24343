#include "Store/Chunkfile/Bodies/DSPFChunkBrickletWriter.h"

#include "Base/Bus/Message.h"
#include "Base/Bus/MessageBoxManager.h"
#include "Base/Bus/Outbox.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/DSPFResultFile.h"
#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace Store {

namespace {

template <typename T> int32_t toItem(T value)
{
    if constexpr (std::is_same_v<T, char>) {
        // Plain characters count as signed 8-bit items on every host.
        return static_cast<signed char>(value);
    } else if constexpr (sizeof(T) > 4) {
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    } else {
        return static_cast<int32_t>(value);
    }
}

// Copies up to count items of type T into the slots, block by block as the chunk hands them out;
// delivered counts every item the chunk handed out. Asking stops once count items are in, so a
// chunk that hands out its whole array on every call is read once. A block the caller has asked
// for already (hasFirstBlock) is taken before the chunk is asked again.
//
// A chunk that keeps its items in one array hands out that array again at the next call: when it
// holds fewer items than its data count, the same block comes back, and it is all there is. Taken
// again, its items would stand in the file twice where the missing ones are to be zeros.
template <typename T>
int64_t copyItems(const ChunkBricklet& chunk, unsigned char* slots, int64_t count, int64_t& delivered,
                  bool hasFirstBlock = false, const T* firstBlock = nullptr, int firstBlockSize = -1)
{
    const T dummy{};
    int64_t written = 0;
    const T* previousBlock = nullptr;
    int previousBlockSize = -1;
    while (written < count) {
        int blockSize = -1;
        const T* block = nullptr;
        if (hasFirstBlock) {
            block = firstBlock;
            blockSize = firstBlockSize;
            hasFirstBlock = false;
        } else {
            block = chunk.getData(dummy, blockSize);
        }
        if (block == nullptr || blockSize <= 0 || (block == previousBlock && blockSize == previousBlockSize)) {
            break;
        }
        previousBlock = block;
        previousBlockSize = blockSize;
        delivered += blockSize;
        const int64_t taken = std::min<int64_t>(blockSize, count - written);
        unsigned char* out = slots + 4 * written;
        if constexpr (sizeof(T) == 4) {
            if (DSPFResultFile::m_endiOk) {
                std::memcpy(out, block, static_cast<size_t>(4 * taken));
                written += taken;
                continue;
            }
        }
        for (int64_t i = 0; i < taken; ++i) {
            DSPFBodyEncoder::storeInt32(out + 4 * i, toItem(block[i]));
        }
        written += taken;
    }
    return written;
}

template <typename T>
bool tryItems(const ChunkBricklet& chunk, unsigned char* slots, int64_t count, int64_t& delivered, int64_t& written)
{
    const T dummy{};
    if (!chunk.isPossible(dummy)) {
        return false;
    }
    written = copyItems<T>(chunk, slots, count, delivered);
    return true;
}

}  // namespace

DSPFChunkBrickletWriter::DSPFChunkBrickletWriter(ChunkBricklet* chunk, bool ownsChunk, DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file), m_bricklet(chunk)
{
    if (chunk == nullptr) {
        return;
    }
    m_body.hasDescription = true;
    m_body.hasDataPart = true;
    m_body.channelDataID = chunk->getChannelDataID();
    m_body.sequenceNumber = chunk->getBrickletSeqNumber();
    m_body.startIndex = chunk->getStartIndex();
    m_body.maxNumberOfData = chunk->getMaxNumberOfData();
    m_body.numberOfData = chunk->getNumberOfData();
    m_body.itemCode = ChunkBrickletDataTypeCode::getName(chunk->getDataTypeCode());
    m_body.itemSize = BrickletBodyLayout::itemSize;
    for (const auto& domain : chunk->getDomains()) {
        m_body.domains.insert(domain);
    }
}

DSPFChunkBrickletWriter::~DSPFChunkBrickletWriter() = default;

int DSPFChunkBrickletWriter::getBodyLength()
{
    if (m_body.numberOfData < 0) {
        throw ResultStoreException(L"Bricklet writer: Data count " + std::to_wstring(m_body.numberOfData) +
                                   L" cannot be stored");
    }
    return DSPFLayoutChunkWriter::getBodyLength();
}

void DSPFChunkBrickletWriter::encodeBody(DSPFBodyEncoder& encoder)
{
    BrickletBodyLayout::encodeUpToData(encoder, m_body);
    const int64_t count = std::max(m_body.numberOfData, 0);
    int64_t delivered = 0;
    int64_t written = 0;
    // The usual case: Int32 items, stored as they are, all in the first block the chunk hands out.
    // They then go to the file straight from the chunk, uncopied.
    bool askedForInt32 = false;
    const int32_t* firstBlock = nullptr;
    int firstBlockSize = -1;
    if (m_bricklet != nullptr && count > 0 && DSPFResultFile::m_endiOk && m_bricklet->isPossible(int32_t{})) {
        askedForInt32 = true;
        firstBlock = m_bricklet->getData(int32_t{}, firstBlockSize);
    }
    if (firstBlock != nullptr && firstBlockSize >= count) {
        setBodyTail(firstBlock, static_cast<size_t>(4 * count));
        delivered = firstBlockSize;
    } else {
        // The slots start as zeros: whatever the chunk does not deliver is written as 0.
        unsigned char* slots = encoder.appendInt32Slots(static_cast<size_t>(count));
        if (askedForInt32) {
            // The chunk has handed out its first block already: the copy starts with it.
            written = copyItems<int32_t>(*m_bricklet, slots, count, delivered, true, firstBlock, firstBlockSize);
        } else if (m_bricklet != nullptr) {
            const ChunkBricklet& chunk = *m_bricklet;
            // The item types in the order of preference; the first one the chunk offers is taken.
            static_cast<void>(tryItems<int32_t>(chunk, slots, count, delivered, written) ||
                              tryItems<uint32_t>(chunk, slots, count, delivered, written) ||
                              tryItems<char>(chunk, slots, count, delivered, written) ||
                              tryItems<unsigned char>(chunk, slots, count, delivered, written) ||
                              tryItems<int16_t>(chunk, slots, count, delivered, written) ||
                              tryItems<uint16_t>(chunk, slots, count, delivered, written) ||
                              tryItems<int64_t>(chunk, slots, count, delivered, written) ||
                              tryItems<uint64_t>(chunk, slots, count, delivered, written));
        }
    }
    if (delivered != count) {
        STORE_RESULT_ERRLOG(
            Base::Error, L"Bricklet writer: Data count inconsistency, should be " << count << L" but is " << delivered);
    }
}

bool DSPFChunkBrickletWriter::writeBody()
{
    if (m_bricklet == nullptr) {
        return true;
    }
    Base::Outbox* outbox = Base::MessageBoxManager::getInstance().getOutbox(m_bricklet->getOutboxName());
    if (outbox == nullptr) {
        return true;
    }
    Base::Message message(L"Store.Result.BrickletWritten");
    message.addProperty(L"ChannelName", new Base::VString(m_bricklet->getChannelName()));
    message.addProperty(L"ChannelDataID", new Base::VRawValue(Base::RawValue(m_bricklet->getChannelDataID())));
    message.addProperty(L"BrickletSeqNumber", new Base::Integer(m_bricklet->getBrickletSeqNumber()));
    message.addProperty(L"IsInterimsBricklet", new Base::Boolean(m_bricklet->isInterimsBricklet()));
    message.addProperty(L"RunCount", new Base::Integer(m_bricklet->getRunCount()));
    message.addProperty(L"CycleCount", new Base::Integer(m_bricklet->getCycleCount()));
    try {
        outbox->transmitMessage(message);
    } catch (const Base::Exception& exception) {
        // The bricklet is in the file; only its announcement failed.
        STORE_RESULT_ERRLOG(Base::Error,
                            L"Bricklet writer: announcing the written bricklet failed: " << exception.getMessage());
    }
    return true;
}

}  // namespace Store
