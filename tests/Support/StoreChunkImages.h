#ifndef TESTS_SUPPORT_STORECHUNKIMAGES_H
#define TESTS_SUPPORT_STORECHUNKIMAGES_H

// Chunks for tests of the result store, made the way the store meets them: a byte image built field
// by field (never by the product's writer), written to a file and read back with a reader class.

#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"

#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace StoreChunks {

using ResultImage::Fields;
using ResultImage::fourLetters;

// A part of a body: its identifier, its length and its fields.
inline Fields part(const char (&id)[5], const Fields& content)
{
    Fields fields;
    fields.addInt32(fourLetters(id)).addInt32(static_cast<int32_t>(content.getSize())).addBytes(content.getData());
    return fields;
}

// Reads the chunk at `offset` of the file with a new reader of the class.
template <class Reader>
std::unique_ptr<Reader> readChunkAt(const std::string& path, int64_t offset,
                                    Store::DSPFBaseChunkReader::enDetailLevel level = Store::DSPFBaseChunkReader::Body)
{
    Store::DSPFResultInFile file(Base::String(path, false));
    auto reader = std::make_unique<Reader>();
    if (!file.open() || !file.stepTo(offset) || !reader->readChunk(file, level)) {
        throw std::runtime_error("test chunk could not be read from " + path);
    }
    return reader;
}

// One chunk in a result file of its own, read back at the chain reader's level.
template <class Reader>
std::unique_ptr<Reader> readChunk(const char (&id)[5], const Fields& body, int32_t timeStamp = ResultImage::newYear2012)
{
    TemporaryFolder folder;
    const std::string path = folder.file("chunk_0001.zelb");
    ResultImage::ResultFile().addChunk(fourLetters(id), body, timeStamp).writeTo(path);
    return readChunkAt<Reader>(path, 12);
}

// A View body: type code, channel, name and caption, no processors or parameters.
inline Fields viewBody(uint64_t typeCode, int64_t channelId, const std::u16string& name, const std::u16string& caption)
{
    Fields body;
    body.addSignature().addInt64(static_cast<int64_t>(typeCode)).addInt64(channelId).addString(name).addString(caption);
    body.addInt32(0).addInt32(0).addInt32(0);
    return body;
}

// Eight letters as a view type code, the first in the most significant byte.
inline uint64_t viewCode(const char (&letters)[9])
{
    uint64_t code = 0;
    for (int i = 0; i < 8; ++i) {
        code = (code << 8) | static_cast<unsigned char>(letters[i]);
    }
    return code;
}

// One parameter entry of an EEParams body: name, unit, the plain-value tag and the encoded value.
inline Fields& addParameterEntry(Fields& fields, const std::u16string& name, const std::u16string& unit,
                                 const Fields& value)
{
    return fields.addString(name).addString(unit).addInt32(0).addBytes(value.getData());
}

inline Fields longValue(int32_t value)
{
    Fields fields;
    fields.addLongValue(value);
    return fields;
}

inline Fields doubleValue(double value)
{
    Fields fields;
    fields.addDoubleValue(value);
    return fields;
}

inline Fields stringValue(const std::u16string& value)
{
    Fields fields;
    fields.addStringValue(value);
    return fields;
}

// An EEParamMod body: one parameter's new unit and value, no axis positions.
inline Fields eeParamModBody(const std::u16string& instance, const std::u16string& name, const std::u16string& unit,
                             const Fields& value)
{
    Fields body;
    body.addSignature().addString(instance).addString(name).addString(unit).addInt32(0).addBytes(value.getData());
    body.addInt32(0);
    return body;
}

// A Bricklet body of Int32 items ("SI32", item size 4), without domains.
struct BrickletSpec {
    int64_t channelDataId = 0x0000000500200049;
    int32_t sequenceNumber = 12;
    int64_t startIndex = 0;
    int32_t maxCount = -1;  // -1: as many as there are items
    std::vector<int32_t> items = {5, -3, 7, 0};
};

