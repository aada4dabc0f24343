/*
 * Writes, measures, reads and describes the stored form of a bricklet: a signature, a description
 * part and a data part of 4-byte items. encode writes the head through encodeUpToData and then the
 * items, while getLength has to arrive at the same number of bytes without writing. decode reads
 * the fields in the order in which encodeUpToData writes them, so a change to one field touches
 * the length, the writer, the reader and describe together.
 */
#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"

#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Output/ChunkFormatDescription.h"

#include <algorithm>

namespace Store {

namespace {

using Field = ChunkFieldDescription;

// Serves both getLength and encodeUpToData, so the signature that is measured is the one that is
// written.
const TemporarySignature placeholder;

// Puts the file name into the message, so that a failure can be traced to its file when many are
// read.
Base::String makeFailure(const DSPFBodyDecoder& decoder, const wchar_t* reason)
{
    return L"Failed to read Bricklet chunk in file >" + decoder.getFileName() + L"< - " + reason;
}

}  // namespace

// The 36 bytes are the fixed fields: two Int64 (channel data ID, start index) and five Int32
// (sequence number, maximum and actual data count, item size, domain count). Each domain adds two
// Int32, so two domains give 52 bytes plus the item code.
int64_t BrickletBodyLayout::getDescriptionPartLength(const Body& body)
{
    return 36 + DSPFBodyEncoder::getStringLength(body.itemCode) + 8 * static_cast<int64_t>(body.domains.size());
}

// Each 8 stands for the identifier and the length, two Int32, in front of a part; the part lengths
// themselves do not include them.
int64_t BrickletBodyLayout::getLength(const Body& body)
{
    return DSPFBodyEncoder::getSignatureLength(placeholder) + 8 + getDescriptionPartLength(body) + 8 +
        getDataPartLength(body);
}

void BrickletBodyLayout::encodeUpToData(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(placeholder);
    encoder.writeInt32(descriptionPartId);
    encoder.writeInt32(static_cast<int32_t>(getDescriptionPartLength(body)));
    encoder.writeInt64(body.channelDataID);
    encoder.writeInt32(body.sequenceNumber);
    encoder.writeInt64(body.startIndex);
    encoder.writeInt32(body.maxNumberOfData);
    encoder.writeInt32(body.numberOfData);
    encoder.writeString(body.itemCode);
    // The class constant, not body.itemSize: items go out as 4 bytes each, and decode compares
    // count times item size with the stored length.
    encoder.writeInt32(itemSize);
    encoder.writeInt32(static_cast<int32_t>(body.domains.size()));
    for (const auto& domain : body.domains) {
        encoder.writeInt32(domain.first);
        encoder.writeInt32(domain.second);
    }
    encoder.writeInt32(dataPartId);
    encoder.writeInt32(static_cast<int32_t>(getDataPartLength(body)));
}

void BrickletBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encodeUpToData(encoder, body);
    // A count of -1, the default of a body, writes no items.
    const size_t count = static_cast<size_t>(std::max(body.numberOfData, 0));
    unsigned char* slots = encoder.appendInt32Slots(count);
    for (size_t i = 0; i < count; ++i) {
        // numberOfData decides how many items go out: with a count of 5 and three items in
        // body.data the last two slots become 0, and surplus items are left out.
        DSPFBodyEncoder::storeInt32(slots + 4 * i, i < body.data.size() ? body.data[i] : 0);
    }
}

// Has to run before decode checks the data length. 100 items of "UI16" with item size 2 would give
// 200 bytes against the 400 stored; with the size raised to 4 both agree.
void BrickletBodyLayout::applyItemFixUps(Body& body)
{
    if (body.itemCode.empty() && body.itemSize == 4) {
        body.itemCode = L"SI32";
    } else if (body.itemSize == 2 && (body.itemCode == L"UI16" || body.itemCode == L"SI16")) {
        body.itemSize = 4;
    }
}

