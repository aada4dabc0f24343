// Hostile chunk bodies read with the body layouts: every count is checked against the bytes left
// before anything is allocated for it, so a huge or negative count fails the read at once, and a
// damaged image of any kind reads the same in both modes without crash, hang or large allocation.
#include "AllocationProbe.h"

#include "Store/Chunkfile/Model/ResultStoreException.h"

#include "Support/GoldenChunkImages.h"

#include <gtest/gtest.h>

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

// What reading the file's first chunk gave: "read", "failed" or the reason of the exception.
template <typename Layout> std::string readFirstChunk(const Base::String& path, bool mapped, int level)
{
    Store::DSPFResultInFile file(path, mapped);
    if (!file.open()) {
        return "not opened";
    }
    BodyTest::LayoutReader<Layout> reader;
    try {
        return reader.readChunk(file, static_cast<Store::DSPFBaseChunkReader::enDetailLevel>(level)) ? "read"
                                                                                                     : "failed";
    } catch (const Store::ResultStoreException& exception) {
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
                         chunkOf("BKLT",
                                 Fields().addSignature().addBytes(part(0x44455343,
                                                                       Fields()
                                                                           .addInt64(1)
                                                                           .addInt32(1)
                                                                           .addInt64(0)
                                                                           .addInt32(1)
                                                                           .addInt32(1)
                                                                           .addString(u"SI32")
                                                                           .addInt32(4)
                                                                           .addInt32(count))
                                                                      .getData()))});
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
    // A data count whose 4 x count is exactly the stored length, but far more than the body holds.
    cases.push_back({"bricklet data of 0x1FFFFFFF items",
                     chunkOf("BKLT",
                             Fields()
                                 .addSignature()
                                 .addBytes(part(0x44455343,
                                                Fields()
                                                    .addInt64(1)
                                                    .addInt32(1)
                                                    .addInt64(0)
                                                    .addInt32(1)
                                                    .addInt32(0x1FFFFFFF)
                                                    .addString(u"SI32")
                                                    .addInt32(4)
                                                    .addInt32(0))
                                               .getData())
                                 .addInt32(0x44415441)
                                 .addInt32(0x7FFFFFFC))});
    CountCase wrongLength{"bricklet data count 0x7FFFFFFF",
                          chunkOf("BKLT",
                                  Fields()
                                      .addSignature()
                                      .addBytes(part(0x44455343,
                                                     Fields()
                                                         .addInt64(1)
                                                         .addInt32(1)
                                                         .addInt64(0)
                                                         .addInt32(1)
                                                         .addInt32(0x7FFFFFFF)
                                                         .addString(u"SI32")
                                                         .addInt32(4)
                                                         .addInt32(0))
                                                    .getData())
                                      .addInt32(0x44415441)
                                      .addInt32(0x7FFFFFFC))};
    wrongLength.throws = true;
    cases.push_back(wrongLength);
    return cases;
}

std::string readAnyKind(const BodyTest::FileOnDisk& file, const std::string& chunk, bool mapped, int level)
{
    const Base::String path = file.getPath();
    const int32_t id =
        static_cast<int32_t>(static_cast<unsigned char>(chunk[0]) | (static_cast<unsigned char>(chunk[1]) << 8) |
                             (static_cast<unsigned char>(chunk[2]) << 16) |
                             (static_cast<uint32_t>(static_cast<unsigned char>(chunk[3])) << 24));
    switch (Store::ChunkKinds::getKind(id)) {
    case Store::ChunkKinds::chnk_Meta: return readFirstChunk<Store::MetaBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_Experiment: return readFirstChunk<Store::ExperimentBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_ExpStruct: return readFirstChunk<Store::ExpStructBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_ExpStructMod:
        return readFirstChunk<Store::ExpStructModBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_EEParams: return readFirstChunk<Store::EEParamsBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_EEParamMod: return readFirstChunk<Store::EEParamModBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_CCS: return readFirstChunk<Store::CCSBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_View: return readFirstChunk<Store::ViewBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_Processor: return readFirstChunk<Store::ProcessorBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_Bricklet: return readFirstChunk<Store::BrickletBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_BrickletReference:
        return readFirstChunk<Store::BrickletReferenceBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_Incident: return readFirstChunk<Store::IncidentBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_Marker: return readFirstChunk<Store::MarkerBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_Chain: return readFirstChunk<Store::ChainBodyLayout>(path, mapped, level);
    case Store::ChunkKinds::chnk_FileSeq: return readFirstChunk<Store::FileSeqBodyLayout>(path, mapped, level);
    default: return readFirstChunk<Store::EOEDBodyLayout>(path, mapped, level);
    }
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

// Every image of the hand-made set, cut short and with bytes changed at random (a fixed seed), read
// in both modes at levels 1 and 2: the same outcome in both, and no allocation beyond a few times
// the image's size.
TEST(DamagedBodyTest, MutatedImagesReadAlikeInBothModes)
{
    const std::vector<std::string> images = {Golden::eoed(),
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
    std::mt19937 random(20120101);
    for (const std::string& image : images) {
        for (int round = 0; round < 60; ++round) {
            std::string damaged = image;
            if (round % 4 == 0) {
                // A body cut short, with a length field that still claims all of it.
                damaged.resize(16 + random() % (image.size() - 15));
            }
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips && damaged.size() > 4; ++f) {
                // The id stays, so that the layout of the image's kind reads it.
                const size_t at = 4 + random() % (damaged.size() - 4);
                damaged[at] = static_cast<char>(random() % 3 == 0 ? 0xFF : random() % 256);
            }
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

}  // namespace
