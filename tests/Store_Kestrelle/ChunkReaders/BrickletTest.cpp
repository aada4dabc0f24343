// Bricklets: run and cycle from file names or ids, channel groups, item fix-ups, the data read
// again at level 2 from the recorded position, and bricklets made from other bricklet chunks.
#include "ChunkFixtures.h"
#include "Support/RunProgram.h"
#include "Support/TestChunks.h"
#include "Support/ThrownMessage.h"

#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

using namespace ChunkFixtures;
using Store::DSPFBaseChunkReader;
using Store::DSPFInChunkBricklet;
using ::testing::ElementsAre;
using ::testing::Pair;

const int32_t idBKLT = fourLetters("BKLT");

// Writes a file of one bricklet chunk at the path and reads it at the level.
std::unique_ptr<DSPFInChunkBricklet> readBricklet(const std::string& path, const Fields& body,
                                                  DSPFBaseChunkReader::enDetailLevel level = DSPFBaseChunkReader::Body)
{
    // Some names hold a folder of their own, such as "a--1/scan_0001.zelb", which has to exist
    // before the file can be written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ResultImage::ResultFile().addChunk(idBKLT, body).writeTo(path);
    Store::DSPFResultInFile file(Base::String(path, false));
    // An EXPECT and not an ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the bricklet is therefore still returned, in
    // whatever state the read left it.
    EXPECT_TRUE(file.open());
    auto bricklet = std::make_unique<DSPFInChunkBricklet>();
    EXPECT_TRUE(bricklet->readChunk(file, level));
    return bricklet;
}

TEST(BrickletTest, RunAndCycleFromTheFileName)
{
    struct Row {
        const char* path;
        int run;
        int cycle;
    };
    // The numbers follow the last "--" of the file name, not of its folder. The text there is
    // split at "_" and ".", and the first piece gives the run, the second the cycle.
    // "scan--3.5_6.Z_zelb" thus gives 3 and 5, and "scan--1__2.Z_zelb" has an empty second piece
    // and gives 0. Leading blanks and signs are accepted and letters behind a number ignored. A
    // number that does not fit an int counts as 0 without affecting the other one.
    const Row rows[] = {
        {"scan--3_12.I(V)_zelb", 3, 12},
        {"scan--7_2.Z_zelb", 7, 2},
        {"a--1--9_8.Z_zelb", 9, 8},
        {"scan--4.Z_zelb", 4, 0},
        {"scan--x_y.Z_zelb", 0, 0},
        {"scan--99999999999_1.Z_zelb", 0, 1},
        {"scan--", 0, 0},
        // Pieces between "_" and the first ".", each read for its leading number.
        {"scan--3.5_6.Z_zelb", 3, 5},
        {"scan--_4.Z_zelb", 0, 4},
        {"scan--1__2.Z_zelb", 1, 0},
        {"scan--5_6", 5, 6},
        {"scan-- 12_-3x.Z_zelb", 12, -3},
        {"scan--+8_2147483648.Z_zelb", 8, 0},
        {"sc\xc3\xa4n--2_3.Z_zelb", 2, 3},
        // A chain file takes them from its id and sequence number, also in a folder whose name
        // holds "--".
        {"scan_0001.zelb", 5, 12},
        {"a--1/scan_0001.zelb", 5, 12},
        {"x--3_4/scan--7_2.Z_zelb", 7, 2},
    };
    TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // The body is the same for every row, so differences between the rows come from the path
        // alone. The 5 and 12 of the chain files are what its ids hold.
        const auto bricklet = readBricklet(folder.file(row.path), brickletBody());
        EXPECT_EQ(bricklet->getRunCount(), row.run);
        EXPECT_EQ(bricklet->getCycleCount(), row.cycle);
        EXPECT_EQ(bricklet->getFileSpec(), Base::String(folder.file(row.path), false));
    }
}

