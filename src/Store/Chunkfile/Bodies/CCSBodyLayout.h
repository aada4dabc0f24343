#ifndef STORE_CCSBODYLAYOUT_H
#define STORE_CCSBODYLAYOUT_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Store {

class ChunkFormatDescription;
class DSPFBodyDecoder;
class DSPFBodyEncoder;

// The coordinate and channel system of a measurement in four parts: the dictionary of axes,
// channels and channel data, their characteristics, the scan values of the scanned axes and the
// transfer function of each channel (the four operations are those of SmallBodyLayouts.h).
struct CCSBody {
    int64_t rootAxisID = 0;
    std::vector<ChunkCCS::AxisDescription> axes;
    std::vector<ChunkCCS::ChannelDescription> channels;
    std::vector<ChunkCCS::ChannelDataDescription> channelData;
    std::vector<ChunkCCS::ScanDescription> scans;
};

class CCSBodyLayout {
public:
    using Body = CCSBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_CCS;
    static constexpr int32_t dictionaryPartId = 0x44494354;  // DICT
    static constexpr int32_t characteristicsPartId = 0x43484353;  // CHCS
    static constexpr int32_t scanValuesPartId = 0x5343414E;  // SCAN
    static constexpr int32_t transferFunctionsPartId = 0x58464552;  // XFER

    static int64_t getLength(const Body& body);
    static int64_t getDictionaryPartLength(const Body& body);
    static int64_t getCharacteristicsPartLength(const Body& body);
    static int64_t getScanValuesPartLength(const Body& body);
    static int64_t getTransferFunctionsPartLength(const Body& body);

    // Throws Base::Exception "Unsupported transfer function structure" for a channel whose
    // parameters hold "PostFactor" without "Factor" or "PreFactor", and ResultStoreException for scan
    // values that leave the 32-bit range; either before anything is written.
    static void encode(DSPFBodyEncoder& encoder, const Body& body);

    // Reads the dictionary and characteristics at every level and the scan values from level 1 on.
    // A present dictionary, characteristics or scan values part of length 0 throws
    // ResultStoreException; a characteristics or transfer-function entry of an id the dictionary
    // lacks fails the read.
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);

    // An axis whose dictionary name ends in "::X" or "::Y": its points spread over the full range.
    static bool isImageAxis(const Body& body, int64_t axisID);
    // The number of entries a value list holds: a forward-and-back list holds 2 x (N / 2), a list of
    // a negative count none.
    static int32_t getStoredCount(const ChunkCCS::ValueList& values);
    // The raw and physical values of a list, generated as a writer writes them.
    static void generateValues(const ChunkCCS::ValueList& values, bool imageAxis, std::vector<int64_t>& raw,
                               std::vector<double>& physical);
    // The transfer-function parameters as written: in name order, "PostFactor" multiplied into
    // "Factor" (or else "PreFactor") and written at its own place under that name.
    static std::vector<std::pair<Base::String, double>>
    getWrittenParameters(const std::map<Base::String, double>& parameters);
};

}  // namespace Store

#endif
