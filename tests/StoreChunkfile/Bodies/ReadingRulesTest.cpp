// How bodies are read: absent parts, the fix-ups of older files, what each kind keeps of repeated
// entries, and the exceptions with their texts. Bodies are built field by field in the test.
#include "Support/GoldenChunkImages.h"

#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/XYPair.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"

#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

using ResultImage::Fields;
using ResultImage::fourLetters;

// Puts a header of four Int32s ahead of the body: identifier, length, time, and a zero. The id
// parameter takes an array of exactly five chars, four letters and the terminator, so a literal of
// another length does not compile.
std::string chunkOf(const char (&id)[5], const Fields& body)
{
    // The length counts the body alone, not the 16 header bytes; decodeDirectly relies on the same
    // split when it steps 16 bytes and passes the chunk size less 16.
    return Fields()
        .addInt32(fourLetters(id))
        .addInt32(static_cast<int32_t>(body.getSize()))
        .addInt32(ResultImage::newYear2012)
        .addInt32(0)
        .addBytes(body.getData())
        .getData();
}

// Returns what the read reports, so tests can tell a read that gives false from one that throws.
// Layout cannot be deduced from the Body argument and has to be named by the caller. The magic
// matters where the payload depends on the file's level, as with the x/y values in
// ParameterValueReadingTest.
template <typename Layout>
bool readBody(const char (&id)[5], const Fields& body, typename Layout::Body& result, int level = 1,
              const std::string& magic = "TAVOZELB0101")
{
    return BodyTest::readChunk<Layout>(chunkOf(id, body), false, level, result, nullptr, magic);
}

// The message of the ResultStoreException that reading the body throws.
template <typename Layout> std::wstring readFailure(const char (&id)[5], const Fields& body, int level = 1)
{
    // The result of readBody is dropped here: a read that returns false without throwing looks the
    // same as one that succeeds. Refusals of that kind need EXPECT_FALSE on readBody instead.
    return thrownMessage<Store::ResultStoreException>([&] {
        typename Layout::Body result;
        readBody<Layout>(id, body, result, level);
    });
}

// The dictionary of one axis (id 2) and one channel (id 5) of Golden::ccs, with the axis's scan
// function given.
Fields dictionary(const std::u16string& scanFunction = u"linear")
{
    // The ids 2 and 5 are what the scan, characteristics and transfer entries of the tests refer
    // to. The channel's unit "A" is the one a transfer function may later replace.
    Fields part;
    part.addInt64(1).addInt32(1).addInt64(2).addInt64(1).addString(u"S").addString(scanFunction);
    part.addInt32(1).addInt64(5).addInt64(2).addString(u"I").addString(u"A");
    part.addInt32(0);
    // The same framing as part(), which is declared further down: identifier, length in bytes,
    // content.
    return Fields().addInt32(0x44494354).addInt32(static_cast<int32_t>(part.getSize())).addBytes(part.getData());
}

// Frames content with a length that fits it; empty content gives length 0. Tests that need a
// length contradicting the bytes write the two Int32s by hand.
Fields part(int32_t id, const Fields& content)
{
    return Fields().addInt32(id).addInt32(static_cast<int32_t>(content.getSize())).addBytes(content.getData());
}

// Identifiers of the three parts behind the dictionary, in the order in which ccsWith writes them.
const int32_t characteristicsId = 0x43484353;
const int32_t scanValuesId = 0x5343414E;
const int32_t transferId = 0x58464552;

// A CCS body of the dictionary above and the given parts; a part not given is present and empty.
Fields ccsWith(const Fields& dictionaryPart, const Fields* characteristics, const Fields* scanValues,
               const Fields* transferFunctions)
{
    // A present but empty part still holds its zero counts. A part of length 0 is something else:
    // the reader throws "characteristics part is empty" or "scan values part is empty" for it, as
    // AbsentAndEmptyParts shows.
    const Fields noCharacteristics = Fields().addInt32(0).addInt32(0).addInt32(0);
    const Fields noScanValues = Fields().addInt32(0);
    Fields body;
    body.addSignature().addBytes(dictionaryPart.getData());
    body.addBytes(part(characteristicsId, characteristics != nullptr ? *characteristics : noCharacteristics).getData());
    body.addBytes(part(scanValuesId, scanValues != nullptr ? *scanValues : noScanValues).getData());
    // With nullptr not even the identifier is written and the body ends behind the scan values.
    // AbsentAndEmptyParts uses this to append a transfer part with a length of its own choice.
    if (transferFunctions != nullptr) {
        body.addBytes(part(transferId, *transferFunctions).getData());
    }
    return body;
}

// Decodes a chunk's body directly, as a reader does that reads a CCS body at level 0 itself.
Store::CCSBody decodeDirectly(const std::string& chunk, bool mapped, int level, bool& decoded)
{
    // The chunk is written to a real file because the reader opens a path; mapped selects how
    // DSPFResultInFile accesses it.
    BodyTest::FileOnDisk file(BodyTest::inFile(chunk));
    Store::DSPFResultInFile in(file.getPath(), mapped);
    Store::CCSBody body;
    decoded = false;
    // The step of 16 bytes passes the chunk header, so that decodeBody starts at the body's
    // signature. decoded is already false at this point, which makes the early return report a
    // failed read.
    if (!in.open() || !in.step(16)) {
        // ADD_FAILURE instead of an ASSERT macro, since those return without a value and this
        // function has to return a body.
        ADD_FAILURE() << "the test file does not open";
        return body;
    }
    decoded = Store::decodeBody<Store::CCSBodyLayout>(in, static_cast<int>(chunk.size()) - 16, level, body);
    return body;
}