TEST(BrickletTest, ChannelGroupNames)
{
    struct Row {
        const char* file;
        const wchar_t* channel;
        const wchar_t* group;
    };
    // The group is the text between the file name's "." and "_zelb", even where the channel is
    // called otherwise: "Z2" for the channel "Z". For a chain file and for "Df" it is the channel
    // name up to its first ".". The upper-case "ZELB" is not taken for a chain file's ending, so
    // it becomes the group itself.
    const Row rows[] = {
        {"scan--3_12.I(V)_zelb", L"I(V).Forward", L"I(V)"},
        {"scan_0001.zelb", L"I(V).Forward", L"I(V)"},
        {"scan--1_1.Z2_zelb", L"Z", L"Z2"},
        {"scan--1_1.Df_zelb", L"I", L"I"},
        {"X_0001.ZELB", L"Z", L"ZELB"},
        {"scan--1_1.Z_zelb", L"", L"Z"},
    };
    TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const auto bricklet = readBricklet(folder.file(row.file), brickletBody());
        // The group is settled when the name is set, not when the chunk is read, so this call has
        // to come before the group is asked for, even where the name is empty.
        bricklet->setChannelName(row.channel);
        EXPECT_EQ(bricklet->getChannelName(), row.channel);
        EXPECT_EQ(bricklet->getChannelGroupName(), row.group);
    }
}

TEST(BrickletTest, ItemFixUpsAndDataLengths)
{
    struct Row {
        std::u16string itemCode;
        // The size as the description states it. The reader may report another one: 2 becomes 4
        // for the 16-bit kinds, whose items are stored in 4 bytes each.
        int32_t itemSize;
        // The items' data length as stored: 4 x count unless given.
        int32_t dataLength;
        // The kind and size expected after the read. They are not compared in rows that throw.
        Store::ChunkBrickletDataTypeCode::Kind kind;
        int32_t size;
        bool throws;
    };
    using Code = Store::ChunkBrickletDataTypeCode;
    // The length check uses the size after the fix-up, with three items in each row. "SI16" with
    // size 2 counts as 4, so 12 bytes are right and 6 are refused. An empty code counts as SI32
    // only with the size 4: with 2 it stays without a kind, expects 6 bytes, and the 12 stored
    // ones do not match. "SI32" with size 8 expects 24 and is refused too.
    const Row rows[] = {
        {u"", 4, -1, Code::SI32, 4, false},
        {u"UI16", 2, -1, Code::UI16, 4, false},
        {u"SI16", 2, -1, Code::SI16, 4, false},
        {u"SI20", 4, -1, Code::SI20, 4, false},
        {u"SI16", 2, 6, Code::SI16, 4, true},
        {u"", 2, -1, Code::None, 2, true},
        {u"SI32", 8, -1, Code::SI32, 8, true},
        // Texts that name no kind, also when they differ from one only in case or length.
        {u"XY12", 4, -1, Code::None, 4, false},
        {u"si32", 4, -1, Code::None, 4, false},
        {u"SI32 ", 4, -1, Code::None, 4, false},
    };
    TemporaryFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.itemCode.begin(), row.itemCode.end()) + " " + std::to_string(row.itemSize));
        Fields description;
        description.addInt64(7).addInt32(1).addInt64(0).addInt32(3).addInt32(3).addString(row.itemCode);
        description.addInt32(row.itemSize).addInt32(0);
        Fields body;
        body.addSignature().addBytes(part(idDESC, description).getData()).addInt32(idDATA);
        // A negative length stands for the usual 12, three items of 4 bytes. The three items are
        // written in any case, so only the stated length changes.
        body.addInt32(row.dataLength < 0 ? 12 : row.dataLength).addInt32(1).addInt32(2).addInt32(3);
        const std::string path = folder.file("f_0001.zelb");
        ResultImage::ResultFile().addChunk(idBKLT, body).writeTo(path);
        // The length is checked at both levels, so the throwing rows must throw without the data
        // being asked for as well.
        for (const auto level : {DSPFBaseChunkReader::Body, DSPFBaseChunkReader::BodyAndData}) {
            Store::DSPFResultInFile file(Base::String(path, false));
            ASSERT_TRUE(file.open());
            DSPFInChunkBricklet bricklet;
            if (row.throws) {
                EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { bricklet.readChunk(file, level); }),
                          L"Failed to read Bricklet chunk in file >" + Base::String(path, false) +
                              L"< - wrong chunk length in data part.");
                // There is nothing more to compare for a bricklet whose read was broken off.
                continue;
            }
            ASSERT_TRUE(bricklet.readChunk(file, level));
            EXPECT_EQ(bricklet.getDataTypeCode(), row.kind);
            EXPECT_EQ(bricklet.getSizeOfDataItem(), row.size);
            // At the lower level the data are skipped, although their length has been checked.
            EXPECT_EQ(bricklet.hasData(), level == DSPFBaseChunkReader::BodyAndData);
        }
    }
}

