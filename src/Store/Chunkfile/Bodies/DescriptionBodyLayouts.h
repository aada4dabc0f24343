#ifndef STORE_DESCRIPTIONBODYLAYOUTS_H
#define STORE_DESCRIPTIONBODYLAYOUTS_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Store {

class ChunkFormatDescription;
class DSPFBodyDecoder;
class DSPFBodyEncoder;

// Who wrote the file, and when (the four operations are those of SmallBodyLayouts.h). No signature.
struct MetaBody {
    Base::String fileCreatorName;
    Base::String fileCreatorVersion;
    // Stored as its low 32 bits; read back sign-extended.
    int64_t timeStamp = 0;
    Base::String fileUserName;
    Base::String fileAccountName;
    // The stored key length; a reader takes one key word for each full 4 bytes of it.
    int32_t keyLength = 0;
    std::vector<int32_t> keyWords;
};

class MetaBodyLayout {
public:
    using Body = MetaBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_Meta;
    // The key words follow the key length; a writer keeps the length at 4 per key word.
    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

// A processor and its parameters.
struct ProcessorBody {
    Base::String processorTypeName;
    Base::String processorName;
    Base::String caption;
    // Written in ascending order of the names, each with an empty type name; a later parameter of
    // the same name replaces an earlier one.
    std::map<Base::String, Base::String> parameters;
};

class ProcessorBodyLayout {
public:
    using Body = ProcessorBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_Processor;
    static int64_t getLength(const Body& body);
    // The parameter list length sums the names and values only.
    static int64_t getParameterListLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

// A view on a channel: its type code, processors and parameters.
struct ViewBody {
    // Eight letters, the first in the most significant byte.
    int64_t viewType = 0;
    int64_t channelID = 0;
    Base::String viewName;
    Base::String caption;
    std::vector<Base::String> processors;
    std::map<Base::String, Base::String> parameters;
};

class ViewBodyLayout {
public:
    using Body = ViewBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_View;
    static int64_t getLength(const Body& body);
    // The parameter list length sums names, empty type names and values.
    static int64_t getParameterListLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

}  // namespace Store

#endif