TEST(CCSReadingTest, LevelZeroStepsOverTheScanValues)
{
    // Runs with and without mapping, as stepping over bytes must end at the same place either way.
    // The whole body is compared with the golden one less its scans, so a wrong step would also
    // show in the other parts.
    for (bool mapped : {false, true}) {
        bool decoded = false;
        const Store::CCSBody body = decodeDirectly(Golden::ccs(), mapped, 0, decoded);
        EXPECT_TRUE(decoded);
        Store::CCSBody expected = Golden::ccsBodyAsRead();
        expected.scans.clear();
        EXPECT_EQ(body, expected);
    }
}

TEST(CCSReadingTest, ScanValuesFromTheFirstTwoValues)
{
    // count is kept apart from the size of raw, and channelEntries likewise, because one case
    // stores a count of 5 with 4 values behind it. expected lists raw start, raw step, physical
    // start, physical step, count and the forward-and-back flag.
    struct Case {
        const char* name;
        std::u16string scanFunction;
        int32_t count;
        std::vector<int64_t> raw;
        std::vector<double> physical;
        int32_t channelEntries;
        Store::ChunkCCS::ValueList expected;
    };
    // The start is the first value and the step is the second less the first. In the 32-bit case
    // 0x100000001 and 0x100000004 become 1 and 4, hence start 1 and step 3, with 1.5 - 1.0 = 0.5
    // for the physical step. The third value, 0, does not fit that progression and changes
    // nothing.
    const Case cases[] = {
        {"one point: steps 0", u"linear", 1, {7}, {2.5}, 1, {7, 0, 2.5, 0.0, 1, false}},
        {"no point: nothing read", u"linear", 0, {}, {}, 0, {0, 0, 0.0, 0.0, 0, false}},
        {"raw values kept as their low 32 bits",
         u"linear",
         3,
         {0x100000001LL, 0x100000004LL, 0},
         {1.0, 1.5, 0.0},
         3,
         {1, 3, 1.0, 0.5, 3, false}},
        {"triangular from the dictionary",
         u"triangular",
         4,
         {0, 5, 5, 0},
         {0.0, 1.0, 1.0, 0.0},
         4,
         {0, 5, 0.0, 1.0, 4, true}},
        // Older files stored an odd count of a forward-and-back list with one value less.
        {"triangular with an odd count of older files",
         u"triangular",
         5,
         {0, 5, 5, 0},
         {0.0, 1.0, 1.0, 0.0},
         5,
         {0, 5, 0.0, 1.0, 5, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A list is the count, then the raw values together, then the physical values together;
        // the two kinds are not interleaved.
        Fields values;
        values.addInt32(c.count);
        for (int64_t raw : c.raw) {
            values.addInt64(raw);
        }
        for (double physical : c.physical) {
            values.addDoubleValue(physical);
        }
        // The channel's values have the same shape as the axis's. Their number follows raw, not
        // channelEntries, so in the odd case 4 of each kind stand behind a count of 5. They are
        // zeros because the test looks at the channel's id alone.
        Fields channelValues;
        channelValues.addInt32(c.channelEntries);
        for (size_t i = 0; i < c.raw.size(); ++i) {
            channelValues.addInt64(0);
        }
        for (size_t i = 0; i < c.raw.size(); ++i) {
            channelValues.addDoubleValue(0.0);
        }
        // One scan of axis 2 with one channel, 5. The axis id leads to the dictionary's scan
        // function, which decides whether the list counts as forward and back.
        Fields scan;
        scan.addInt32(1).addInt64(2).addString(u"m").addBytes(values.getData()).addInt32(1).addInt64(5);
        scan.addBytes(channelValues.getData());
        // The transfer functions part must be found behind the scan values.
        Fields transfer;
        // If the reader took 5 values of a kind where 4 are stored, it would run into this part
        // and miss its identifier. The name and unit checked below would then be missing.
        transfer.addInt64(5).addString(u"TFF_Linear1D").addString(u"mA").addInt32(0);
        const Fields body = ccsWith(dictionary(c.scanFunction), nullptr, &scan, &transfer);
        Store::CCSBody read;
        ASSERT_TRUE(readBody<Store::CCSBodyLayout>("CCSY", body, read));
        ASSERT_EQ(read.scans.size(), 1u);
        EXPECT_EQ(read.scans[0].m_values, c.expected);
        EXPECT_EQ(read.scans[0].m_channelIDs, std::vector<int64_t>{5});
        ASSERT_EQ(read.channels.size(), 1u);
        EXPECT_EQ(read.channels[0].m_transferFunctionName, Base::String(L"TFF_Linear1D"));
        // The unit of the transfer function replaces that of the dictionary.
        EXPECT_EQ(read.channels[0].m_unitName, Base::String(L"mA"));
    }
}

TEST(CCSReadingTest, ScanOfAnAxisTheDictionaryLacksIsKeptAsPlain)
{
    // Axis 77 is not in the dictionary, so there is no scan function to look up. The read still
    // succeeds and takes the list as one-way with the step 2 - 1 = 1. Entries of unknown ids in
    // the characteristics and transfer parts are treated differently, as the next test shows.
    Fields scan;
    scan.addInt32(1).addInt64(77).addString(u"s").addInt32(3).addInt64(1).addInt64(2).addInt64(3);
    scan.addDoubleValue(1.0).addDoubleValue(2.0).addDoubleValue(3.0).addInt32(0);
    const Fields body = ccsWith(dictionary(), nullptr, &scan, nullptr);
    Store::CCSBody read;
    ASSERT_TRUE(readBody<Store::CCSBodyLayout>("CCSY", body, read));
    ASSERT_EQ(read.scans.size(), 1u);
    EXPECT_EQ(read.scans[0].m_axisID, 77);
    EXPECT_FALSE(read.scans[0].m_values.m_forwardAndBack);
    EXPECT_EQ(read.scans[0].m_values.m_rawStep, 1);
}

TEST(CCSReadingTest, EntriesOfIdsTheDictionaryLacksFailTheRead)
{
    // The dictionary knows the ids 2 and 5, so 99 here and 6 below match nothing. The read reports
    // this by returning false, not by an exception.
    Fields characteristics;
    characteristics.addInt32(1).addInt64(99).addInt32(1).addInt32(1).addInt32(0).addInt32(0).addInt32(0);
    const Fields withCharacteristics = ccsWith(dictionary(), &characteristics, nullptr, nullptr);
    Store::CCSBody read;
    EXPECT_FALSE(readBody<Store::CCSBodyLayout>("CCSY", withCharacteristics, read));

    Fields transfer;
    transfer.addInt64(6).addString(u"T").addString(u"").addInt32(0);
    const Fields withTransfer = ccsWith(dictionary(), nullptr, nullptr, &transfer);
    EXPECT_FALSE(readBody<Store::CCSBodyLayout>("CCSY", withTransfer, read));
}

TEST(CCSReadingTest, AbsentAndEmptyParts)
{
    // A transfer functions length below 1 ends the read successfully, even with an entry behind it.
    Fields entry;
    // A valid entry for channel 5. If it were read in spite of the length, the channel would get
    // this name and the unit "mA"; the checks below expect no name and the dictionary's "A".
    entry.addInt64(5).addString(u"TFF_Linear1D").addString(u"mA").addInt32(0);
    for (const int32_t length : {0, -1, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE("a transfer functions part of length " + std::to_string(length) +
                     " leaves the channels without transfer function");
        const Fields noScanValues = Fields().addInt32(0);
        Fields body = ccsWith(dictionary(), nullptr, &noScanValues, nullptr);
        // Identifier and length are written by hand, since part() would store the true size of the
        // entry.
        body.addInt32(transferId).addInt32(length).addBytes(entry.getData());
        Store::CCSBody read;
        ASSERT_TRUE(readBody<Store::CCSBodyLayout>("CCSY", body, read));
        ASSERT_EQ(read.channels.size(), 1u);
        EXPECT_TRUE(read.channels[0].m_transferFunctionName.empty());
        EXPECT_EQ(read.channels[0].m_unitName, Base::String(L"A"));
        EXPECT_EQ(read.channels[0].m_filterFactor, 1);
    }
    {
        SCOPED_TRACE("a part whose identifier does not match is absent; the next takes a fresh Int32");
        Fields body;
        // The first Int32 takes the dictionary's place, the transfer identifier that of the
        // characteristics, and its length 0 that of the scan values. None of them matches, so
        // those three parts are absent. The fourth finds the end of the body, which is no failure
        // either.
        body.addSignature().addInt32(0x12345678).addBytes(part(transferId, Fields()).getData());
        Store::CCSBody read;
        EXPECT_TRUE(readBody<Store::CCSBodyLayout>("CCSY", body, read));
        EXPECT_TRUE(read.axes.empty());
    }
    {
        SCOPED_TRACE("a body that ends before an identifier: the remaining parts are absent");
        Fields body;
        // Two bytes are too few for an Int32 identifier. The reader takes this as the end of the
        // body, keeps the dictionary it has read and succeeds.
        body.addSignature().addBytes(dictionary().getData()).addBytes("\x43\x48");
        Store::CCSBody read;
        EXPECT_TRUE(readBody<Store::CCSBodyLayout>("CCSY", body, read));
        EXPECT_EQ(read.axes.size(), 1u);
    }
    // In the bodies below, a single Int32 that matches no identifier stands for each earlier
    // absent part: none before the dictionary, 1 before the characteristics, 1 and 2 before the
    // scan values. The part under test is therefore the first one found, and its length 0 throws.
    Fields emptyDictionary;
    emptyDictionary.addSignature().addInt32(0x44494354).addInt32(0);
    EXPECT_EQ(readFailure<Store::CCSBodyLayout>("CCSY", emptyDictionary),
              L"Failed to read CCS chunk - dictionary part is empty.");
    Fields emptyCharacteristics;
    emptyCharacteristics.addSignature().addInt32(1).addInt32(characteristicsId).addInt32(0);
    EXPECT_EQ(readFailure<Store::CCSBodyLayout>("CCSY", emptyCharacteristics),
              L"Failed to read CCS chunk - characteristics part is empty.");
    Fields emptyScanValues;
    emptyScanValues.addSignature().addInt32(1).addInt32(2).addInt32(scanValuesId).addInt32(0);
    EXPECT_EQ(readFailure<Store::CCSBodyLayout>("CCSY", emptyScanValues),
              L"Failed to read CCS chunk - scan values part is empty.");
    // Level 0 steps over the scan values but still checks their length, so an empty part throws
    // there too.
    EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] {
                  bool decoded = false;
                  decodeDirectly(chunkOf("CCSY", emptyScanValues), false, 0, decoded);
              }),
              L"Failed to read CCS chunk - scan values part is empty.");
}