// Domains come out sorted by start, a later domain of a start replacing the earlier one, and a
// read of the data from the recorded position leaves the description as it was.
TEST(BrickletTest, DomainsAndItemCodeKeptWhenReadAgain)
{
    TemporaryFolder folder;
    for (const std::u16string& itemCode : {std::u16string(u"SI32"), std::u16string(u"XY12")}) {
        SCOPED_TRACE(std::string(itemCode.begin(), itemCode.end()));
        Fields description;
        description.addInt64(7).addInt32(1).addInt64(0).addInt32(3).addInt32(3).addString(itemCode);
        // After the item size 4 and the domain count 3 come pairs of start and length: (5, 1), (0,
        // 2) and (5, 3). Sorted by start, with the later pair for 5 replacing the earlier, they
        // come out as (0, 2) and (5, 3).
        description.addInt32(4).addInt32(3).addInt32(5).addInt32(1).addInt32(0).addInt32(2).addInt32(5).addInt32(3);
        Fields body;
        body.addSignature().addBytes(part(idDESC, description).getData()).addInt32(idDATA);
        body.addInt32(12).addInt32(1).addInt32(2).addInt32(3);
        const std::string path = folder.file("f_0001.zelb");
        ResultImage::ResultFile image;
        image.addChunk(idBKLT, body).writeTo(path);

        // One object for both reads, so the second goes over fields that the first has filled.
        // Domains added a second time, or an unknown code changed by the fix-up, would show here.
        DSPFInChunkBricklet bricklet;
        for (const auto level : {DSPFBaseChunkReader::Body, DSPFBaseChunkReader::BodyAndData}) {
            Store::DSPFResultInFile file(Base::String(path, false));
            ASSERT_TRUE(file.open());
            ASSERT_TRUE(file.stepTo(image.getChunks()[0].offset));
            ASSERT_TRUE(bricklet.readChunk(file, level));
            EXPECT_THAT(bricklet.getDomains(), ElementsAre(Pair(0, 2), Pair(5, 3)));
            // Two and not the three stored in the chunk: the number counts the domains kept after
            // the replacement.
            EXPECT_EQ(bricklet.getNumberOfDomains(), 2);
            EXPECT_EQ(bricklet.getDataTypeCode(),
                      itemCode == u"SI32" ? Store::ChunkBrickletDataTypeCode::SI32
                                          : Store::ChunkBrickletDataTypeCode::None);
            EXPECT_EQ(bricklet.getSizeOfDataItem(), 4);
        }
        EXPECT_TRUE(bricklet.hasData());
    }
}

