// Chunks whose bodies have the bytes of one read before on the same thread share what that one
// decoded; anything that could make the two read apart decodes anew.
#include "ChunkFixtures.h"

#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStruct.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkFileSeq.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Kestrelle/ChunkReaders/SharedBodyRead.h"
#include "Support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ChunkFixtures;
using Store::ChunkCCS;
using Store::DSPFBaseChunkReader;
using ::testing::ElementsAre;
using ::testing::Pair;
using Level = DSPFBaseChunkReader::enDetailLevel;

Fields fromBytes(const std::string& bytes)
{
    Fields fields;
    fields.addBytes(bytes);
    return fields;
}

// The body with its last text "from" (UTF-16) replaced by "to" of the same length.
Fields replaceLast(const Fields& body, const std::u16string& from, const std::u16string& to)
{
    std::string bytes = body.getData();
    const std::string wide(reinterpret_cast<const char*>(from.data()), 2 * from.size());
    const size_t at = bytes.rfind(wide);
    EXPECT_NE(at, std::string::npos);
    bytes.replace(at, wide.size(), reinterpret_cast<const char*>(to.data()), 2 * to.size());
    return fromBytes(bytes);
}

// Read from a file of its own through the chunk reader, as a chain reader reads file after file;
// the next chunk must follow.
template <class Reader>
std::unique_ptr<Reader> readFromFile(const char (&letters)[5], const Fields& body,
                                     const std::string& magic = "TAVOZELB0101", bool mapped = false)
{
    const ChunkFile image("scan_0001.zelb", fourLetters(letters), body, magic);
    Store::DSPFResultInFile file(Base::String(image.path, false), mapped);
    EXPECT_TRUE(file.open());
    auto reader = std::make_unique<Reader>();
    EXPECT_TRUE(reader->readChunk(file, DSPFBaseChunkReader::Body));
    EXPECT_EQ(file.whereAmI(), image.chunkEnd);
    Store::DSPFInChunkFileSeq next;
    EXPECT_TRUE(next.readChunk(file, DSPFBaseChunkReader::Body));
    EXPECT_EQ(next.getSequenceNumber(), 77);
    return reader;
}

std::unique_ptr<Store::DSPFInChunkCCS> readCCS(const Fields& body, bool mapped = false)
{
    return readFromFile<Store::DSPFInChunkCCS>("CCSY", body, "TAVOZELB0101", mapped);
}

// Read behind a chunk of 70,000 bytes: the file is larger than a read buffer, so it is read in
// blocks, and the body does not lie whole in the buffer when its reading begins.
std::unique_ptr<Store::DSPFInChunkCCS> readCCSFromLargeFile(const Fields& body)
{
    TemporaryFolder folder;
    ResultImage::ResultFile image;
    image.addChunk(fourLetters("FILL"), fromBytes(std::string(70000, '\0')))
        .addChunk(fourLetters("CCSY"), body)
        .addChunk(fourLetters("FSEQ"), fileSeqBody(77));
    const std::string path = folder.file("scan_0001.zelb");
    image.writeTo(path);
    Store::DSPFResultInFile file(Base::String(path, false));
    EXPECT_TRUE(file.open());
    EXPECT_TRUE(file.stepTo(image.getChunks()[1].offset));
    auto reader = std::make_unique<Store::DSPFInChunkCCS>();
    EXPECT_TRUE(reader->readChunk(file, DSPFBaseChunkReader::Body));
    EXPECT_EQ(file.whereAmI(), image.getChunks()[2].offset);
    return reader;
}

// The CCS body read straight at a level, the read position at its start; whether it read.
bool readCCSBodyAt(Store::DSPFInChunkCCS& ccs, const Fields& body, Level level)
{
    const ChunkFile image("scan_0001.zelb", fourLetters("CCSY"), body);
    Store::DSPFResultInFile file(Base::String(image.path, false));
    EXPECT_TRUE(file.open());
    EXPECT_TRUE(file.step(16));
    return ccs.readBody(file, Store::ChunkKinds::chnk_CCS, static_cast<int>(body.getSize()), level);
}