// Returns false when the bytes cannot be read as expected and throws for the two contradictions
// named in the header. A missing part is no failure: the result is true, and hasDescription or
// hasDataPart stays false.
bool BrickletBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel)
{
    bool present = false;
    if (!decoder.readSignature() || !decoder.readPartIdentifier(descriptionPartId, present)) {
        return false;
    }
    // Without a description there is no data count to check a data part against, so reading ends
    // here.
    if (!present) {
        return true;
    }
    int32_t partLength = 0;
    if (!decoder.readInt32(partLength)) {
        return false;
    }
    if (partLength == 0) {
        throw ResultStoreException(makeFailure(decoder, L"description part is empty."));
    }
    int32_t domains = 0;
    // The part length is tested for its sign but does not limit the reads. The 8 given to
    // readCount is the size of one domain, two Int32.
    if (partLength < 0 || !decoder.readInt64(body.channelDataID) || !decoder.readInt32(body.sequenceNumber) ||
        !decoder.readInt64(body.startIndex) || !decoder.readInt32(body.maxNumberOfData) ||
        !decoder.readInt32(body.numberOfData) || !decoder.readString(body.itemCode) ||
        !decoder.readInt32(body.itemSize) || !decoder.readCount(domains, 8)) {
        return false;
    }
    {
        // The inner block ends the filler's life before the body is used further: its destructor
        // puts the domains in order, on the early return as well.
        BrickletDomains::Filler filler(body.domains);
        for (int32_t i = 0; i < domains; ++i) {
            int32_t start = 0;
            int32_t length = 0;
            if (!decoder.readInt32(start) || !decoder.readInt32(length)) {
                return false;
            }
            filler.add(start, length);
        }
    }
    body.hasDescription = true;
    applyItemFixUps(body);

    if (!decoder.readPartIdentifier(dataPartId, present)) {
        return false;
    }
    if (!present) {
        return true;
    }
    int32_t storedLength = 0;
    // Peeked at, not consumed: the skipping branch below reads the length itself, and
    // readInt32Array is called with it still unread.
    if (!decoder.peekInt32(storedLength)) {
        return false;
    }
    body.hasDataPart = true;
    // Both views of the length must agree with what is stored, in 64 bits, so that no count can
    // wrap into a plausible length.
    const int64_t length = std::max(storedLength, 0);
    const int64_t count = body.numberOfData;
    // Ten items of size 4 need a length of 40; an item size of 2 would give 20 and throw. A
    // negative count fails too, as the length is at least 0, so the resize below gets a valid
    // size.
    if (count * body.itemSize != length || 4 * count != length) {
        throw ResultStoreException(makeFailure(decoder, L"wrong chunk length in data part."));
    }
    // Tested before the resize, so that a damaged length does not lead to a large allocation. The
    // 4 is the length field, still unread.
    if (!decoder.hasRemaining(4 + length)) {
        return false;
    }
    if (detailLevel < 2 || length == 0) {
        if (!decoder.readInt32(storedLength) || !decoder.skip(length)) {
            return false;
        }
        // Reached at level 2 for an empty data part: the data then counts as read, with no items.
        body.hasData = detailLevel >= 2;
        return true;
    }
    body.data.resize(static_cast<size_t>(count));
    if (!decoder.readInt32Array(body.data.data(), static_cast<int32_t>(count))) {
        body.data.clear();
        return false;
    }
    body.hasData = true;
    return true;
}

// The fields follow the order of encodeUpToData and encode. The results kept in dataCount and
// domainCount tie the repeated fields to the count field that governs them.
void BrickletBodyLayout::describe(ChunkFormatDescription& description)
{
    description.addBodyField(Field::Signature, L"Signature");
    description.addBodyField(Field::Int32, L"Identification of Part Description");
    description.addBodyField(Field::Int32, L"Length of Part Description");
    description.addBodyField(Field::StartBlock, L"Part (Description)");
    description.addBodyField(Field::Int64, L"ChannelData ID");
    description.addBodyField(Field::Int32, L"Sequential Number of the Bricklet");
    description.addBodyField(Field::Int64, L"Start Index");
    description.addBodyField(Field::Int32, L"Max. Number of Data in this Bricklet");
    const int dataCount = description.addBodyField(Field::Int32, L"Number of Data in this Bricklet");
    description.addBodyField(Field::String, L"Item Code");
    description.addBodyField(Field::Int32, L"Size of Data Item");
    description.addBodyField(Field::StartBlock, L"List of Domains of Data");
    const int domainCount = description.addBodyField(Field::Int32, L"Number of Domains");
    description.addRepeatedBodyField(Field::StartBlock, L"Domain", domainCount, true);
    description.addBodyField(Field::Int32, L"start");
    description.addBodyField(Field::Int32, L"length");
    description.addRepeatedBodyField(Field::EndBlock, L"Domain", domainCount, true);
    description.addBodyField(Field::EndBlock, L"List of Domains of Data");
    description.addBodyField(Field::EndBlock, L"Part (Description)");
    description.addBodyField(Field::Int32, L"Identification of Part Data");
    description.addBodyField(Field::Int32, L"Length of Part Data");
    description.addBodyField(Field::StartBlock, L"Part (Data)");
    description.addBodyField(Field::StartBlock, L"List of Data");
    description.addRepeatedBodyField(Field::Int32, L"data", dataCount, true);
    description.addBodyField(Field::EndBlock, L"List of Data");
    description.addBodyField(Field::EndBlock, L"Part (Data)");
}

}  // namespace Store