// Bodies read one after another on a thread share the text their item code is read into: each
// code is read as a chunk of its own would read it, whatever the codes before it were.
TEST(BrickletTest, ItemCodesReadOneAfterAnother)
{
    TemporaryFolder folder;
    // A code of 100 characters comes first, so that the shorter ones after it would show anything
    // left over from it.
    std::u16string longCode;
    for (int i = 0; i < 50; ++i) {
        longCode += u"XY";
    }
    // The empty code appears twice, after "SI32" and after "Q". Both times it must be taken as
    // empty and read as SI32, not as the code before it.
    const struct {
        std::u16string itemCode;
        Store::ChunkBrickletDataTypeCode::Kind kind;
    } rows[] = {
        {longCode, Store::ChunkBrickletDataTypeCode::None}, {u"SI32", Store::ChunkBrickletDataTypeCode::SI32},
        {u"", Store::ChunkBrickletDataTypeCode::SI32},      {u"UI16", Store::ChunkBrickletDataTypeCode::UI16},
        {u"Q", Store::ChunkBrickletDataTypeCode::None},     {u"", Store::ChunkBrickletDataTypeCode::SI32},
        {u"SI16", Store::ChunkBrickletDataTypeCode::SI16},
    };
    ResultImage::ResultFile image;
    for (const auto& row : rows) {
        Fields description;
        description.addInt64(7).addInt32(1).addInt64(0).addInt32(1).addInt32(1).addString(row.itemCode);
        description.addInt32(4).addInt32(1).addInt32(0).addInt32(1);
        Fields body;
        body.addSignature().addBytes(part(idDESC, description).getData()).addInt32(idDATA);
        body.addInt32(4).addInt32(9);
        image.addChunk(idBKLT, body);
    }
    const std::string path = folder.file("codes_0001.zelb");
    image.writeTo(path);
    std::vector<std::unique_ptr<DSPFInChunkBricklet>> bricklets;
    {
        Store::DSPFResultInFile file(Base::String(path, false));
        ASSERT_TRUE(file.open());
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.itemCode.begin(), row.itemCode.end()));
            bricklets.push_back(std::make_unique<DSPFInChunkBricklet>());
            // There is no step between the reads. Each one has to leave the file at the start of
            // the next chunk, also when it passes over the data.
            ASSERT_TRUE(bricklets.back()->readChunk(file, DSPFBaseChunkReader::Body));
            EXPECT_EQ(bricklets.back()->getDataTypeCode(), row.kind);
            EXPECT_THAT(bricklets.back()->getDomains(), ElementsAre(Pair(0, 1)));
        }
    }
    // Read again for their data, last first: each keeps its own code.
    for (size_t i = bricklets.size(); i-- > 0;) {
        SCOPED_TRACE(i);
        Store::DSPFResultInFile file(Base::String(path, false));
        ASSERT_TRUE(file.open());
        // Going backwards, the file has to be placed at each chunk by its offset, since reading on
        // would lead to the wrong one.
        ASSERT_TRUE(file.stepTo(image.getChunks()[i].offset));
        ASSERT_TRUE(bricklets[i]->readChunk(file, DSPFBaseChunkReader::BodyAndData));
        EXPECT_EQ(bricklets[i]->getDataTypeCode(), rows[i].kind);
        int count = 0;
        // A null pointer means that there are no data. The count is set by the call and is the
        // number of items, not of bytes.
        ASSERT_NE(bricklets[i]->getData(int32_t(), count), nullptr);
        EXPECT_EQ(count, 1);
    }
}

// The bricklet data reader's way: the chunk read at level 1 is read again at level 2 from the file
// and position it recorded.
TEST(BrickletTest, DataReadAgainFromTheRecordedPosition)
{
    TemporaryFolder folder;
    const std::string path = folder.file("scan--1_2.Z_zelb");
    ResultImage::ResultFile image;
    // The chunk in front moves the bricklet away from the start of the chunks, so a recorded
    // position that merely named the first chunk would be found out.
    image.addChunk(fourLetters("FSEQ"), fileSeqBody(1)).addChunk(idBKLT, brickletBody(u"SI16", 2, {4, 5, 6}));
    image.writeTo(path);

    DSPFInChunkBricklet bricklet;
    {
        Store::DSPFResultInFile file(Base::String(path, false));
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.stepTo(image.getChunks()[1].offset));
        ASSERT_TRUE(bricklet.readChunk(file, DSPFBaseChunkReader::Body));
    }
    EXPECT_FALSE(bricklet.hasData());
    // The position is that of the chunk's start, header included, so that readChunk can be called
    // again right after a step to it.
    EXPECT_EQ(bricklet.getReadPosition(), image.getChunks()[1].offset);
    int minimum = 0;
    int maximum = 0;
    // Without data there is no range: the call returns false but still writes to both arguments,
    // giving the widest possible range in place of the zeros.
    EXPECT_FALSE(bricklet.getValueRange(minimum, maximum));
    EXPECT_EQ(minimum, INT_MIN);
    EXPECT_EQ(maximum, INT_MAX);

    // Only what the bricklet itself recorded is used to get back to the chunk: its file and its
    // position.
    Store::DSPFResultInFile again(bricklet.getFileSpec());
    ASSERT_TRUE(again.open());
    ASSERT_TRUE(again.stepTo(bricklet.getReadPosition()));
    ASSERT_TRUE(bricklet.readChunk(again, DSPFBaseChunkReader::BodyAndData));
    int count = 0;
    const int32_t* data = bricklet.getData(int32_t(), count);
    ASSERT_NE(data, nullptr);
    // The 16-bit items are handed out as 32-bit ones. The pointer belongs to the bricklet, so the
    // values are copied for the comparison.
    EXPECT_THAT(std::vector<int32_t>(data, data + count), ElementsAre(4, 5, 6));
    // The run and cycle come from the file name and must be the same after the second read.
    EXPECT_EQ(bricklet.getRunCount(), 1);
    EXPECT_EQ(bricklet.getCycleCount(), 2);
    EXPECT_EQ(bricklet.getDataTypeCode(), Store::ChunkBrickletDataTypeCode::SI16);
    EXPECT_TRUE(bricklet.getValueRange(minimum, maximum));
    EXPECT_EQ(minimum, 4);
    EXPECT_EQ(maximum, 6);
}

