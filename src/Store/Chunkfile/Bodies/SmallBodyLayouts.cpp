#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"

#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Output/ChunkFormatDescription.h"

namespace Store {

namespace {

using Field = ChunkFieldDescription;

const TemporarySignature smallPlaceholder;

}  // namespace

int64_t ChainBodyLayout::getLength(const Body& body)
{
    return DSPFBodyEncoder::getSignatureLength(smallPlaceholder) + 4 + DSPFBodyEncoder::getStringLength(body.fileName);
}

void ChainBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(smallPlaceholder);
    encoder.writeInt32(body.sequenceNumber);
    encoder.writeString(body.fileName);
}

bool ChainBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    return decoder.readSignature() && decoder.readInt32(body.sequenceNumber) && decoder.readString(body.fileName);
}

void ChainBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::Int32, L"SequenceNumber");
    description.addBodyField(Field::String, L"FileName");
}

int64_t FileSeqBodyLayout::getLength(const Body&)
{
    return DSPFBodyEncoder::getSignatureLength(smallPlaceholder) + 4;
}

void FileSeqBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(smallPlaceholder);
    encoder.writeInt32(body.sequenceNumber);
}

bool FileSeqBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    return decoder.readSignature() && decoder.readInt32(body.sequenceNumber);
}

void FileSeqBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::Int32, L"SequenceNumber");
}

int64_t IncidentBodyLayout::getLength(const Body&)
{
    return DSPFBodyEncoder::getSignatureLength(smallPlaceholder) + 4;
}

void IncidentBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(smallPlaceholder);
    encoder.writeInt32(ChunkIncidentCause::getID(body.cause));
}

bool IncidentBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    int32_t cause = 0;
    if (!decoder.readSignature() || !decoder.readInt32(cause)) {
        return false;
    }
    body.cause = ChunkIncidentCause::getKind(cause);
    return true;
}

void IncidentBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::Int32, L"Cause of Incident");
}

int64_t MarkerBodyLayout::getLength(const Body& body)
{
    return DSPFBodyEncoder::getStringLength(body.markerData);
}

void MarkerBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeString(body.markerData);
}

bool MarkerBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    return decoder.readString(body.markerData);
}

void MarkerBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::String, L"Marker Data");
}

int64_t BrickletReferenceBodyLayout::getLength(const Body& body)
{
    return DSPFBodyEncoder::getSignatureLength(smallPlaceholder) + DSPFBodyEncoder::getStringLength(body.fileName);
}

void BrickletReferenceBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(smallPlaceholder);
    encoder.writeString(body.fileName);
}

bool BrickletReferenceBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int)
{
    return decoder.readSignature() && decoder.readString(body.fileName);
}

void BrickletReferenceBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::String, L"FileName");
}

}  // namespace Store