size_t countScans(const Store::DSPFInChunkCCS& ccs)
{
    std::vector<ChunkCCS::ScanDescription> scans;
    ccs.getScanDescriptions(scans);
    return scans.size();
}

TEST(SharedBodyReadTest, TheSameBytesShareTheRecordsAndOtherBytesReadTheirOwn)
{
    const Fields nm = ccsBody();
    const Fields pm = replaceLast(nm, u"nm", u"pm");
    ASSERT_EQ(nm.getSize(), pm.getSize());

    const auto first = readCCS(nm);
    const auto again = readCCS(nm, true);
    ASSERT_NE(first->getChannelDescription(20), nullptr);
    EXPECT_EQ(again->getChannelDescription(20), first->getChannelDescription(20));
    EXPECT_EQ(again->getChannelDescription(20)->m_unitName, L"nm");
    EXPECT_EQ(again->getRootAxisID(), first->getRootAxisID());
    EXPECT_EQ(countScans(*again), countScans(*first));

    // One unit name apart, at the same length: read for itself, the earlier chunks unchanged.
    const auto other = readCCS(pm);
    ASSERT_NE(other->getChannelDescription(20), nullptr);
    EXPECT_EQ(other->getChannelDescription(20)->m_unitName, L"pm");
    EXPECT_EQ(first->getChannelDescription(20)->m_unitName, L"nm");

    // Bodies that take turns, as the views of a recording do, still share.
    const auto third = readCCS(nm, true);
    EXPECT_EQ(third->getChannelDescription(20), first->getChannelDescription(20));
    const auto otherAgain = readCCS(pm);
    EXPECT_EQ(otherAgain->getChannelDescription(20), other->getChannelDescription(20));
}

// A body compared where it lies in the buffer of a small file read whole, and one copied out of a
// large file read in blocks, are the same bytes: whichever is read first, the other shares it.
TEST(SharedBodyReadTest, BodiesOfSmallAndLargeFilesShareAlike)
{
    const Fields smallFirst = replaceLast(ccsBody(), u"nm", u"fm");
    const auto small = readCCS(smallFirst);
    const auto large = readCCSFromLargeFile(smallFirst);
    ASSERT_NE(small->getChannelDescription(20), nullptr);
    EXPECT_EQ(large->getChannelDescription(20), small->getChannelDescription(20));

    const Fields largeFirst = replaceLast(ccsBody(), u"nm", u"am");
    const auto first = readCCSFromLargeFile(largeFirst);
    const auto after = readCCS(largeFirst);
    ASSERT_NE(first->getChannelDescription(20), nullptr);
    EXPECT_EQ(after->getChannelDescription(20), first->getChannelDescription(20));
    EXPECT_EQ(after->getChannelDescription(20)->m_unitName, L"am");
    EXPECT_EQ(small->getChannelDescription(20)->m_unitName, L"fm");
}

TEST(SharedBodyReadTest, TheOldestBodyGivesWayWhenTheThreadKeepsTooMany)
{
    using Recent = Store::RecentBodies<int>;
    Recent recent;
    const Base::String magic(L"TAVOZELB0101");
    auto bytes = [](size_t number) { return std::string(40, 'x') + std::to_string(number); };
    for (size_t number = 0; number < Recent::capacity + 2; ++number) {
        recent.keep(bytes(number), magic, 1, std::make_shared<const int>(static_cast<int>(number)));
    }
    EXPECT_EQ(recent.find(bytes(0), magic, 1), nullptr);
    EXPECT_EQ(recent.find(bytes(1), magic, 1), nullptr);
    for (size_t number = 2; number < Recent::capacity + 2; ++number) {
        const auto found = recent.find(bytes(number), magic, 1);
        ASSERT_NE(found, nullptr) << number;
        EXPECT_EQ(*found, static_cast<int>(number));
    }
    // What decides a decoding besides the bytes.
    EXPECT_EQ(recent.find(bytes(2), magic, 2), nullptr);
    EXPECT_EQ(recent.find(bytes(2), Base::String(L"TAVOZELB0100"), 1), nullptr);
    EXPECT_EQ(recent.find(bytes(2).substr(1), magic, 1), nullptr);
}