TEST(BrickletTest, MadeFromAnotherBrickletChunk)
{
    // The source is built in memory and no file is read: the name and position given to the
    // constructor below are merely recorded.
    TestChunks::TypedBricklet<int32_t> source({9, -9}, 0);
    source.m_channelName = L"Z.Forward";
    source.m_channelDataID = 0x0000000200205A;
    source.m_sequenceNumber = 3;
    source.m_runCount = 4;
    source.m_cycleCount = 6;
    source.m_startIndex = 11;
    source.m_maxNumberOfData = 2;
    source.m_numberOfData = 2;
    source.m_dataTypeCode = Store::ChunkBrickletDataTypeCode::SI20;
    source.m_domains = {{0, 2}};
    source.setHeaderInformation(777, Store::ChunkCreationCause::cause_UserInitiated);

    DSPFInChunkBricklet copy(source, L"/data/scan--4_6.Z_zelb", 4096);
    EXPECT_EQ(copy.getHeaderInformation().getTimeStamp(), 777);
    EXPECT_EQ(copy.getChunkCreationCause(), Store::ChunkCreationCause::cause_UserInitiated);
    EXPECT_EQ(copy.getChannelName(), L"Z.Forward");
    // The channel name is taken over but the group is not derived from it yet. That happens only
    // when setChannelName is called, as it is further down.
    EXPECT_EQ(copy.getChannelGroupName(), L"");
    EXPECT_EQ(copy.getChannelDataID(), source.m_channelDataID);
    EXPECT_EQ(copy.getBrickletSeqNumber(), 3);
    EXPECT_EQ(copy.getRunCount(), 4);
    EXPECT_EQ(copy.getCycleCount(), 6);
    EXPECT_EQ(copy.getStartIndex(), 11);
    EXPECT_EQ(copy.getDataTypeCode(), Store::ChunkBrickletDataTypeCode::SI20);
    EXPECT_THAT(copy.getDomains(), ElementsAre(Pair(0, 2)));
    // The path was given in full, and the file name is its last piece.
    EXPECT_EQ(copy.getFileName(), L"scan--4_6.Z_zelb");
    EXPECT_EQ(copy.getReadPosition(), 4096);
    int count = 0;
    const int32_t* data = copy.getData(int32_t(), count);
    ASSERT_NE(data, nullptr);
    EXPECT_THAT(std::vector<int32_t>(data, data + count), ElementsAre(9, -9));
    // Setting the same name again is enough to settle the group, which comes from the ".Z_" of the
    // file name.
    copy.setChannelName(L"Z.Forward");
    EXPECT_EQ(copy.getChannelGroupName(), L"Z");

    // A source whose items do not match its data count gives no data.
    TestChunks::TypedBricklet<int32_t> short_({1}, 0);
    // The source now claims two items but holds one. Giving out its data with a count of 2 would
    // let a caller read past the end.
    short_.m_numberOfData = 2;
    EXPECT_FALSE(DSPFInChunkBricklet(short_, L"x", 0).hasData());
}

