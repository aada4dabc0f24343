/*
 * Turns one loaded result set into JSON. writeResultSet first has walkChain read the files in the
 * folder again to list the chain and its data files, then writes what the loaded result reports
 * and passes its bricklets one by one to writeBricklet. That function writes the descriptor's
 * properties, reduces the data to sum, minimum and maximum, and leaves scans, parameters and
 * neighbours to the helpers. Missing parts mostly become null or an empty array, so that the
 * members stay the same from one bricklet to the next; only the link lists are left out when
 * empty.
 */
#include "RecordingDump.h"

#include "Base/Files/FileSpec.h"
#include "Base/Units/UnitType.h"
#include "Base/Values/RawValue.h"
#include "Base/Values/XYPair.h"
#include "Store/Chunkfile/Codes/ChunkBrickletDataTypeCode.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBrickletReference.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkChain.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/ResultFileNames.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"
#include "Store/Kestrelle/Parameters/ExpParameterSet.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <algorithm>
#include <set>

namespace LoadDump {

namespace {

// The name behind the last "::".
Base::String plainName(const Base::String& name)
{
    // The search runs from the end, so "A::B::C" gives "C"; the 2 skips the colons themselves. A
    // name without "::" comes back whole.
    const size_t scope = name.rfind(L"::");
    return scope == Base::String::npos ? name : Base::String(name.substr(scope + 2));
}

void writeValue(JsonWriter& json, const Base::Value* value)
{
    if (value == nullptr) {
        json.null();
        return;
    }
    // The type code decides the JSON form: numbers and flags stay bare, vectors and pairs become
    // arrays, and a type without a case of its own falls to its text form.
    switch (value->getTypeCode()) {
    case Base::ValueInteger:
    case Base::ValueEnumeration: json.value(static_cast<int64_t>(value->toInt())); break;
    case Base::ValueRawValue: json.value(value->toRawValue().toInt64()); break;
    case Base::ValueDouble: json.value(value->toDouble()); break;
    case Base::ValueBoolean: json.value(value->toBoolean()); break;
    case Base::ValueDoubleVector:
    case Base::ValueDoubleArray:
        json.beginArray();
        for (const double number : value->toDoubleVector()) {
            json.value(number);
        }
        json.endArray();
        break;
    case Base::ValueXYPair:
        // A pair is written as an array of two, X before Y.
        json.beginArray();
        json.value(value->toXYPair().getX());
        json.value(value->toXYPair().getY());
        json.endArray();
        break;
    default: json.value(value->toString());
    }
}

int64_t sequenceOf(const Store::BrickletDescriptor* bricklet)
{
    // -1 marks a descriptor without a bricklet chunk. In writeRelative it differs from null, which
    // means that there is no such neighbour at all.
    return bricklet->getChunkBricklet() != nullptr ? bricklet->getChunkBricklet()->getBrickletSeqNumber() : -1;
}

void writeRelative(JsonWriter& json, const char* name, const Store::BrickletDescriptor* bricklet)
{
    json.key(name);
    if (bricklet == nullptr) {
        json.null();
    } else {
        json.value(sequenceOf(bricklet));
    }
}

void writeScans(JsonWriter& json, const Store::BrickletDescriptor& bricklet)
{
    json.key("scans");
    json.beginArray();
    const Store::DSPFInChunkCCS* ccs = bricklet.getChunkCCS();
    if (ccs != nullptr) {
        for (const Store::ChunkCCS::AxisDescription& axis : bricklet.getAxisDescriptions()) {
            Store::ChunkCCS::ScanDescription scan;
            // An axis without a scan description is left out rather than written as null, so the
            // array can be shorter than the list of axes. Readers should go by the "axis" member,
            // not by position.
            if (!ccs->getScanDescription(axis.m_axisID, scan)) {
                continue;
            }
            json.beginObject();
            json.member("axis", plainName(axis.m_name));
            json.member("unit", scan.m_unit);
            json.member("count", static_cast<int64_t>(scan.m_values.m_count));
            json.member("raw_start", static_cast<int64_t>(scan.m_values.m_rawStart));
            json.member("raw_step", static_cast<int64_t>(scan.m_values.m_rawStep));
            json.member("start", scan.m_values.m_start);
            json.member("step", scan.m_values.m_step);
            json.endObject();
        }
    }
    json.endArray();
}

void writeParameters(JsonWriter& json, const Store::ExpParameters* parameters)
{
    json.key("params");
    json.beginArray();
    if (parameters != nullptr) {
        const Base::UnitTypeConverter units;
        for (const auto& set : parameters->getParameterSets()) {
            for (const auto& entry : set.second->getParameterMap()) {
                const Store::ExpParameter& parameter = *entry.second;
                // Inactive parameters leave no trace in the output.
                if (!parameter.isActive()) {
                    continue;
                }
                json.beginObject();
                json.member("instance", set.first);
                json.member("name", parameter.getName());
                // A parameter without a value still gets an entry, with type "None" and, through
                // writeValue, a null value.
                json.member("type",
                            parameter.getValue() != nullptr ? parameter.getValue()->getType() : Base::String(L"None"));
                json.key("value");
                writeValue(json, parameter.getValue());
                json.member("unit", units.getUnitName(parameter.getUnitType()));
                json.member("unit_symbol", parameter.getUnit());
                json.endObject();
            }
        }
    }
    json.endArray();
}

}  // namespace

// Follows the chain from file to file, each naming its successor in a chain chunk. Whatever stops
// the walk, be it a file that does not open, a chunk that cannot be read or a missing successor,
// the names gathered so far are returned.
ChainFiles walkChain(const Base::String& folder, const Base::String& firstFile)
{
    ChainFiles chain;
    std::set<Base::String> visited;
    Base::String name = firstFile;
    // insert reports false for a name seen before, which ends a chain that leads back into itself:
    // A to B to A lists A and B once each.
    while (!name.empty() && visited.insert(name).second) {
        Store::DSPFResultInFile file(Base::FileSpec(folder, name).getFileName());
        // As the chain reader opens them: a FIFO in a file's place would hold the open for ever.
        if (file.openRegularFile() != Store::DSPFResultInFile::Opened) {
            break;
        }
        chain.files.push_back(name);
        // Taken from the first file opened, and from a later one only while the text is still
        // empty. The first eight characters of the magic word are cut off.
        if (chain.structureLevel.empty()) {
            chain.structureLevel = file.getMagicWord().substr(8);
        }
        // Cleared before the chunks are read, so the outer loop goes on only if a chain chunk in
        // this file sets a new name.
        name.clear();
        // The id only selects the reader; the reader's readChunk then gets the file.
        for (int id = 0; file.readInt32NoStep(id);) {
            const Store::ChunkKinds::KindOfChunk kind = Store::ChunkKinds::getKind(id);
            if (kind == Store::ChunkKinds::chnk_Chain) {
                Store::DSPFInChunkChain next;
                // The successor's name comes from the file's content and is joined to the folder
                // in the next round. One that isPlainFileName rejects ends the chain instead.
                if (next.readChunk(file, Store::DSPFBaseChunkReader::Body) &&
                    Store::ResultFileNames::isPlainFileName(next.getFileName())) {
                    name = next.getFileName();
                }
                // Leaves the file whether or not a name was accepted; chunks behind the chain
                // chunk are not looked at.
                break;
            }
            if (kind == Store::ChunkKinds::chnk_EOED) {
                break;
            }
            bool read = false;
            if (kind == Store::ChunkKinds::chnk_BrickletReference) {
                Store::DSPFInChunkBrickletReference reference;
                read = reference.readChunk(file, Store::DSPFBaseChunkReader::Body);
                if (read) {
                    // Data files are listed but not opened here, one entry per reference, so a
                    // file referenced twice appears twice.
                    chain.dataFiles.push_back(reference.getBaseName());
                }
            } else {
                Store::DSPFBaseChunkReader chunk;
                // Other kinds add nothing to the result, so their header is enough.
                read = chunk.readChunk(file, Store::DSPFBaseChunkReader::HeaderOnly);
            }
            // Without this exit, a failed read would be followed by an attempt to take the next id
            // from the same file.
            if (!read) {
                break;
            }
        }
    }
    return chain;
}

void writeResultSet(JsonWriter& json, const Store::ExpResult& result)
{
    // Done before anything is written, since both file lists and the structure level come from
    // this walk.
    const ChainFiles chain = walkChain(result.getFilePath(), result.getFileName());
    json.beginObject();
    json.member("first_file", result.getFileName());
    json.key("files");
    json.beginArray();
    for (const Base::String& file : chain.files) {
        json.value(file);
    }
    json.endArray();
    json.key("data_files");
    json.beginArray();
    for (const Base::String& file : chain.dataFiles) {
        json.value(file);
    }
    json.endArray();
    json.member("read_status", static_cast<int64_t>(result.getReadStatus()));
    json.member("read_status_text", result.getReadStatusString());
    json.member("status", result.getStatus());
    json.key("status_messages");
    json.beginArray();
    for (const Base::String& message : result.getStatusMessages()) {
        json.value(message);
    }
    json.endArray();
    json.member("structure_level", chain.structureLevel);
    json.key("creator_version");
    if (result.getChunkMeta() != nullptr) {
        json.value(result.getChunkMeta()->getFileCreatorVersion());
    } else {
        json.null();
    }
    json.member("experiment_name", result.getExperimentName());
    json.key("bricklets");
    json.beginArray();
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    // The context set by the first call carries the search through the next ones and must go to
    // findCloseBricklet at the end, which is also called when no bricklet was found.
    for (bool found = result.findFirstBricklet(&context, nullptr, &bricklet); found;
         found = result.findNextBricklet(context, &bricklet)) {
        writeBricklet(json, *bricklet);
    }
    result.findCloseBricklet(&context);
    json.endArray();
    json.endObject();
}

void writeBricklet(JsonWriter& json, Store::BrickletDescriptor& bricklet)
{
    const Store::DSPFInChunkBricklet* chunk = bricklet.getChunkBricklet();
    json.beginObject();
    json.member("file", bricklet.getFileName());
    json.member("seq", sequenceOf(&bricklet));
    json.member("channel_data_id", chunk->getChannelDataID());
    // The descriptor tells the opposite, so an embedded bricklet gives false.
    json.member("in_data_file", !bricklet.isEmbedded());
    json.member("time", chunk->getHeaderInformation().getTimeStamp());
    json.member("channel", bricklet.getChannelName());
    json.member("channel_group", bricklet.getChannelGroupName());
    json.member("run", static_cast<int64_t>(bricklet.getRunCycle()));
    json.member("cycle", static_cast<int64_t>(bricklet.getScanCycle()));
    json.member("display", bricklet.getDisplayString());
    json.member("dimension", static_cast<int64_t>(bricklet.getDimensionCount()));
    json.member("type", static_cast<int64_t>(bricklet.getBrickletType()));
    json.member("type_name", Store::BrickletDescriptor::brickletTypeToString(bricklet.getBrickletType()));
    const Store::BrickletDescriptor::enScanMode scanMode = bricklet.getScanMode();
    json.member("scan_mode", static_cast<int64_t>(scanMode));
    json.member("scan_mode_name", Store::BrickletDescriptor::scanModeToString(scanMode));
    json.key("axes");
    json.beginArray();
    // Each axis becomes a pair in an array, its short name and then its number, which keeps the
    // order in which the descriptor gives the axes.
    for (const auto& axis : bricklet.getAxisDimensions()) {
        json.beginArray();
        json.value(plainName(axis.first));
        json.value(static_cast<int64_t>(axis.second));
        json.endArray();
    }
    json.endArray();
    writeScans(json, bricklet);
    json.member("item_code", Store::ChunkBrickletDataTypeCode::getName(chunk->getDataTypeCode()));
    json.member("data_count", static_cast<int64_t>(bricklet.getDataItemCount()));

    int count = 0;
    // count is filled by this call, and the three figures below cover exactly that many items;
    // "data_count" above is the descriptor's own figure.
    const int32_t* data = bricklet.loadData(count, true, nullptr);
    if (data != nullptr) {
        // 64 bits wide, because the sum of 32-bit items soon leaves their range: two items of
        // 2000000000 already give 4000000000.
        int64_t sum = 0;
        for (int i = 0; i < count; ++i) {
            sum += data[i];
        }
        json.member("sum", sum);
        // For no items min_element returns the end pointer, which must not be read, so an empty
        // block gives 0.
        json.member("min", static_cast<int64_t>(count > 0 ? *std::min_element(data, data + count) : 0));
        json.member("max", static_cast<int64_t>(count > 0 ? *std::max_element(data, data + count) : 0));
    } else {
        // Null sets data that could not be had apart from an empty block, whose figures are 0.
        json.key("sum");
        json.null();
        json.key("min");
        json.null();
        json.key("max");
        json.null();
    }
    // data must not be used after this point, so the figures are complete by now. The call is made
    // even when loadData returned null.
    bricklet.freeData(nullptr);

    json.member("start_index", chunk->getStartIndex());
    json.member("max_data_count", static_cast<int64_t>(bricklet.getMaxDataItemCount()));
    json.key("domains");
    json.beginArray();
    for (const auto& domain : chunk->getDomains()) {
        json.beginArray();
        json.value(static_cast<int64_t>(domain.first));
        json.value(static_cast<int64_t>(domain.second));
        json.endArray();
    }
    json.endArray();
    const Store::ChunkCCS::ChannelDescription* channel = bricklet.getChannelDescription();
    // Once a key is written, exactly one value has to follow, so both branches write one.
    json.key("channel_unit");
    if (channel != nullptr) {
        json.value(channel->m_unitName);
    } else {
        json.null();
    }
    json.key("transfer");
    if (channel != nullptr) {
        json.beginObject();
        json.member("name", channel->m_transferFunctionName);
        json.key("params");
        json.beginObject();
        for (const auto& parameter : channel->m_transferFunctionParameters) {
            // The parameter names become member names. The converted text lives until the end of
            // this statement, long enough for member to write it.
            json.member(parameter.first.getString(false).c_str(), parameter.second);
        }
        json.endObject();
        json.endObject();
    } else {
        json.null();
    }
    writeParameters(json, bricklet.getExpElParameters());
    json.member("creation_comment", bricklet.getCreationComment());
    json.member("sample_name", bricklet.getSampleName());
    json.key("image_comments");
    json.beginArray();
    for (const Base::String& comment : bricklet.getImageComments(-1)) {
        json.value(comment);
    }
    json.endArray();
    json.member("rating", static_cast<int64_t>(bricklet.getRating(-1)));
    json.key("sts");
    Store::SpsPosition position;
    // position is read only when the call reports success. The array holds x, y, physicalX and
    // physicalY in that order.
    if (bricklet.getSpsPosition(&position)) {
        json.beginArray();
        json.value(static_cast<int64_t>(position.x));
        json.value(static_cast<int64_t>(position.y));
        json.value(position.physicalX);
        json.value(position.physicalY);
        json.endArray();
    } else {
        json.null();
    }
    // Only where the store linked bricklets, as recordings of older creators have no links.
    auto writeLinks = [&json](const char* key, std::vector<const Store::BrickletDescriptor*> links) {
        if (links.empty()) {
            return;
        }
        std::vector<Base::String> names;
        for (const Store::BrickletDescriptor* link : links) {
            names.push_back(link->getDisplayString());
        }
        // Sorting by display text makes the output independent of the order in which the links are
        // held. Equal texts are all kept.
        std::sort(names.begin(), names.end());
        json.key(key);
        json.beginArray();
        for (const Base::String& name : names) {
            json.value(name);
        }
        json.endArray();
    };
    writeLinks("referenced", bricklet.getReferencedBricklets());
    writeLinks("dependants", bricklet.getDependantBricklets());
    // Neighbours appear by sequence number, while the links above appear by display text.
    writeRelative(json, "predecessor", bricklet.getPredecessor());
    writeRelative(json, "successor", bricklet.getSuccessor());
    json.member("esp_region_index", static_cast<int64_t>(bricklet.getESpRegionIndex()));
    json.endObject();
}

}  // namespace LoadDump
