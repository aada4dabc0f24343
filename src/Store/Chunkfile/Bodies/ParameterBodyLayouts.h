#ifndef STORE_PARAMETERBODYLAYOUTS_H
#define STORE_PARAMETERBODYLAYOUTS_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Base {
class Value;
}

namespace Store {

class ChunkFormatDescription;
class DSPFBodyDecoder;
class DSPFBodyEncoder;

// An experiment-element parameter value: an Int32 tag, then what the tag selects. The value type
// codes are those of Base::ValueType; codes 1 to 5 are plain Values (tag 0), 6 a move vector (tag 4),
// 7 a pair of them (tag 5), 9 a table set (tag 1) and 10 an x/y pair (tag 2). Raw values (8) and
// every other code cannot be stored.
class ParameterValueLayout {
public:
    enum Tag : int32_t {
        PlainValue = 0,
        TablesetTag = 1,
        XYPairTag = 2,
        UnhandledTag = 3,
        MoveVectorTag = 4,
        MoveVectorPairTag = 5
    };

    // -1 for a value type that cannot be stored.
    static int64_t getLength(int valueType, const Base::Value* value);
    // Throws ResultStoreException for a value that cannot be stored, before writing anything.
    static void encode(DSPFBodyEncoder& encoder, int valueType, const Base::Value* value);
    // Gives the value and its type code; tags 3 and unknown tags throw ResultStoreException. An x/y
    // pair is two Doubles in files of structure level "0101" and two Int32 in level "0100".
    static bool decode(DSPFBodyDecoder& decoder, std::unique_ptr<Base::Value>& value, int& valueType);
    // The time-base increment is stored as a Double; a reader takes it truncated toward zero and
    // refuses what is not a number or lies outside the 64-bit range; 2^63, the Double of the largest
    // raw increments, is the largest 64-bit number.
    static bool toRawIncrement(double increment, int64_t& raw);
};

// The parameters of all element instances at one moment.
struct EEParamsBody {
    struct Parameter {
        Base::String name;
        Base::String unit;
        int valueType = 0;
        std::unique_ptr<Base::Value> value;
    };

    struct Instance {
        Base::String name;
        std::vector<Parameter> parameters;
    };

    // Written in ascending order of the instance names; read in file order.
    std::vector<Instance> instances;
};

class EEParamsBodyLayout {
public:
    using Body = EEParamsBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_EEParams;
    // A parameter that cannot be stored counts 0 bytes; encode refuses it.
    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

// One changed parameter with the axis positions at which it changed.
struct EEParamModBody {
    Base::String instanceName;
    Base::String parameterName;
    Base::String unitName;
    int valueType = 0;
    std::unique_ptr<Base::Value> value;
    // Axis id to position; a later entry of an axis replaces an earlier one.
    std::map<int64_t, int64_t> axisPositions;
};

class EEParamModBodyLayout {
public:
    using Body = EEParamModBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_EEParamMod;
    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

}  // namespace Store

#endif