TEST(BrickletTest, DisplayStrings)
{
    struct Row {
        int64_t id;
        const wchar_t* text;
    };
    // The upper 32 bits are the signed number behind "_", the lower ones two characters with the
    // first in the lowest 16 bits. 0x0000000C0056005A has 0x5A for "Z", 0x56 for "V" and 12, which
    // gives "ZV_12". The blank 0x20 as second character is left out, and 0xFFFFFFFE gives -2.
    for (const Row& row : {Row{0x0000000500200049, L"I_5"}, Row{0x0000000C0056005A, L"ZV_12"},
                           Row{static_cast<int64_t>(0xFFFFFFFE0020005AULL), L"Z_-2"}}) {
        TestChunks::Bricklet source;
        source.m_channelDataID = row.id;
        EXPECT_EQ(DSPFInChunkBricklet(source, L"", 0).getDisplayString(), row.text);
    }
}

TEST(BrickletTest, NumbersAppendAsToWstringWritesThem)
{
    // The values cover zero, a change in the number of digits, both signs and the extremes.
    // INT64_MIN is the awkward one: its positive counterpart does not fit into 64 signed bits, so
    // it cannot simply be negated and written with a minus sign.
    for (const int64_t value : {int64_t(0), int64_t(7), int64_t(-1), int64_t(10), int64_t(-10), int64_t(1234567890),
                                int64_t(INT32_MIN), int64_t(INT32_MAX), INT64_MIN, INT64_MAX}) {
        // The text is not empty at the start, so that replacing it in place of appending would be
        // noticed.
        Base::String text(L"Z ");
        DSPFInChunkBricklet::appendNumber(text, value);
        EXPECT_EQ(text, L"Z " + std::to_wstring(value));
    }
    TestChunks::Bricklet source;
    // The upper half 0x80000000 is the smallest 32-bit number, -2147483648, so the sign and the
    // full ten digits have to come through.
    source.m_channelDataID = static_cast<int64_t>(0x800000000020005AULL);
    Base::String text(L"x");
    DSPFInChunkBricklet(source, L"", 0).appendDisplayString(text);
    EXPECT_EQ(text, L"xZ_-2147483648");
}

TEST(BrickletTest, SizesOutsideTheIntRange)
{
    TestChunks::Bricklet source;
    // 0x40000001 items of 4 bytes are 4294967300 bytes, too many for an int. In 32 bits the
    // product would wrap to a believable 4, so -1 is expected as the sign of a size that cannot be
    // given.
    source.m_numberOfData = 0x40000001;
    source.m_sizeOfDataItem = 4;
    EXPECT_EQ(DSPFInChunkBricklet(source, L"", 0).getDataSize(), -1);
}

// Runs the probe on the files with the switch set in its configuration file (or not set).
std::vector<std::string> probe(const TemporaryFolder& folder, const char* switchValue,
                               const std::vector<std::string>& files)
{
    // With a null switch value nothing is written, but a configuration file from an earlier call
    // in the same folder would still be found. The run without a setting therefore has to come
    // before those that set one.
    const std::string configuration = folder.file("config");
    if (switchValue != nullptr) {
        writeTextFile(configuration + "/Probe Company/BrickletProbe/BrickletProbe.cfg",
                      std::string("Debug.Store.ReplaceRunAndCycleCount = ") + switchValue + "\n");
    }
    // The switch is tried in a program of its own, which is pointed at the folder through
    // XDG_CONFIG_HOME. Each call thus starts with the configuration just written, and the settings
    // of this process stay out of it.
    const ProgramRun run =
        runProgram(siblingProgram("StoreBrickletProbe"), files, {{"XDG_CONFIG_HOME", configuration}});
    EXPECT_TRUE(run.started);
    // The program's output is added to the failure message, as a wrong list of lines alone would
    // not tell why it stopped.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.lines;
}

