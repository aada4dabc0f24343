/*
 * Measures, writes, reads and describes the bodies of the meta, processor and view chunks. For
 * each kind, getLength must count exactly the bytes that encode writes, and decode and describe
 * must follow the same field order, so a change to one of the four needs the same change in the
 * others. Processor and view bodies both end in a parameter list and share the helpers for it, but
 * they compute the stored list length differently. Decoding stops at the first failed read and may
 * leave the body partly filled.
 */
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"

#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Output/ChunkFormatDescription.h"

namespace Store {

namespace {

using Field = ChunkFieldDescription;
using Parameters = std::map<Base::String, Base::String>;

// Written by encode and measured by getLength for processors and views alike, so that both work
// with the same signature.
const TemporarySignature descriptionPlaceholder;
// Stands in the type name field of each written parameter. The length sums measure this same
// constant, which keeps them in step with writeParameters.
const Base::String emptyTypeName;

int64_t descriptionLengthOf(const Base::String& text)
{
    return DSPFBodyEncoder::getStringLength(text);
}

// Writes the count and the entries but not the list length in front of them. The caller must write
// that length immediately before, because readParameters expects it first.
void writeParameters(DSPFBodyEncoder& encoder, const Parameters& parameters)
{
    encoder.writeInt32(static_cast<int32_t>(parameters.size()));
    for (const auto& parameter : parameters) {
        encoder.writeString(parameter.first);
        encoder.writeString(emptyTypeName);
        encoder.writeString(parameter.second);
    }
}

// The list length is not needed to read the list; the type names are dropped.
bool readParameters(DSPFBodyDecoder& decoder, Parameters& parameters)
{
    int32_t listLength = 0;
    int32_t count = 0;
    // The 12 goes with the three strings of an entry, as the 4 in ViewBodyLayout::decode goes with
    // the single string of a processor.
    if (!decoder.readInt32(listLength) || !decoder.readCount(count, 12)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        Base::String name;
        Base::String typeName;
        Base::String value;
        // A failure here leaves the entries read so far in the map.
        if (!decoder.readString(name) || !decoder.readString(typeName) || !decoder.readString(value)) {
            return false;
        }
        parameters[name] = value;
    }
    return true;
}

void describeParameters(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Int32, L"Length of Parameters List");
    // The returned value ties the repeated entry block to this count field; the start and the end
    // of the block must both be given it.
    const int count = description.addBodyField(Field::Int32, L"Parameters Count");
    description.addBodyField(Field::StartBlock, L"List of Parameters");
    description.addRepeatedBodyField(Field::StartBlock, L"Parameter Entry", count, true);
    description.addBodyField(Field::String, L"Parameter Name");
    description.addBodyField(Field::String, L"Parameter Type Name");
    description.addBodyField(Field::String, L"Parameter Value");
    description.addRepeatedBodyField(Field::EndBlock, L"Parameter Entry", count, true);
    description.addBodyField(Field::EndBlock, L"List of Parameters");
}

}  // namespace

// The first 4 is the time stamp and the second the key length field. With three key words the key
// takes 4 + 12 = 16 bytes.
int64_t MetaBodyLayout::getLength(const Body& body)
{
    return descriptionLengthOf(body.fileCreatorName) + descriptionLengthOf(body.fileCreatorVersion) + 4 +
        descriptionLengthOf(body.fileUserName) + descriptionLengthOf(body.fileAccountName) + 4 +
        4 * static_cast<int64_t>(body.keyWords.size());
}

void MetaBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeString(body.fileCreatorName);
    encoder.writeString(body.fileCreatorVersion);
    encoder.writeInt32(static_cast<int32_t>(body.timeStamp));
    encoder.writeString(body.fileUserName);
    encoder.writeString(body.fileAccountName);
    // The length comes from the key words themselves, so three words store 12. body.keyLength,
    // which decode fills, is not consulted here.
    encoder.writeInt32(static_cast<int32_t>(4 * body.keyWords.size()));
    for (int32_t word : body.keyWords) {
        encoder.writeInt32(word);
    }
}

bool MetaBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    int32_t timeStamp = 0;
    // The reads are chained with ||, so they run in the stored order and end at the first that
    // fails.
    if (!decoder.readString(body.fileCreatorName) || !decoder.readString(body.fileCreatorVersion) ||
        !decoder.readInt32(timeStamp) || !decoder.readString(body.fileUserName) ||
        !decoder.readString(body.fileAccountName) || !decoder.readInt32(body.keyLength)) {
        return false;
    }
    body.timeStamp = timeStamp;
    // A length of 10 gives two words, and the last two bytes are not read here. A zero or negative
    // length gives none.
    const int32_t words = body.keyLength > 0 ? body.keyLength / 4 : 0;
    // Checked before the resize, so that a large stored length cannot cause a large allocation
    // when the body does not hold that many bytes.
    if (!decoder.hasRemaining(4 * static_cast<int64_t>(words))) {
        return false;
    }
    body.keyWords.resize(static_cast<size_t>(words));
    return decoder.readInt32Items(body.keyWords.data(), words);
}

void MetaBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::String, L"FileCreatorName");
    description.addBodyField(Field::String, L"FileCreatorVersion");
    description.addBodyField(Field::Int32, L"TimeStamp");
    description.addBodyField(Field::String, L"FileUserName");
    description.addBodyField(Field::String, L"FileAccountName");
    description.addBodyField(Field::ByteArray, L"Public Key");
}

