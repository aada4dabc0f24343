// Hostile chunk bodies read with the body layouts: every count is checked against the bytes left
// before anything is allocated for it, so a huge or negative count fails the read at once, and a
// damaged image of any kind reads the same in both modes without crash, hang or large allocation.
#include "AllocationProbe.h"

#include "Store/Chunkfile/Model/ResultStoreException.h"

#include "Support/GoldenChunkImages.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using ResultImage::Fields;
using ResultImage::fourLetters;

std::string chunkOf(const char (&id)[5], const Fields& body)
{
    return Fields()
        .addInt32(fourLetters(id))
        .addInt32(static_cast<int32_t>(body.getSize()))
        .addInt32(ResultImage::newYear2012)
        .addInt32(0)
        .addBytes(body.getData())
        .getData();
}

Fields part(int32_t id, const Fields& content)
{
    return Fields().addInt32(id).addInt32(static_cast<int32_t>(content.getSize())).addBytes(content.getData());
}

// Where the chunk lies in its file, and where the stream's buffer was filled from before it is read
// (-1: not filled), so that the chunk's bytes lie in the buffer whole, in part or not at all.
struct Placement {
    int64_t offset = 12;
    int64_t bufferFrom = -1;
};

// Where a read left the file, from the chunk's start, and what its body record holds then, encoded
// again (read or not: the fields read before a failure keep their values).
struct ReadDetails {
    int64_t readTo = -1;
    std::string body;
};

template <typename Layout>
void noteDetails(Store::DSPFResultInFile& file, const Placement& placement, const typename Layout::Body& body,
                 ReadDetails* details)
{
    if (details == nullptr) {
        return;
    }
    // A stream that failed has no position (-1).
    const int64_t position = file.whereAmI();
    details->readTo = position < 0 ? position : position - placement.offset;
    try {
        details->body = BodyTest::toHex(BodyTest::encode<Layout>(body));
    } catch (const Store::ResultStoreException&) {
        details->body = "not encodable";
    }
}

// What reading the chunk gave: "read", "failed" or the reason of the exception.
template <typename Layout>
std::string readChunkAt(const Base::String& path, bool mapped, int level, const Placement& placement,
                        ReadDetails* details)
{
    Store::DSPFResultInFile file(path, mapped);
    if (!file.open()) {
        return "not opened";
    }
    if (placement.bufferFrom >= 0) {
        std::string byte;
        if (!file.stepTo(placement.bufferFrom) || !file.peekBytes(byte, 1)) {
            return "not placed";
        }
    }
    if (!file.stepTo(placement.offset)) {
        return "not placed";
    }
    BodyTest::LayoutReader<Layout> reader;
    try {
        const bool read = reader.readChunk(file, static_cast<Store::DSPFBaseChunkReader::enDetailLevel>(level));
        noteDetails<Layout>(file, placement, reader.m_body, details);
        return read ? "read" : "failed";
    } catch (const Store::ResultStoreException& exception) {
        noteDetails<Layout>(file, placement, reader.m_body, details);
        // The file's name is not part of the outcome.
        const std::string message = Base::String(exception.getMessage()).getString(false);
        const size_t reason = message.rfind("< - ");
        return reason == std::string::npos ? message : message.substr(reason + 4);
    }
}

struct CountCase {
    std::string name;
    std::string chunk;
    // Set when the read throws rather than fails.
    bool throws = false;
};

// The dictionary, characteristics and scan value parts of a CCS body, each built by the caller.
Fields ccs(const Fields& dictionary, const Fields& characteristics, const Fields& scanValues)
{
    Fields body;
    body.addSignature().addBytes(part(0x44494354, dictionary).getData());
    body.addBytes(part(0x43484353, characteristics).getData()).addBytes(part(0x5343414E, scanValues).getData());
    return body;
}

// One axis with id 2 and one channel with id 5 in the dictionary.
Fields plainDictionary()
{
    return Fields()
        .addInt64(1)
        .addInt32(1)
        .addInt64(2)
        .addInt64(1)
        .addString(u"X")
        .addString(u"")
        .addInt32(1)
        .addInt64(5)
        .addInt64(2)
        .addString(u"I")
        .addString(u"")
        .addInt32(0);
}