TEST(BrickletTest, ChainFileRunAndCycleFollowTheSwitch)
{
    TemporaryFolder folder;
    const std::string chainFile = folder.file("data/scan_0001.zelb");
    const std::string dataFile = folder.file("data/scan--3_12.I(V)_zelb");
    std::filesystem::create_directories(folder.file("data"));
    // Both files hold the same bricklet, so only their names can make the results differ.
    ResultImage::ResultFile().addChunk(idBKLT, brickletBody()).writeTo(chainFile);
    ResultImage::ResultFile().addChunk(idBKLT, brickletBody()).writeTo(dataFile);

    // Each line gives the run, the cycle and the display string of one file, in the order of the
    // arguments. Without a setting the switch counts as true and the chain file takes 5 and 12
    // from its ids.
    EXPECT_THAT(probe(folder, nullptr, {chainFile, dataFile}), ElementsAre("5 12 I_5", "3 12 I_5"));
    EXPECT_THAT(probe(folder, "true", {chainFile, dataFile}), ElementsAre("5 12 I_5", "3 12 I_5"));
    // Switched off, the chain file has no source for the two numbers and gives 0 0. The other file
    // takes them from its name and is not affected.
    EXPECT_THAT(probe(folder, "false", {chainFile, dataFile}), ElementsAre("0 0 I_5", "3 12 I_5"));
}

}  // namespace

namespace {

// Data whose extremes are the sentinel pair itself read as "not computed", and the interim flag is
// ignored.
TEST(BrickletTest, RangeSentinelAndInterimFlag)
{
    TemporaryFolder folder;
    // The smallest item is INT_MIN and the largest INT_MAX, exactly the pair that stands for a
    // range not computed. The answer is therefore false, although data are there.
    const auto bricklet = readBricklet(folder.file("r_0001.zelb"), brickletBody(u"SI32", 4, {INT_MAX, 0, INT_MIN}),
                                       DSPFBaseChunkReader::BodyAndData);
    int minimum = 0;
    int maximum = 0;
    EXPECT_FALSE(bricklet->getValueRange(minimum, maximum));
    EXPECT_EQ(minimum, INT_MIN);
    EXPECT_EQ(maximum, INT_MAX);
    EXPECT_FALSE(bricklet->getMinimumValue(minimum));
    EXPECT_FALSE(bricklet->getMaximumValue(maximum));

    // With -1 as the smallest item only one of the two extremes equals its sentinel, and that is
    // enough for the range to count as computed.
    const auto other = readBricklet(folder.file("s_0001.zelb"), brickletBody(u"SI32", 4, {INT_MAX, 0, -1}),
                                    DSPFBaseChunkReader::BodyAndData);
    EXPECT_TRUE(other->getMinimumValue(minimum));
    EXPECT_EQ(minimum, -1);
    EXPECT_TRUE(other->getMaximumValue(maximum));
    EXPECT_EQ(maximum, INT_MAX);

    other->setInterimsBricklet(1);
    // The flag set just before has no effect: the answer stays false.
    EXPECT_FALSE(other->isInterimsBricklet());
}

// The extremes, once computed, are kept: data read again into the same object leave them as they were.
TEST(BrickletTest, RangeIsKeptWhenDataAreReadAgain)
{
    TemporaryFolder folder;
    const auto bricklet =
        readBricklet(folder.file("k_0001.zelb"), brickletBody(u"SI32", 4, {4, 5, 6}), DSPFBaseChunkReader::BodyAndData);
    int minimum = 0;
    int maximum = 0;
    // More than a precondition: this call computes the extremes 4 and 6, which the object then
    // keeps. The rest of the test depends on it coming before the second read.
    ASSERT_TRUE(bricklet->getValueRange(minimum, maximum));

    const std::string path = folder.file("k_0002.zelb");
    ResultImage::ResultFile().addChunk(idBKLT, brickletBody(u"SI32", 4, {-9, 9})).writeTo(path);
    Store::DSPFResultInFile file(Base::String(path, false));
    ASSERT_TRUE(file.open());
    // The same object reads a chunk from another file, with other values and another number of
    // items.
    ASSERT_TRUE(bricklet->readChunk(file, DSPFBaseChunkReader::BodyAndData));
    int count = 0;
    const int32_t* data = bricklet->getData(int32_t(), count);
    ASSERT_NE(data, nullptr);
    // The data themselves are the new ones, so the old range below is not the result of a read
    // that did nothing.
    EXPECT_THAT(std::vector<int32_t>(data, data + count), ElementsAre(-9, 9));
    EXPECT_TRUE(bricklet->getValueRange(minimum, maximum));
    // The range still describes 4, 5, 6 and not -9 and 9. Whoever needs the range of new data has
    // to read them into a new object.
    EXPECT_EQ(minimum, 4);
    EXPECT_EQ(maximum, 6);
}

}  // namespace
