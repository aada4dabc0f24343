#ifndef STORE_SMALLBODYLAYOUTS_H
#define STORE_SMALLBODYLAYOUTS_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Codes/ChunkIncidentCause.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include <cstdint>

namespace Store {

class ChunkFormatDescription;
class DSPFBodyDecoder;
class DSPFBodyEncoder;

// Every body layout offers the same four operations, so that writers, readers, the format
// descriptions and the tests treat all kinds alike:
//   getLength(body)                    bytes that encode writes;
//   encode(encoder, body)              the body's bytes;
//   decode(decoder, body, detailLevel) fills the body; false when a field cannot be read;
//   describe(description)              adds the body's lines to the kind's format description.
// Detail level 0 reads what a header walk needs, 1 everything but bricklet data, 2 everything.

// The structure-modification and end bodies: no bytes at all.
struct EmptyBody { };

class ExpStructModBodyLayout {
public:
    using Body = EmptyBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_ExpStructMod;
    static int64_t getLength(const Body&) { return 0; }
    static void encode(DSPFBodyEncoder&, const Body&) { }
    static bool decode(DSPFBodyDecoder&, Body&, int) { return true; }
    static void describe(ChunkFormatDescription&) { }
};

class EOEDBodyLayout {
public:
    using Body = EmptyBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_EOED;
    static int64_t getLength(const Body&) { return 0; }
    static void encode(DSPFBodyEncoder&, const Body&) { }
    static bool decode(DSPFBodyDecoder&, Body&, int) { return true; }
    static void describe(ChunkFormatDescription&) { }
};

// Links a result file to the next file of its chain.
struct ChainBody {
    // The number of the next file.
    int32_t sequenceNumber = -1;
    // The next file's name, without folder.
    Base::String fileName;
};

class ChainBodyLayout {
public:
    using Body = ChainBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_Chain;
    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

// A file's place in its chain.
struct FileSeqBody {
    int32_t sequenceNumber = -1;
};

class FileSeqBodyLayout {
public:
    using Body = FileSeqBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_FileSeq;
    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

// An incident of the experiment or of data saving. A stored cause outside 1 to 8 reads as unknown.
struct IncidentBody {
    ChunkIncidentCause::Kind cause = ChunkIncidentCause::inct_Unknown;
};

class IncidentBodyLayout {
public:
    using Body = IncidentBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_Incident;
    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

// A marker text; the only body besides the Meta body without a signature.
struct MarkerBody {
    Base::String markerData;
};

class MarkerBodyLayout {
public:
    using Body = MarkerBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_Marker;
    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

// Stands for a bricklet written to a data file of its own.
struct BrickletReferenceBody {
    // The data file's name, without folder; it lies in the folder of the result file.
    Base::String fileName;
};

class BrickletReferenceBodyLayout {
public:
    using Body = BrickletReferenceBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_BrickletReference;
    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

}  // namespace Store

#endif
