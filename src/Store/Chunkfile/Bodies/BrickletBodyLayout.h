#ifndef STORE_BRICKLETBODYLAYOUT_H
#define STORE_BRICKLETBODYLAYOUT_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Bodies/BrickletDomains.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include <cstdint>
#include <vector>

namespace Store {

class ChunkFormatDescription;
class DSPFBodyDecoder;
class DSPFBodyEncoder;

// One block of measured data with its description (the four operations are those of
// SmallBodyLayouts.h). Every data item is stored as an Int32, whatever its item code; the code only
// tells how many of its bits count.
struct BrickletBody {
    // False when the description part is absent; the fields below keep their values then.
    bool hasDescription = false;
    int64_t channelDataID = -1;
    int32_t sequenceNumber = -1;
    int64_t startIndex = -1;
    int32_t maxNumberOfData = -1;
    int32_t numberOfData = -1;
    Base::String itemCode;
    int32_t itemSize = -1;
    // A domain's start to its length; a later domain of the same start replaces an earlier one.
    BrickletDomains domains;
    // False when the data part is absent.
    bool hasDataPart = false;
    // The data items; read at detail level 2 only.
    bool hasData = false;
    std::vector<int32_t> data;
};

class BrickletBodyLayout {
public:
    using Body = BrickletBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_Bricklet;
    static constexpr int32_t descriptionPartId = 0x44455343;  // DESC
    static constexpr int32_t dataPartId = 0x44415441;  // DATA
    static constexpr int32_t itemSize = 4;

    // The body of numberOfData items, whatever body.data holds.
    static int64_t getLength(const Body& body);
    static int64_t getDescriptionPartLength(const Body& body);
    static int64_t getDataPartLength(const Body& body) { return 4 * static_cast<int64_t>(body.numberOfData); }

    // Writes the data items of body.data, numberOfData of them.
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    // A writer that fetches its items block by block writes them after this: the signature, the
    // description part and the data part's identification and length.
    static void encodeUpToData(DSPFBodyEncoder& encoder, const Body& body);

    // Reads the data items at level 2 and steps over them otherwise. The data length must equal
    // both 4 x the data count and the data count x the item size. Throws ResultStoreException for an
    // empty description part and a wrong data length.
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);

    // Files of older writers: an empty item code of item size 4 means "SI32"; "UI16" and "SI16" of
    // item size 2 are stored as 4-byte items all the same.
    static void applyItemFixUps(Body& body);
};

}  // namespace Store

#endif