inline Fields brickletBody(const BrickletSpec& spec)
{
    const int32_t count = static_cast<int32_t>(spec.items.size());
    Fields description;
    description.addInt64(spec.channelDataId).addInt32(spec.sequenceNumber).addInt64(spec.startIndex);
    description.addInt32(spec.maxCount < 0 ? count : spec.maxCount).addInt32(count).addString(u"SI32").addInt32(4);
    description.addInt32(0);
    Fields body;
    body.addSignature().addBytes(part("DESC", description).getData());
    body.addInt32(fourLetters("DATA")).addInt32(4 * count);
    for (int32_t item : spec.items) {
        body.addInt32(item);
    }
    return body;
}

// A CCS body of a dictionary and its characteristics; no scan values, no transfer functions.
struct CcsTableSet {
    int64_t triggerAxisId = 0;
    std::vector<std::vector<int32_t>> triplets;  // start, stop, step
};

struct CcsAxis {
    int64_t id = 0;
    int64_t masterAxisId = 0;
    std::u16string name;
    std::u16string scanFunction = u"linear";
    int32_t clocks = 0;
    std::vector<CcsTableSet> tableSets;
};

struct CcsChannel {
    int64_t id = 0;
    int64_t masterAxisId = 0;
    std::u16string name;
};

struct CcsChannelData {
    int64_t id = 0;
    int64_t masterChannelId = 0;
    std::u16string name;
    int32_t dimensions = 1;
};

struct CcsSpec {
    int64_t rootAxisId = 0;
    std::vector<CcsAxis> axes;
    std::vector<CcsChannel> channels;
    std::vector<CcsChannelData> channelData;
};

inline void addTableSets(Fields& fields, const std::vector<CcsTableSet>& tableSets)
{
    fields.addInt32(static_cast<int32_t>(tableSets.size()));
    for (const CcsTableSet& tableSet : tableSets) {
        fields.addInt64(tableSet.triggerAxisId).addInt32(static_cast<int32_t>(tableSet.triplets.size()));
        for (const std::vector<int32_t>& triplet : tableSet.triplets) {
            fields.addInt32(triplet.at(0)).addInt32(triplet.at(1)).addInt32(triplet.at(2));
        }
    }
}

inline Fields ccsBody(const CcsSpec& spec)
{
    Fields dictionary;
    dictionary.addInt64(spec.rootAxisId).addInt32(static_cast<int32_t>(spec.axes.size()));
    for (const CcsAxis& axis : spec.axes) {
        dictionary.addInt64(axis.id).addInt64(axis.masterAxisId).addString(axis.name).addString(axis.scanFunction);
    }
    dictionary.addInt32(static_cast<int32_t>(spec.channels.size()));
    for (const CcsChannel& channel : spec.channels) {
        dictionary.addInt64(channel.id).addInt64(channel.masterAxisId).addString(channel.name).addString(u"V");
    }
    dictionary.addInt32(static_cast<int32_t>(spec.channelData.size()));
    for (const CcsChannelData& data : spec.channelData) {
        dictionary.addInt64(data.id).addInt64(data.masterChannelId).addString(data.name);
    }
    Fields characteristics;
    characteristics.addInt32(static_cast<int32_t>(spec.axes.size()));
    for (const CcsAxis& axis : spec.axes) {
        characteristics.addInt64(axis.id).addInt32(axis.clocks).addInt32(1);
        addTableSets(characteristics, axis.tableSets);
    }
    characteristics.addInt32(static_cast<int32_t>(spec.channels.size()));
    for (const CcsChannel& channel : spec.channels) {
        characteristics.addInt64(channel.id).addInt32(1);
        addTableSets(characteristics, {});
    }
    characteristics.addInt32(static_cast<int32_t>(spec.channelData.size()));
    for (const CcsChannelData& data : spec.channelData) {
        characteristics.addInt64(data.id).addInt32(data.dimensions).addInt32(4);
    }
    Fields body;
    body.addSignature().addBytes(part("DICT", dictionary).getData()).addBytes(part("CHCS", characteristics).getData());
    return body;
}

// A marker body.
inline Fields markerBody(const std::u16string& text)
{
    Fields body;
    body.addString(text);
    return body;
}

}  // namespace StoreChunks

#endif