// For a parameter whose name takes 14 bytes and whose value takes 8, this adds 22. The type name,
// though written between them, is left out, unlike in ViewBodyLayout.
int64_t ProcessorBodyLayout::getParameterListLength(const Body& body)
{
    int64_t length = 0;
    for (const auto& parameter : body.parameters) {
        length += descriptionLengthOf(parameter.first) + descriptionLengthOf(parameter.second);
    }
    return length;
}

// The 8 covers the list length and the parameter count. The type names are added separately at the
// end, because getParameterListLength omits them while writeParameters still writes one for each
// parameter.
int64_t ProcessorBodyLayout::getLength(const Body& body)
{
    return DSPFBodyEncoder::getSignatureLength(descriptionPlaceholder) + descriptionLengthOf(body.processorTypeName) +
        descriptionLengthOf(body.processorName) + descriptionLengthOf(body.caption) + 8 + getParameterListLength(body) +
        descriptionLengthOf(emptyTypeName) * static_cast<int64_t>(body.parameters.size());
}

void ProcessorBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(descriptionPlaceholder);
    encoder.writeString(body.processorTypeName);
    encoder.writeString(body.processorName);
    encoder.writeString(body.caption);
    // This stored number is smaller than the bytes the entries take up, by one type name per
    // parameter. getLength must not use it alone as the size of the list.
    encoder.writeInt32(static_cast<int32_t>(getParameterListLength(body)));
    writeParameters(encoder, body.parameters);
}

// The unnamed detail level has no effect: the body is read in full at every level.
bool ProcessorBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    return decoder.readSignature() && decoder.readString(body.processorTypeName) &&
        decoder.readString(body.processorName) && decoder.readString(body.caption) &&
        readParameters(decoder, body.parameters);
}

void ProcessorBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::StartBlock, L"Processor Description");
    description.addBodyField(Field::String, L"Processor Type Name");
    description.addBodyField(Field::String, L"Processor Name");
    description.addBodyField(Field::String, L"Caption");
    description.addBodyField(Field::EndBlock, L"Processor Description");
    description.addBodyField(Field::StartBlock, L"Processor Parameters");
    describeParameters(description);
    description.addBodyField(Field::EndBlock, L"Processor Parameters");
}

// Here the type names are part of the sum, so the stored length equals the bytes of the entries
// after the count, and getLength adds nothing for them.
int64_t ViewBodyLayout::getParameterListLength(const Body& body)
{
    int64_t length = 0;
    for (const auto& parameter : body.parameters) {
        length += descriptionLengthOf(parameter.first) + descriptionLengthOf(emptyTypeName) +
            descriptionLengthOf(parameter.second);
    }
    return length;
}

int64_t ViewBodyLayout::getLength(const Body& body)
{
    // The two 8s are the view type and the channel ID, the 4 is the processor count.
    int64_t length = DSPFBodyEncoder::getSignatureLength(descriptionPlaceholder) + 8 + 8 +
        descriptionLengthOf(body.viewName) + descriptionLengthOf(body.caption) + 4;
    for (const Base::String& processor : body.processors) {
        length += descriptionLengthOf(processor);
    }
    // These 8 bytes are the list length and the parameter count, which getParameterListLength
    // leaves out.
    return length + 8 + getParameterListLength(body);
}

void ViewBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(descriptionPlaceholder);
    encoder.writeInt64(body.viewType);
    encoder.writeInt64(body.channelID);
    encoder.writeString(body.viewName);
    encoder.writeString(body.caption);
    encoder.writeInt32(static_cast<int32_t>(body.processors.size()));
    for (const Base::String& processor : body.processors) {
        encoder.writeString(processor);
    }
    encoder.writeInt32(static_cast<int32_t>(getParameterListLength(body)));
    writeParameters(encoder, body.parameters);
}

bool ViewBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    int32_t processors = 0;
    if (!decoder.readSignature() || !decoder.readInt64(body.viewType) || !decoder.readInt64(body.channelID) ||
        !decoder.readString(body.viewName) || !decoder.readString(body.caption) || !decoder.readCount(processors, 4)) {
        return false;
    }
    // Processors are appended to those the body already holds, so a caller that wants only the
    // stored ones must pass a fresh body.
    body.processors.reserve(body.processors.size() + static_cast<size_t>(processors));
    for (int32_t i = 0; i < processors; ++i) {
        Base::String processor;
        if (!decoder.readString(processor)) {
            return false;
        }
        body.processors.push_back(processor);
    }
    return readParameters(decoder, body.parameters);
}

// The blocks only group fields and stand for no bytes that encode writes; the fields between them
// follow the order of encode.
void ViewBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::StartBlock, L"View Description");
    description.addBodyField(Field::Int64, L"View Type");
    description.addBodyField(Field::Int64, L"Channel ID");
    description.addBodyField(Field::String, L"View Name");
    description.addBodyField(Field::String, L"Caption");
    const int processorCount = description.addBodyField(Field::Int32, L"Processor Count");
    description.addBodyField(Field::StartBlock, L"List of Processors");
    description.addRepeatedBodyField(Field::StartBlock, L"Processor Entry", processorCount, true);
    description.addBodyField(Field::String, L"Processor Instance Name");
    description.addRepeatedBodyField(Field::EndBlock, L"Processor Entry", processorCount, true);
    description.addBodyField(Field::EndBlock, L"List of Processors");
    description.addBodyField(Field::EndBlock, L"View Description");
    description.addBodyField(Field::StartBlock, L"View Parameters");
    describeParameters(description);
    description.addBodyField(Field::EndBlock, L"View Parameters");
}

}  // namespace Store
