#ifndef STORE_EXPERIMENTBODYLAYOUTS_H
#define STORE_EXPERIMENTBODYLAYOUTS_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Store {

class ChunkFormatDescription;
class DSPFBodyDecoder;
class DSPFBodyEncoder;

// The experiment and its project (the four operations are those of SmallBodyLayouts.h).
struct ExperimentBody {
    Base::String experimentName;
    Base::String experimentVersion;
    Base::String description;
    Base::String experimentPath;
    Base::String projectName;
    Base::String projectVersion;
    Base::String projectPath;
};

class ExperimentBodyLayout {
public:
    using Body = ExperimentBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_Experiment;
    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);
};

// The experiment structure: general texts, element instances and the connections of their ports.
struct ExpStructBody {
    struct Instance {
        Base::String name;
        Base::String elementType;
        Base::String catalogName;
        // Deployment parameters as (name, value), in their order.
        std::vector<std::pair<Base::String, Base::String>> deploymentParameters;
    };

    struct Target {
        Base::String instanceName;
        Base::String portName;
    };

    // One source port with its targets. A writer writes one entry per distinct source; older files
    // repeat an entry for each of its targets, and a reader keeps every entry as read.
    struct Source {
        Base::String instanceName;
        Base::String portName;
        std::vector<Target> targets;
    };

    // False when the general part was absent; its texts are then empty.
    bool hasGeneralPart = false;
    Base::String name;
    Base::String version;
    Base::String description;
    std::vector<Instance> instances;
    std::vector<Source> connections;
};

class ExpStructBodyLayout {
public:
    using Body = ExpStructBody;
    static constexpr ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_ExpStruct;
    static constexpr int32_t generalPartId = 0x47454E4C;  // GENL
    static constexpr int32_t instancesPartId = 0x494E5354;  // INST
    static constexpr int32_t connectionsPartId = 0x434E5853;  // CNXS

    static int64_t getLength(const Body& body);
    static void encode(DSPFBodyEncoder& encoder, const Body& body);
    // A present part of length 0 throws ResultStoreException.
    static bool decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel);
    static void describe(ChunkFormatDescription& description);

    static int64_t getGeneralPartLength(const Body& body);
    static int64_t getInstancesPartLength(const Body& body);
    static int64_t getConnectionsPartLength(const Body& body);

    // A connection's texts: the source "instance.port"; the target "instance.port" or
    // "instance.port,colour", whose port is written as "port[colour]". Each splits at its first ".".
    static Body::Source makeSource(const Base::String& sourceText);
    static Body::Target makeTarget(const Base::String& targetText);
};

}  // namespace Store

#endif