TEST(SharedBodyReadTest, TheOldestBodiesGiveWayToKeepTheBytesWithinTheBudget)
{
    using Recent = Store::RecentBodies<int>;
    Recent recent;
    const Base::String magic(L"TAVOZELB0101");
    const size_t quarter = Recent::budget / 4;
    auto bytes = [](char letter, size_t size) { return std::string(size, letter); };
    recent.keep(bytes('a', quarter), magic, 1, std::make_shared<const int>(1));
    recent.keep(bytes('b', quarter), magic, 1, std::make_shared<const int>(2));
    recent.keep(bytes('c', quarter), magic, 1, std::make_shared<const int>(3));
    recent.keep(bytes('d', quarter + 1), magic, 1, std::make_shared<const int>(4));
    EXPECT_EQ(recent.find(bytes('a', quarter), magic, 1), nullptr);
    for (char letter : {'b', 'c'}) {
        EXPECT_NE(recent.find(bytes(letter, quarter), magic, 1), nullptr) << letter;
    }
    EXPECT_NE(recent.find(bytes('d', quarter + 1), magic, 1), nullptr);
    // A body beyond the whole budget is not kept, and leaves the others.
    recent.keep(bytes('e', Recent::budget + 1), magic, 1, std::make_shared<const int>(5));
    EXPECT_EQ(recent.find(bytes('e', Recent::budget + 1), magic, 1), nullptr);
    EXPECT_NE(recent.find(bytes('b', quarter), magic, 1), nullptr);
}

TEST(SharedBodyReadTest, AnotherDetailLevelDecodesAnew)
{
    const Fields body = ccsBody();
    Store::DSPFInChunkCCS withScans;
    ASSERT_TRUE(readCCSBodyAt(withScans, body, DSPFBaseChunkReader::Body));
    EXPECT_EQ(countScans(withScans), 3u);
    Store::DSPFInChunkCCS withoutScans;
    ASSERT_TRUE(readCCSBodyAt(withoutScans, body, DSPFBaseChunkReader::HeaderOnly));
    EXPECT_EQ(countScans(withoutScans), 0u);
    Store::DSPFInChunkCCS withScansAgain;
    ASSERT_TRUE(readCCSBodyAt(withScansAgain, body, DSPFBaseChunkReader::Body));
    EXPECT_EQ(countScans(withScansAgain), 3u);
}

// Files of structure level "0100" hold a pair of coordinates as two Int32, so the same bytes give
// other parameters there.
TEST(SharedBodyReadTest, AnotherFileHeaderDecodesAnew)
{
    Fields pair;
    pair.addInt32(2).addInt32(3).addInt32(4).addInt32(5).addInt32(6);
    Fields body;
    body.addSignature().addInt32(1).addString(u"Scan").addInt32(1);
    addParameter(body, u"Size", u"m", pair);
    auto size = [](const Store::DSPFInChunkEEParams& parameters) {
        return parameters.getParameterValue(L"Scan", L"Size")->toXYPair();
    };
    const auto older = readFromFile<Store::DSPFInChunkEEParams>("EEPA", body, "TAVOZELB0100");
    EXPECT_DOUBLE_EQ(size(*older).getX(), 3.0);
    EXPECT_DOUBLE_EQ(size(*older).getY(), 4.0);
    const auto newer = readFromFile<Store::DSPFInChunkEEParams>("EEPA", body, "TAVOZELB0101");
    EXPECT_NE(size(*newer).getX(), 3.0);
    const auto olderAgain = readFromFile<Store::DSPFInChunkEEParams>("EEPA", body, "TAVOZELB0100");
    EXPECT_DOUBLE_EQ(size(*olderAgain).getX(), 3.0);
    EXPECT_EQ(&olderAgain->getParameters(), &older->getParameters());
}