// The description part of a bricklet body: one SI32 channel of the given number of items, with the
// given number of domains following (none are written).
Fields brickletDescription(int32_t items, int32_t domains)
{
    return part(0x44455343,
                Fields()
                    .addInt64(1)
                    .addInt32(1)
                    .addInt64(0)
                    .addInt32(1)
                    .addInt32(items)
                    .addString(u"SI32")
                    .addInt32(4)
                    .addInt32(domains));
}

std::vector<CountCase> makeCountCases()
{
    std::vector<CountCase> cases;
    for (int32_t count : {0x7FFFFFFF, -1}) {
        const std::string which = count < 0 ? " -1" : " 0x7FFFFFFF";
        const Fields noCharacteristics = Fields().addInt32(0).addInt32(0).addInt32(0);
        const Fields noScans = Fields().addInt32(0);
        cases.push_back({"CCS axis count" + which,
                         chunkOf("CCSY", ccs(Fields().addInt64(1).addInt32(count), noCharacteristics, noScans))});
        cases.push_back(
            {"CCS channel count" + which,
             chunkOf("CCSY", ccs(Fields().addInt64(1).addInt32(0).addInt32(count), noCharacteristics, noScans))});
        cases.push_back(
            {"CCS table set count" + which,
             chunkOf("CCSY",
                     ccs(plainDictionary(), Fields().addInt32(1).addInt64(2).addInt32(1).addInt32(1).addInt32(count),
                         noScans))});
        cases.push_back(
            {"CCS triplet count" + which,
             chunkOf(
                 "CCSY",
                 ccs(plainDictionary(),
                     Fields().addInt32(1).addInt64(2).addInt32(1).addInt32(1).addInt32(1).addInt64(2).addInt32(count),
                     noScans))});
        cases.push_back({"CCS scan point count" + which,
                         chunkOf("CCSY",
                                 ccs(plainDictionary(), noCharacteristics,
                                     Fields().addInt32(1).addInt64(2).addString(u"m").addInt32(count).addInt64(0)))});
        cases.push_back(
            {"CCS scan channel entries" + which,
             chunkOf("CCSY",
                     ccs(plainDictionary(), noCharacteristics,
                         Fields().addInt32(1).addInt64(2).addString(u"m").addInt32(0).addInt32(1).addInt64(5).addInt32(
                             count)))});
        cases.push_back({"bricklet domain count" + which,
                         chunkOf("BKLT", Fields().addSignature().addBytes(brickletDescription(1, count).getData()))});
        cases.push_back({"ExpStruct instance count" + which,
                         chunkOf("EXPS",
                                 Fields().addSignature().addInt32(0).addBytes(
                                     part(0x494E5354, Fields().addInt32(count)).getData()))});
        cases.push_back(
            {"ExpStruct destination count" + which,
             chunkOf("EXPS",
                     Fields().addSignature().addInt32(0).addInt32(0).addBytes(
                         part(0x434E5853, Fields().addInt32(1).addString(u"A").addString(u"o").addInt32(count))
                             .getData()))});
        cases.push_back({"EEParams instance count" + which, chunkOf("EEPA", Fields().addSignature().addInt32(count))});
        cases.push_back(
            {"table set elements" + which,
             chunkOf(
                 "PMOD",
                 Fields().addSignature().addString(u"I").addString(u"p").addString(u"").addInt32(1).addInt32(count))});
        cases.push_back({"axis positions" + which,
                         chunkOf("PMOD",
                                 Fields()
                                     .addSignature()
                                     .addString(u"I")
                                     .addString(u"p")
                                     .addString(u"")
                                     .addInt32(0)
                                     .addLongValue(1)
                                     .addInt32(count))});
        cases.push_back(
            {"view processors" + which,
             chunkOf("VIEW",
                     Fields().addSignature().addInt64(0).addInt64(0).addString(u"").addString(u"").addInt32(count))});
        cases.push_back(
            {"processor parameters" + which,
             chunkOf(
                 "PROC",
                 Fields().addSignature().addString(u"").addString(u"").addString(u"").addInt32(0).addInt32(count))});
        cases.push_back({"string count" + which, chunkOf("CHAI", Fields().addSignature().addInt32(1).addInt32(count))});
    }
    // The key length is no count: a huge one fails, a negative one has no key words.
    cases.push_back({"meta key length 0x7FFFFFFF",
                     chunkOf("META",
                             Fields().addString(u"").addString(u"").addInt32(0).addString(u"").addString(u"").addInt32(
                                 0x7FFFFFFF))});
    // A data part that claims 0x7FFFFFFC bytes, far more than the body holds, behind a data count
    // whose 4 x count is exactly that length (the read fails), or is not (the read throws).
    const struct {
        const char* name;
        int32_t items;
        bool throws;
    } dataCounts[] = {
        {"bricklet data of 0x1FFFFFFF items", 0x1FFFFFFF, false},
        {"bricklet data count 0x7FFFFFFF", 0x7FFFFFFF, true},
    };
    for (const auto& data : dataCounts) {
        CountCase dataCase{data.name,
                           chunkOf("BKLT",
                                   Fields()
                                       .addSignature()
                                       .addBytes(brickletDescription(data.items, 0).getData())
                                       .addInt32(0x44415441)
                                       .addInt32(0x7FFFFFFC))};
        dataCase.throws = data.throws;
        cases.push_back(dataCase);
    }
    return cases;
}

