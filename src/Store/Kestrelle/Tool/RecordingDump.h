#ifndef STORE_KESTRELLE_TOOLS_RECORDINGDUMP_H
#define STORE_KESTRELLE_TOOLS_RECORDINGDUMP_H

#include "JsonWriter.h"

#include "Base/Core/String.h"

#include <vector>

namespace Store {
class BrickletDescriptor;
class ExpResult;
}  // namespace Store

namespace LoadDump {

// What the files of a chain hold now: its result files in chain order, the data files that its
// references name in their order, and the first file's structure level.
struct ChainFiles {
    std::vector<Base::String> files;
    std::vector<Base::String> dataFiles;
    Base::String structureLevel;
};

ChainFiles walkChain(const Base::String& folder, const Base::String& firstFile);

// One result set as a JSON object, its bricklets in binding order. Each bricklet's data are read
// (and let go again) for their sum, minimum and maximum.
void writeResultSet(JsonWriter& json, const Store::ExpResult& result);

void writeBricklet(JsonWriter& json, Store::BrickletDescriptor& bricklet);

}  // namespace LoadDump

#endif
