#ifndef TESTS_SUPPORT_STORECHUNKIMAGES_H
#define TESTS_SUPPORT_STORECHUNKIMAGES_H

// Chunks for tests of the result store, made the way the store meets them: a byte image built field
// by field (never by the product's writer), written to a file and read back with a reader class.

#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"

#include "Store/Chunkfile/DSPFBaseChunkReader.h"
#include "Store/Chunkfile/DSPFResultInFile.h"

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

// A marker body.
inline Fields markerBody(const std::u16string& text)
{
    Fields body;
    body.addString(text);
    return body;
}

}  // namespace StoreChunks

#endif