using ChunkRead = std::string (*)(const Base::String& path, bool mapped, int level, const Placement& placement,
                                  ReadDetails* details);

// The layout that reads each kind; any other kind is read as an EOED chunk.
const std::map<Store::ChunkKinds::KindOfChunk, ChunkRead> layoutOfKind = {
    {Store::ChunkKinds::chnk_Meta, readChunkAt<Store::MetaBodyLayout>},
    {Store::ChunkKinds::chnk_Experiment, readChunkAt<Store::ExperimentBodyLayout>},
    {Store::ChunkKinds::chnk_ExpStruct, readChunkAt<Store::ExpStructBodyLayout>},
    {Store::ChunkKinds::chnk_ExpStructMod, readChunkAt<Store::ExpStructModBodyLayout>},
    {Store::ChunkKinds::chnk_EEParams, readChunkAt<Store::EEParamsBodyLayout>},
    {Store::ChunkKinds::chnk_EEParamMod, readChunkAt<Store::EEParamModBodyLayout>},
    {Store::ChunkKinds::chnk_CCS, readChunkAt<Store::CCSBodyLayout>},
    {Store::ChunkKinds::chnk_View, readChunkAt<Store::ViewBodyLayout>},
    {Store::ChunkKinds::chnk_Processor, readChunkAt<Store::ProcessorBodyLayout>},
    {Store::ChunkKinds::chnk_Bricklet, readChunkAt<Store::BrickletBodyLayout>},
    {Store::ChunkKinds::chnk_BrickletReference, readChunkAt<Store::BrickletReferenceBodyLayout>},
    {Store::ChunkKinds::chnk_Incident, readChunkAt<Store::IncidentBodyLayout>},
    {Store::ChunkKinds::chnk_Marker, readChunkAt<Store::MarkerBodyLayout>},
    {Store::ChunkKinds::chnk_Chain, readChunkAt<Store::ChainBodyLayout>},
    {Store::ChunkKinds::chnk_FileSeq, readChunkAt<Store::FileSeqBodyLayout>},
};

Store::ChunkKinds::KindOfChunk getKindOf(const std::string& chunk)
{
    const int32_t id =
        static_cast<int32_t>(static_cast<unsigned char>(chunk[0]) | (static_cast<unsigned char>(chunk[1]) << 8) |
                             (static_cast<unsigned char>(chunk[2]) << 16) |
                             (static_cast<uint32_t>(static_cast<unsigned char>(chunk[3])) << 24));
    return Store::ChunkKinds::getKind(id);
}

std::string readAnyKind(const BodyTest::FileOnDisk& file, const std::string& chunk, bool mapped, int level,
                        const Placement& placement = Placement(), ReadDetails* details = nullptr)
{
    const auto found = layoutOfKind.find(getKindOf(chunk));
    const ChunkRead read = found != layoutOfKind.end() ? found->second : readChunkAt<Store::EOEDBodyLayout>;
    return read(file.getPath(), mapped, level, placement, details);
}

TEST(DamagedBodyTest, HostileCountsFailAtOnce)
{
    for (const CountCase& c : makeCountCases()) {
        const BodyTest::FileOnDisk file(BodyTest::inFile(c.chunk));
        for (bool mapped : {false, true}) {
            for (int level : {1, 2}) {
                SCOPED_TRACE(c.name + (mapped ? " (memory-mapped" : " (stream") + ", level " + std::to_string(level) +
                             ")");
                AllocationProbe probe;
                const std::string outcome = readAnyKind(file, c.chunk, mapped, level);
                EXPECT_EQ(outcome, c.throws ? "wrong chunk length in data part." : "failed");
                EXPECT_LE(probe.getLargest(), 65536u);
            }
        }
    }
}