TEST(SharedBodyReadTest, ViewsParametersAndStructuresReadAlikeWhenShared)
{
    const Fields topo = viewBody();
    const Fields other = replaceLast(topo, u"Gray", u"Hues");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto view = readFromFile<Store::DSPFInChunkView>("VIEW", topo);
        EXPECT_EQ(view->getViewName(), L"Topo");
        EXPECT_EQ(view->getCaption(), L"Topography");
        EXPECT_EQ(view->getChannelID(), 20);
        EXPECT_THAT(view->getViewParameters(), ElementsAre(Pair(L"Palette", L"Gray")));
        EXPECT_THAT(view->getProcessors(), ElementsAre(L"S1", L"S2"));
        EXPECT_THAT(readFromFile<Store::DSPFInChunkView>("VIEW", other)->getViewParameters(),
                    ElementsAre(Pair(L"Palette", L"Hues")));

        const auto parameters = readFromFile<Store::DSPFInChunkEEParams>("EEPA", eeParamsBody());
        EXPECT_DOUBLE_EQ(parameters->getParameterValue(L"Scan", L"Gain")->toDouble(), 4.5);
        EXPECT_EQ(parameters->getParameterUnit(L"Scan", L"Size"), L"m");
        EXPECT_EQ(parameters->getParameterDirectory().size(), 2u);

        const auto structure = readFromFile<Store::DSPFInChunkExpStruct>("EXPS", expStructBody());
        EXPECT_EQ(structure->getName(), L"Structure");
        EXPECT_EQ(structure->getStructure().getExperimentElementInstanceCount(), 2);
        EXPECT_EQ(structure->getStructure().getExpElDeploymentParameter(L"Scan", L"Mode"), L"fast");
        EXPECT_EQ(structure->getStructure().getConnections().size(), 2u);
    }
}

// A body that fails is not kept: each read of it fails and says so.
TEST(SharedBodyReadTest, AFailedBodyFailsEachTime)
{
    const std::string whole = ccsBody().getData();
    const Fields truncated = fromBytes(whole.substr(0, whole.size() - 6));
    LogCapture capture;
    Store::DSPFInChunkCCS first;
    EXPECT_FALSE(readCCSBodyAt(first, truncated, DSPFBaseChunkReader::Body));
    const size_t firstErrors = capture.getErrlogMessages().size();
    EXPECT_GT(firstErrors, 0u);
    Store::DSPFInChunkCCS second;
    EXPECT_FALSE(readCCSBodyAt(second, truncated, DSPFBaseChunkReader::Body));
    EXPECT_EQ(capture.getErrlogMessages().size(), 2 * firstErrors);
}

// With the result store's steps traced, every read decodes and writes its lines as before.
TEST(SharedBodyReadTest, TracedReadsDecodeEachTime)
{
    auto steps = [](const LogCapture& capture) {
        const std::vector<std::string> messages = capture.getTraceMessages(Base::Info);
        return std::count_if(messages.begin(), messages.end(),
                             [](const std::string& text) { return text.find("Wandering") != std::string::npos; });
    };
    const Fields body = ccsBody();
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
    Store::DSPFInChunkCCS first;
    ASSERT_TRUE(readCCSBodyAt(first, body, DSPFBaseChunkReader::HeaderOnly));
    const auto firstSteps = steps(capture);
    EXPECT_GT(firstSteps, 0);
    Store::DSPFInChunkCCS second;
    ASSERT_TRUE(readCCSBodyAt(second, body, DSPFBaseChunkReader::HeaderOnly));
    EXPECT_EQ(steps(capture), 2 * firstSteps);
    EXPECT_NE(second.getChannelDescription(20), first.getChannelDescription(20));
}

}  // namespace