TEST(CCSWritingTest, ScanValuesAsWritten)
{
    // raw and physical are the full lists to be stored, generated from the start, step and count
    // in values. imageAxis stands apart because generateValues takes it as a separate argument.
    struct Case {
        const char* name;
        Store::ChunkCCS::ValueList values;
        bool imageAxis;
        std::vector<int64_t> raw;
        std::vector<double> physical;
    };
    // The physical step of an image axis of 4 points with step 1.0e-9. It is stretched by count /
    // (count - 1), so that the last point lies at count x step: 4 x 1.0e-9 / 3 here. The raw step
    // is the whole-number quotient, 4 x 10 / 3 = 13.
    const double third = 4.0 * 1.0e-9 / 3.0;
    // Forward by adding the step, back by subtracting it again, as the values are generated.
    std::vector<double> sweep{0.0};
    // The lists are compared for exact equality, so the expected values have to come from the same
    // sequence of additions. Multiplying i by the step could differ in the last bit.
    for (int i = 0; i < 3; ++i) {
        sweep.push_back(sweep.back() + third);
    }
    // Starts one step beyond the last forward value and subtracts before storing, so the turning
    // point appears twice: 0, 1, 2, 3 steps and then 3, 2, 1, 0. Copying the forward values in
    // reverse could miss a rounding difference.
    double back = sweep.back() + third;
    for (int i = 0; i < 4; ++i) {
        back -= third;
        sweep.push_back(back);
    }
    // A forward-and-back count is halved first: 8 gives 4 points each way, so its image step is
    // the same as that of 4 points one way. For 5 points of step 100 the image step is 500 / 4 =
    // 125 raw and 5.0 / 4 = 1.25 physical.
    const Case cases[] = {
        {"image axis of 4 points",
         {0, 10, 0.0, 1.0e-9, 4, false},
         true,
         {0, 13, 26, 39},
         {0.0, third, third + third, third + third + third}},
        {"the same forward and back with 8",
         {0, 10, 0.0, 1.0e-9, 8, true},
         true,
         {0, 13, 26, 39, 39, 26, 13, 0},
         sweep},
        {"plain axis of 1 point", {5, 10, 2.5, 1.0, 1, false}, false, {5}, {2.5}},
        {"triangular of 10 points",
         {0, 1, 0.0, 1.0, 10, true},
         false,
         {0, 1, 2, 3, 4, 4, 3, 2, 1, 0},
         {0.0, 1.0, 2.0, 3.0, 4.0, 4.0, 3.0, 2.0, 1.0, 0.0}},
        {"image axis of 5 points, step 100",
         {0, 100, 0.0, 1.0, 5, false},
         true,
         {0, 125, 250, 375, 500},
         {0.0, 1.25, 2.5, 3.75, 5.0}},
        // An odd forward-and-back count: 2 x (5 / 2) values of each kind.
        {"odd forward and back", {0, 1, 0.0, 1.0, 5, true}, false, {0, 1, 1, 0}, {0.0, 1.0, 1.0, 0.0}},
        {"no points", {3, 1, 0.0, 1.0, 0, false}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> raw;
        std::vector<double> physical;
        Store::CCSBodyLayout::generateValues(c.values, c.imageAxis, raw, physical);
        EXPECT_EQ(raw, c.raw);
        EXPECT_EQ(physical, c.physical);
        // The stored count has to equal the number of generated values, or a reader would misplace
        // what follows the list. It is found without knowing whether the axis is an image axis: 5
        // forward and back gives 4 in any case.
        EXPECT_EQ(Store::CCSBodyLayout::getStoredCount(c.values), static_cast<int32_t>(c.raw.size()));
    }
}

TEST(CCSWritingTest, PostFactorFoldsIntoTheFactor)
{
    using Parameters = std::map<Base::String, double>;
    using Written = std::vector<std::pair<Base::String, double>>;
    // The product 2 x 3 = 6 stands where "PostFactor" stood in the map's order, behind "Offset".
    // That is why the result is a vector of pairs: a map would sort "Factor" to the front again.
    // Without a post factor, as in the next check, the map's order stays.
    EXPECT_EQ(Store::CCSBodyLayout::getWrittenParameters(
                  Parameters{{L"Factor", 2.0}, {L"Offset", 1.0}, {L"PostFactor", 3.0}}),
              (Written{{L"Offset", 1.0}, {L"Factor", 6.0}}));
    EXPECT_EQ(Store::CCSBodyLayout::getWrittenParameters(Parameters{{L"Offset", 1.0}, {L"Factor", 2.0}}),
              (Written{{L"Factor", 2.0}, {L"Offset", 1.0}}));
    EXPECT_EQ(
        Store::CCSBodyLayout::getWrittenParameters(Parameters{{L"PreFactor", 2.0}, {L"PostFactor", 0.5}, {L"Z", 0.0}}),
        (Written{{L"PreFactor", 1.0}, {L"Z", 0.0}}));
    // With both, the post factor goes into "Factor" and "PreFactor" stays as it is.
    EXPECT_EQ(Store::CCSBodyLayout::getWrittenParameters(
                  Parameters{{L"Factor", 2.0}, {L"PreFactor", 5.0}, {L"PostFactor", 3.0}}),
              (Written{{L"Factor", 6.0}, {L"PreFactor", 5.0}}));
    // With neither "Factor" nor "PreFactor" there is nothing to multiply the post factor into, and
    // dropping it would change the function, so this throws.
    EXPECT_EQ(thrownMessage<Base::Exception>([] {
                  Store::CCSBodyLayout::getWrittenParameters(Parameters{{L"PostFactor", 3.0}});
              }),
              L"Unsupported transfer function structure");
}

// A bricklet body with the given item code and size, data count and stored data length.
Fields brickletBody(const std::u16string& itemCode, int32_t itemSize, int32_t count, int32_t dataLength,
                    int32_t itemsWritten)
{
    // The count is written twice. Behind the item size come two domains with the same start, (4,
    // 1) and (4, 2), of which the reader has to keep the second.
    Fields description;
    description.addInt64(1).addInt32(2).addInt64(3).addInt32(count).addInt32(count).addString(itemCode);
    description.addInt32(itemSize).addInt32(2).addInt32(4).addInt32(1).addInt32(4).addInt32(2);
    Fields body;
    // The data length is written as given, independent of itemsWritten, so that a case can store a
    // length that contradicts its count.
    body.addSignature().addBytes(part(0x44455343, description).getData()).addInt32(0x44415441).addInt32(dataLength);
    for (int32_t i = 0; i < itemsWritten; ++i) {
        body.addInt32(i + 1);
    }
    return body;
}

TEST(BrickletReadingTest, ItemCodeFixUpsAndTheDataLength)
{
    // readCode and readSize are what the body holds after the fix-ups; they matter where reads is
    // true.
    struct Case {
        const char* name;
        std::u16string itemCode;
        int32_t itemSize;
        int32_t count;
        int32_t dataLength;
        bool reads;
        const wchar_t* readCode;
        int32_t readSize;
    };
    // The stored length has to equal count x item size after the fix-up: SI16 with 2 items needs 4
    // x 2 = 8, so 4 is refused. SI20 gets no fix-up, and 2 x 2 = 4 does not match its 8. For
    // 0x40000001 items the product is 0x100000004, whose low 32 bits are just the stored 4; it has
    // to be computed in 64 bits to be refused.
    const Case cases[] = {
        {"an empty item code of size 4 is SI32", u"", 4, 2, 8, true, L"SI32", 4},
        {"SI16 of size 2 is stored in 4 bytes", u"SI16", 2, 2, 8, true, L"SI16", 4},
        {"UI16 of size 2 as well", u"UI16", 2, 3, 12, true, L"UI16", 4},
        {"SI16 of size 2 with 2 bytes an item", u"SI16", 2, 2, 4, false, L"", 0},
        {"SI20 of size 2 is no older file's", u"SI20", 2, 2, 8, false, L"", 0},
        {"no items", u"SI32", 4, 0, 0, true, L"SI32", 4},
        {"a negative stored length counts as 0", u"SI32", 4, 0, -8, true, L"SI32", 4},
        {"4 x count beyond 32 bits", u"SI32", 4, 0x40000001, 4, false, L"", 0},
        {"a negative count", u"SI32", 4, -1, 0, false, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused cases get no items behind the length, since the wrong length has to be found
        // before any item is read. A negative length also means no items.
        const Fields body =
            brickletBody(c.itemCode, c.itemSize, c.count, c.dataLength, c.reads ? std::max(c.dataLength, 0) / 4 : 0);
        // Level 1 stops short of the items and level 2 reads them, yet both have to refuse a wrong
        // length.
        for (int level : {1, 2}) {
            if (!c.reads) {
                // The message holds the path of the test's file, which varies, so a pattern is
                // matched that covers the whole text.
                const std::wstring message = readFailure<Store::BrickletBodyLayout>("BKLT", body, level);
                EXPECT_THAT(Base::String(message).getString(false),
                            ::testing::MatchesRegex("Failed to read Bricklet chunk in file >.*run_0001.zelb< - wrong "
                                                    "chunk length in data part."));
                continue;
            }
            Store::BrickletBody read;
            ASSERT_TRUE(readBody<Store::BrickletBodyLayout>("BKLT", body, read, level));
            EXPECT_EQ(read.itemCode, Base::String(c.readCode));
            EXPECT_EQ(read.itemSize, c.readSize);
            EXPECT_EQ(read.hasData, level == 2);
            EXPECT_EQ(read.data.size(), level == 2 ? static_cast<size_t>(c.count) : 0u);
            // A later domain of the same start replaces an earlier one.
            EXPECT_EQ(read.domains, (Store::BrickletDomains{{4, 2}}));
        }
    }
}

TEST(BrickletReadingTest, DomainsInTheOrderOfTheirStarts)
{
    using Domain = std::pair<int32_t, int32_t>;
    struct Case {
        const char* name;
        std::vector<Domain> stored;
    };
    // Three hundred starts from 897 down to 0 in steps of 3, the reverse of the order in which
    // they have to come out.
    std::vector<Domain> descending;
    for (int32_t start = 299; start >= 0; --start) {
        descending.emplace_back(start * 3, start % 7);
    }
    const Case cases[] = {
        {"none", {}},
        {"one", {{5, 3}}},
        {"several in order", {{-4, 1}, {0, 2}, {2, 1}, {100, 7}}},
        {"several out of order", {{7, 1}, {-1, 2}, {3, 3}, {0, 4}}},
        {"a later domain of a start replaces the earlier", {{3, 1}, {1, 2}, {3, 5}, {1, 6}, {3, 9}}},
        {"the same start twice only", {{2, 1}, {2, 8}}},
        {"three hundred, from the last start down", descending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fields description;
        // Both counts are 0 and the data part below has length 0, so the length check passes and
        // the domains alone are tested.
        description.addInt64(1).addInt32(2).addInt64(3).addInt32(0).addInt32(0).addString(u"SI32");
        description.addInt32(4).addInt32(static_cast<int32_t>(c.stored.size()));
        std::map<int32_t, int32_t> expected;
        for (const Domain& domain : c.stored) {
            description.addInt32(domain.first).addInt32(domain.second);
            // Assigning through the index replaces an earlier length of the same start, which is
            // the rule the reader has to follow. Starts 3, 1, 3, 1, 3 with lengths 1, 2, 5, 6, 9
            // leave (1, 6) and (3, 9).
            expected[domain.first] = domain.second;
        }
        Fields body;
        body.addSignature().addBytes(part(0x44455343, description).getData()).addInt32(0x44415441).addInt32(0);
        Store::BrickletBody read;
        ASSERT_TRUE(readBody<Store::BrickletBodyLayout>("BKLT", body, read, 1));
        // Both are compared as sequences, so the order of iteration counts as well as the content.
        // The size is checked separately because it need not follow from the iteration.
        EXPECT_EQ(std::vector<Domain>(read.domains.begin(), read.domains.end()),
                  std::vector<Domain>(expected.begin(), expected.end()));
        EXPECT_EQ(read.domains.size(), expected.size());
    }
}

TEST(BrickletReadingTest, AbsentAndEmptyParts)
{
    Store::BrickletBody read;
    // The Int32 matches no identifier, so the description is absent and the body ends there. The
    // count then stays at -1, which tells "not read" from a stored count of 0.
    ASSERT_TRUE(readBody<Store::BrickletBodyLayout>("BKLT", Fields().addSignature().addInt32(0x41414141), read, 2));
    EXPECT_FALSE(read.hasDescription);
    EXPECT_EQ(read.numberOfData, -1);

    Fields withoutData = brickletBody(u"SI32", 4, 1, 4, 1);
    const std::string bytes = withoutData.getData();
    // Everything up to the data part's identifier, then something else.
    Fields other;
    // The last 12 bytes are the data part's identifier, its length and the one item of 4 bytes.
    // Cutting them off and adding a foreign Int32 leaves a complete description with no data part
    // behind it, which is not an error even at level 2.
    other.addBytes(bytes.substr(0, bytes.size() - 12)).addInt32(0x41414141);
    Store::BrickletBody noData;
    ASSERT_TRUE(readBody<Store::BrickletBodyLayout>("BKLT", other, noData, 2));
    EXPECT_TRUE(noData.hasDescription);
    EXPECT_FALSE(noData.hasDataPart);
    EXPECT_FALSE(noData.hasData);

    Fields emptyDescription;
    emptyDescription.addSignature().addInt32(0x44455343).addInt32(0);
    EXPECT_THAT(Base::String(readFailure<Store::BrickletBodyLayout>("BKLT", emptyDescription)).getString(false),
                ::testing::MatchesRegex("Failed to read Bricklet chunk in file >.*< - description part is empty."));
}

TEST(ExpStructReadingTest, BothFormsOfTheConnections)
{
    // Older writers: one entry per connection, each listing all targets of its source.
    Fields connections;
    // Two equal entries, each with the source A.out and the two targets B.in and C.in. The reader
    // has to keep both and not merge them. The instances part below is empty, so the read does not
    // depend on the connected instances being listed.
    connections.addInt32(2);
    for (int i = 0; i < 2; ++i) {
        connections.addString(u"A").addString(u"out").addInt32(2);
        connections.addString(u"B").addString(u"in").addString(u"C").addString(u"in");
    }
    Fields body;
    body.addSignature().addBytes(part(0x47454E4C, Fields().addString(u"S").addString(u"").addString(u"")).getData());
    body.addBytes(part(0x494E5354, Fields().addInt32(0)).getData());
    body.addBytes(part(0x434E5853, connections).getData());
    Store::ExpStructBody read;
    ASSERT_TRUE(readBody<Store::ExpStructBodyLayout>("EXPS", body, read));
    // Every pair as read: A.out -> B.in and A.out -> C.in twice.
    ASSERT_EQ(read.connections.size(), 2u);
    EXPECT_EQ(read.connections[0], read.connections[1]);
    EXPECT_EQ(read.connections[0], Golden::expStructBody().connections[0]);
}

TEST(ExpStructReadingTest, AbsentAndEmptyParts)
{
    {
        SCOPED_TRACE("no general part: the next Int32 is the instances identifier");
        Fields body;
        // This Int32 is used up as the general part's identifier and does not match. The instances
        // part behind it has to be found all the same, with the name left empty.
        body.addSignature().addInt32(0x41414141);
        body.addBytes(part(0x494E5354, Fields().addInt32(1).addString(u"A").addString(u"T").addString(u"").addInt32(0))
                          .getData());
        Store::ExpStructBody read;
        ASSERT_TRUE(readBody<Store::ExpStructBodyLayout>("EXPS", body, read));
        EXPECT_FALSE(read.hasGeneralPart);
        EXPECT_TRUE(read.name.empty());
        ASSERT_EQ(read.instances.size(), 1u);
        // The body ends after the instances: no connections, and the read succeeds.
        EXPECT_TRUE(read.connections.empty());
    }
    const struct {
        int32_t id;
        const wchar_t* message;
    } empties[] = {
        {0x47454E4C, L"Failed to read ExpStruct chunk - general part is empty."},
        {0x494E5354, L"Failed to read ExpStruct chunk - instances part is empty."},
        {0x434E5853, L"Failed to read ExpStruct chunk - connections part is empty."},
    };
    for (const auto& empty : empties) {
        Fields body;
        body.addSignature();
        // Fills the place of each earlier part with an Int32 that matches nothing, then writes the
        // tested identifier with length 0 and stops. For the connections part that makes two
        // fillers before it.
        for (int32_t id : {0x47454E4C, 0x494E5354, 0x434E5853}) {
            if (id == empty.id) {
                body.addInt32(id).addInt32(0);
                break;
            }
            body.addInt32(0x41414141);
        }
        EXPECT_EQ(readFailure<Store::ExpStructBodyLayout>("EXPS", body), empty.message);
    }
}

TEST(ExpStructWritingTest, ConnectionTextsSplitAtTheFirstDot)
{
    // Joins both halves with a bar, a character that occurs in none of the texts, so that one
    // comparison shows where the split was made.
    const auto target = [](const wchar_t* text) {
        const Store::ExpStructBody::Target made = Store::ExpStructBodyLayout::makeTarget(text);
        return made.instanceName + L"|" + made.portName;
    };
    // The text is cut at the first dot, and what follows a comma is put in brackets behind the
    // port name. Later dots stay in the port name, an empty rest behind the comma adds no
    // brackets, and brackets already there are kept with the new ones added after them.
    EXPECT_EQ(target(L"B.in,red"), Base::String(L"B|in[red]"));
    EXPECT_EQ(target(L"B.in"), Base::String(L"B|in"));
    EXPECT_EQ(target(L"B.in.x"), Base::String(L"B|in.x"));
    EXPECT_EQ(target(L"B.in,"), Base::String(L"B|in"));
    EXPECT_EQ(target(L"B.in[red],blue"), Base::String(L"B|in[red][blue]"));
    const Store::ExpStructBody::Source source = Store::ExpStructBodyLayout::makeSource(L"A.out.1");
    EXPECT_EQ(source.instanceName, Base::String(L"A"));
    EXPECT_EQ(source.portName, Base::String(L"out.1"));
}

// The parameter value of a PMOD body: instance, parameter and unit, then the tagged value.
Fields parameterBody(const Fields& value)
{
    // The last Int32 is the number of axis positions, 0 here; LaterEntriesReplaceEarlierOnes
    // writes 2 and the pairs behind it.
    Fields body;
    body.addSignature().addString(u"I").addString(u"p").addString(u"").addBytes(value.getData()).addInt32(0);
    return body;
}

TEST(ParameterValueReadingTest, Tags)
{
    // valueType is the type code of the resulting value, not the stored tag: the one tag 0 leads
    // to integer, text, boolean and raw values.
    struct Case {
        const char* name;
        Fields value;
        std::string magic;
        int valueType;
        std::string text;
    };
    // One element with two triples, (1, 1, 9) and (2, 0, 5), which the text form shows as one pair
    // of parentheses around two brackets.
    Fields tableset;
    tableset.addInt32(1).addInt32(2).addInt32(1).addInt32(1).addInt32(9).addInt32(2).addInt32(0).addInt32(5);
    // The magic decides the x/y payload: two Doubles for 0101, two Int32s for 0100 and nothing for
    // 9999, which leaves 0;0. Increments stored as Doubles lose their fraction, so -7.9 becomes -7
    // and not -8. The raw value 2^40 shows that more than 32 bits are kept.
    const Case cases[] = {
        {"an integer Value", Fields().addInt32(0).addLongValue(-3), "TAVOZELB0101", Base::ValueInteger, "-3"},
        {"a text Value", Fields().addInt32(0).addStringValue(u"nA"), "TAVOZELB0101", Base::ValueString, "nA"},
        {"BOOL true only for 1", Fields().addInt32(0).addBoolValue(2), "TAVOZELB0101", Base::ValueBoolean, "false"},
        {"a raw Value", Fields().addInt32(0).addQuadValue(1LL << 40), "TAVOZELB0101", Base::ValueRawValue,
         "1099511627776"},
        {"no table set elements", Fields().addInt32(1).addInt32(0), "TAVOZELB0101", Base::ValueTableset, "empty"},
        {"a table set", Fields().addInt32(1).addBytes(tableset.getData()), "TAVOZELB0101", Base::ValueTableset,
         "([1,1,9][2,0,5])"},
        {"x/y of level 0101", Fields().addInt32(2).addDouble(3.5).addDouble(-4.0), "TAVOZELB0101", Base::ValueXYPair,
         "3.5;-4"},
        {"x/y of level 0100", Fields().addInt32(2).addInt32(3).addInt32(-4), "TAVOZELB0100", Base::ValueXYPair, "3;-4"},
        {"x/y of another level: no payload", Fields().addInt32(2), "TAVOZELB9999", Base::ValueXYPair, "0;0"},
        {"a move vector truncated toward zero", Fields().addInt32(4).addDouble(-7.9).addInt32(10), "TAVOZELB0101",
         Base::ValueMoveVector, "-7;10"},
        {"a move vector pair", Fields().addInt32(5).addDouble(2.9).addInt32(1).addDouble(-2.9).addInt32(2),
         "TAVOZELB0101", Base::ValueMoveVectorPair, "2;1;-2;2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store::EEParamModBody body;
        ASSERT_TRUE(readBody<Store::EEParamModBodyLayout>("PMOD", parameterBody(c.value), body, 1, c.magic));
        EXPECT_EQ(body.valueType, c.valueType);
        // Has to stop the test on a null value, because the next two checks dereference it.
        ASSERT_NE(body.value, nullptr);
        EXPECT_EQ(body.value->getTypeCode(), c.valueType);
        EXPECT_EQ(body.value->toString().getString(false), c.text);
    }
}

TEST(ParameterValueReadingTest, RefusedValues)
{
    // Tag 3 is known but not handled, while 6 and -1 lie outside the known tags; the two messages
    // keep these apart. Both throw, unlike the payloads further down, for which the read returns
    // false.
    EXPECT_EQ(readFailure<Store::EEParamModBodyLayout>("PMOD", parameterBody(Fields().addInt32(3))),
              L"Unhandled parameter data type >3< encountered during parameter chunk read operation");
    EXPECT_EQ(readFailure<Store::EEParamModBodyLayout>("PMOD", parameterBody(Fields().addInt32(6))),
              L"Unknown parameter data type >6< encountered during parameter chunk read operation");
    EXPECT_EQ(readFailure<Store::EEParamModBodyLayout>("PMOD", parameterBody(Fields().addInt32(-1))),
              L"Unknown parameter data type >-1< encountered during parameter chunk read operation");
    // 2^63 is what the largest raw increments are written as; the next Double above it no writer makes.
    const double notRaw[] = {std::nan(""), std::nextafter(9223372036854775808.0, 1.0e300), 9.3e18, -1.0e300,
                             std::numeric_limits<double>::infinity()};
    // NaN, infinity and values outside the 64-bit range cannot be converted to an integer
    // increment, so the read has to refuse them before converting.
    for (double increment : notRaw) {
        Store::EEParamModBody body;
        EXPECT_FALSE(readBody<Store::EEParamModBodyLayout>(
            "PMOD", parameterBody(Fields().addInt32(4).addDouble(increment).addInt32(1)), body));
    }
    Store::EEParamModBody body;
    // Tag 0 announces a Value, but the Int32 where it begins is none the reader accepts. The read
    // returns false and does not throw.
    EXPECT_FALSE(
        readBody<Store::EEParamModBodyLayout>("PMOD", parameterBody(Fields().addInt32(0).addInt32(0x58585858)), body));
    // 2^63 is one more than the largest int64_t and has to be read as INT64_MAX. Doubles just
    // below 2^63 are 1024 apart, so the next lower one is 2^63 - 1024, which is INT64_MAX - 1023
    // and converts exactly. -2^63 is INT64_MIN itself.
    const std::pair<double, int64_t> edges[] = {{9223372036854775808.0, INT64_MAX},
                                                {9223372036854774784.0, INT64_MAX - 1023},
                                                {-9223372036854775808.0, INT64_MIN}};
    for (const auto& edge : edges) {
        Store::EEParamModBody read;
        ASSERT_TRUE(readBody<Store::EEParamModBodyLayout>(
            "PMOD", parameterBody(Fields().addInt32(4).addDouble(edge.first).addInt32(1)), read));
        // Compared as integers, since INT64_MAX converted to double would round to 2^63 and hide a
        // difference.
        EXPECT_EQ(read.value->toMoveVector().getIncrement().toInt64(), edge.second);
    }
}

TEST(RepeatedEntriesTest, LaterEntriesReplaceEarlierOnes)
{
    {
        Fields value;
        value.addInt32(0).addLongValue(1);
        Fields body;
        // Two axis positions follow, both for key 3: first 10, then 20, and the later one has to
        // remain.
        body.addSignature().addString(u"I").addString(u"p").addString(u"").addBytes(value.getData()).addInt32(2);
        body.addInt64(3).addInt64(10).addInt64(3).addInt64(20);
        Store::EEParamModBody read;
        ASSERT_TRUE(readBody<Store::EEParamModBodyLayout>("PMOD", body, read));
        EXPECT_EQ(read.axisPositions, (std::map<int64_t, int64_t>{{3, 20}}));
    }
    {
        Fields body;
        body.addSignature().addString(u"T").addString(u"P").addString(u"").addInt32(0).addInt32(2);
        // The two entries share the name "a" but differ in the second text. That text is not part
        // of the key, so the value "2" still replaces "1".
        body.addString(u"a").addString(u"").addString(u"1").addString(u"a").addString(u"x").addString(u"2");
        Store::ProcessorBody read;
        ASSERT_TRUE(readBody<Store::ProcessorBodyLayout>("PROC", body, read));
        EXPECT_EQ(read.parameters, (std::map<Base::String, Base::String>{{L"a", L"2"}}));
    }
    {
        Fields body;
        // The same rule for the parameters of a view: "b" is given first as "1" and then as "3".
        body.addSignature().addInt64(1).addInt64(2).addString(u"V").addString(u"").addInt32(0).addInt32(0).addInt32(2);
        body.addString(u"b").addString(u"").addString(u"1").addString(u"b").addString(u"").addString(u"3");
        Store::ViewBody read;
        ASSERT_TRUE(readBody<Store::ViewBodyLayout>("VIEW", body, read));
        EXPECT_EQ(read.parameters, (std::map<Base::String, Base::String>{{L"b", L"3"}}));
    }
}

TEST(SmallBodyReadingTest, MetaIncidentAndTimeStamps)
{
    Fields meta;
    // This body starts without a signature. The time stamp is stored in 32 bits and read as
    // signed, so 0x80000000 becomes -2147483648 in the wider field.
    meta.addString(u"K").addString(u"1").addInt32(static_cast<int32_t>(0x80000000u)).addString(u"u").addString(u"a");
    // The key length 10 is kept as stored although just two whole Int32s follow it. Those two
    // become the key words, and the two bytes left over, too few for another, are dropped without
    // failing the read.
    meta.addInt32(10).addInt32(11).addInt32(12).addBytes(std::string("\x01\x02", 2));
    Store::MetaBody read;
    ASSERT_TRUE(readBody<Store::MetaBodyLayout>("META", meta, read));
    EXPECT_EQ(read.timeStamp, -2147483648LL);
    EXPECT_EQ(read.keyLength, 10);
    EXPECT_EQ(read.keyWords, (std::vector<int32_t>{11, 12}));

    // Causes without a meaning of their own, negative ones included, become the unknown cause; the
    // read itself succeeds.
    for (int32_t cause : {9, -1, 0}) {
        Store::IncidentBody incident;
        ASSERT_TRUE(readBody<Store::IncidentBodyLayout>("INCI", Fields().addSignature().addInt32(cause), incident));
        EXPECT_EQ(incident.cause, Store::ChunkIncidentCause::inct_Unknown);
    }
}

TEST(Utf16Test, TextsCountCodeUnits)
{
    Store::DSPFBodyEncoder encoder;
    // The length prefix counts UTF-16 code units, not characters: the first character lies beyond
    // 16 bits and takes the pair D83D DE00, so two characters give 3. The units are stored with
    // the low byte first.
    encoder.writeString(L"\U0001F600a");
    // Three units: a surrogate pair and "a".
    EXPECT_EQ(BodyTest::toHex(std::string(encoder.getBytes().begin(), encoder.getBytes().end())),
              "03 00 00 00 3D D8 00 DE 61 00");
    // 4 bytes for the count and 2 for each of the 3 units make 10. The length has to agree with
    // what writeString produces.
    EXPECT_EQ(Store::DSPFBodyEncoder::getStringLength(L"\U0001F600a"), 10);
    // What UTF-16 cannot hold is one replacement character.
    encoder.clear();
    // 0x110000 is one above the largest code point, 0x10FFFF. It needs a wchar_t of 32 bits; in 16
    // bits the cast would leave 0. The encoder writes U+FFFD as a single unit, so the count is 1
    // and the length 4 + 2 = 6.
    encoder.writeString(std::wstring(1, static_cast<wchar_t>(0x110000)));
    EXPECT_EQ(BodyTest::toHex(std::string(encoder.getBytes().begin(), encoder.getBytes().end())), "01 00 00 00 FD FF");
    EXPECT_EQ(Store::DSPFBodyEncoder::getStringLength(std::wstring(1, static_cast<wchar_t>(0x110000))), 6);
}

}  // namespace