// The hand-made image of every kind.
std::vector<std::string> getGoldenImages()
{
    return {Golden::eoed(),
            Golden::expStructMod(),
            Golden::chain(),
            Golden::fileSeq(),
            Golden::incident(),
            Golden::marker(),
            Golden::brickletReference(),
            Golden::experiment(),
            Golden::meta(),
            Golden::processor(),
            Golden::view(),
            Golden::eeParams(),
            Golden::eeParamMod(),
            Golden::emptyBricklet(),
            Golden::bricklet(),
            Golden::ccs(),
            Golden::expStruct()};
}

// The image cut short (every fourth round), with a length field that still claims all of it, and
// with bytes changed at random; the id stays, so that the layout of the image's kind reads it.
std::string damage(const std::string& image, int round, std::mt19937& random)
{
    std::string damaged = image;
    if (round % 4 == 0) {
        damaged.resize(16 + random() % (image.size() - 15));
    }
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips && damaged.size() > 4; ++f) {
        const size_t at = 4 + random() % (damaged.size() - 4);
        damaged[at] = static_cast<char>(random() % 3 == 0 ? 0xFF : random() % 256);
    }
    return damaged;
}

// Every image of the hand-made set, cut short and with bytes changed at random (a fixed seed), read
// in both modes at levels 1 and 2: the same outcome in both, and no allocation beyond a few times
// the image's size.
TEST(DamagedBodyTest, MutatedImagesReadAlikeInBothModes)
{
    std::mt19937 random(20120101);
    for (const std::string& image : getGoldenImages()) {
        for (int round = 0; round < 60; ++round) {
            const std::string damaged = damage(image, round, random);
            const BodyTest::FileOnDisk file(BodyTest::inFile(damaged));
            for (int level : {1, 2}) {
                SCOPED_TRACE(BodyTest::toHex(damaged) + ", level " + std::to_string(level));
                AllocationProbe probe;
                EXPECT_EQ(readAnyKind(file, damaged, false, level), readAnyKind(file, damaged, true, level));
                EXPECT_LE(probe.getLargest(), std::max<size_t>(65536, 16 * damaged.size()));
            }
        }
    }
}

// A body reads alike wherever its bytes lie: whole in the buffer of a small file, and at the end of
// a large one, where a read after a seek fetches a block of 512 bytes; the block is made to begin at
// the chunk or a little before it, so that it ends behind the body, inside it or inside the chunk's
// header, and the read goes on in the next block. Every image, whole and damaged: the same outcome,
// the same read position afterwards and the same fields read; mapped, the same outcome and fields.
TEST(DamagedBodyTest, ImagesReadAlikeWhereverTheBufferEnds)
{
    const int64_t filler = 70000;
    const int64_t offset = 12 + filler;
    std::mt19937 random(20121231);
    for (const std::string& image : getGoldenImages()) {
        for (int round = 0; round < 13; ++round) {
            const std::string chunk = round == 0 ? image : damage(image, round, random);
            const BodyTest::FileOnDisk small(BodyTest::inFile(chunk));
            const BodyTest::FileOnDisk large(BodyTest::inFile(std::string(static_cast<size_t>(filler), '\0') + chunk));
            for (int level : {1, 2}) {
                ReadDetails expected;
                const std::string outcome = readAnyKind(small, chunk, false, level, Placement(), &expected);
                for (int64_t before : {0, 8, 100, 300, 490, 496, 500, 511}) {
                    SCOPED_TRACE(BodyTest::toHex(chunk) + ", level " + std::to_string(level) + ", block from " +
                                 std::to_string(before) + " bytes before the chunk");
                    ReadDetails details;
                    EXPECT_EQ(readAnyKind(large, chunk, false, level, Placement{offset, offset - before}, &details),
                              outcome);
                    EXPECT_EQ(details.readTo, expected.readTo);
                    EXPECT_EQ(details.body, expected.body);
                }
                // Mapped, the same fields; the position may differ after a failed read, where a stream
                // has failed and a mapping has not.
                ReadDetails mapped;
                EXPECT_EQ(readAnyKind(large, chunk, true, level, Placement{offset, -1}, &mapped), outcome);
                EXPECT_EQ(mapped.body, expected.body);
            }
        }
    }
}

}  // namespace
