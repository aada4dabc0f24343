// The chunk writers: each writes its kind's byte image, takes its values through the chunk's
// operations, and either writes a whole chunk or nothing.
#include "Support/GoldenChunkImages.h"
#include "WriterTestSupport.h"

#include "Base/Bus/Inbox.h"
#include "Base/Bus/Message.h"
#include "Base/Bus/MessageBoxManager.h"
#include "Base/Bus/Outbox.h"
#include "Base/Values/Double.h"
#include "Base/Values/Enum.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Store/Chunkfile/Bodies/DSPFChunkBrickletRefWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkBrickletWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkCCSWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkExperimentWriters.h"
#include "Store/Chunkfile/Bodies/DSPFChunkParameterWriters.h"
#include "Store/Chunkfile/Bodies/DSPFSmallChunkWriters.h"
#include "Store/Chunkfile/Model/DataSaveChunkIncident.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/TestChunks.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace {

using BodyTest::toHex;
using ::testing::HasSubstr;
using WriterTest::WrittenChunk;

void expectImage(Store::BaseChunk& chunk, const std::string& image)
{
    // Making a WrittenChunk writes the chunk and keeps the result and the bytes. They are compared
    // as hexadecimal text, so a failure shows which bytes differ.
    const WrittenChunk written(chunk);
    EXPECT_TRUE(written.getResult());
    EXPECT_EQ(toHex(written.getBytes()), toHex(image));
}

// Turns a body into a chunk that returns the same lists, so one golden body can serve as the
// source for several tests. The lists are copied, and the caller may change its body first, as the
// refused cases further down do.
TestChunks::CCS makeCCS(const Store::CCSBody& body)
{
    TestChunks::CCS chunk;
    chunk.m_rootAxisID = body.rootAxisID;
    chunk.m_axes = body.axes;
    chunk.m_channels = body.channels;
    chunk.m_channelData = body.channelData;
    chunk.m_scans = body.scans;
    return chunk;
}

TEST(WriterTest, WritersWriteTheImagesOfTheirKinds)
{
    {
        SCOPED_TRACE("EOED: a 16-byte header with length 0");
        TestChunks::EOED chunk;
        expectImage(chunk, Golden::eoed());
    }
    {
        SCOPED_TRACE("SMOD");
        TestChunks::ExpStructMod chunk;
        expectImage(chunk, Golden::expStructMod());
    }
    {
        SCOPED_TRACE("CHAI with an empty name: length 12");
        TestChunks::Chain chunk(2, L"");
        expectImage(chunk, Golden::chain());
    }
    {
        SCOPED_TRACE("FSEQ");
        TestChunks::FileSeq chunk(1);
        expectImage(chunk, Golden::fileSeq());
    }
    {
        SCOPED_TRACE("INCI: the data-save incident, cause 6");
        Store::DataSaveChunkIncident chunk(true);
        // The image holds a fixed time stamp. This chunk is of the store's own class and not one
        // of the test classes, so it has to be given that stamp before it is written.
        TestChunks::fixTimeStamp(chunk);
        expectImage(chunk, Golden::incident());
    }
    {
        SCOPED_TRACE("EXPD");
        TestChunks::Experiment chunk;
        // Neighbouring texts differ and one is empty, so a swapped or skipped field changes the
        // image.
        const Base::String texts[7] = {L"E", L"1", L"", L"p", L"P", L"2", L"q"};
        std::copy(texts, texts + 7, chunk.m_texts);
        expectImage(chunk, Golden::experiment());
    }
    {
        SCOPED_TRACE("EEPA");
        TestChunks::EEParams chunk;
        chunk.addParameter(L"I", L"nA", Base::ValueString, L"A", std::make_unique<Base::VString>(L"nA"));
        expectImage(chunk, Golden::eeParams());
    }
    {
        SCOPED_TRACE("PMOD: axis positions in ascending order of the axis");
        TestChunks::EEParamMod chunk;
        chunk.m_instanceName = L"I";
        chunk.m_parameterName = L"p";
        chunk.m_valueType = Base::ValueBoolean;
        chunk.m_value = std::make_unique<Base::Boolean>(true);
        // Given as axis 5 before axis 2, while the image has 2 first.
        chunk.m_axisPositions = {{5, 7}, {2, 9}};
        expectImage(chunk, Golden::eeParamMod());
    }
    {
        SCOPED_TRACE("BKLT without data items, SI16: description part 48");
        TestChunks::Bricklet chunk;
        // The id needs more than 32 bits, so the image also shows that both halves are stored.
        chunk.m_channelDataID = 0x0000000500200049;
        chunk.m_sequenceNumber = 7;
        chunk.m_maxNumberOfData = 100;
        chunk.m_dataTypeCode = Store::ChunkBrickletDataTypeCode::SI16;
        chunk.m_sizeOfDataItem = 2;
        expectImage(chunk, Golden::emptyBricklet());
    }
    {
        SCOPED_TRACE("BKLT with three items in two domains");
        // With blocks of 2 the three items arrive in two requests, yet the bytes must equal those
        // of the same bricklet handed out in one piece, as the reference test does it.
        TestChunks::TypedBricklet<int32_t> chunk({-1, 65535, 5}, 2);
        chunk.m_channelDataID = 1;
        chunk.m_sequenceNumber = 3;
        chunk.m_startIndex = 10;
        chunk.m_maxNumberOfData = 3;
        chunk.m_numberOfData = 3;
        // Listed with the later domain first; the image is the same as for the ascending list.
        chunk.m_domains = {{2, 1}, {0, 2}};
        expectImage(chunk, Golden::bricklet());
    }
    {
        SCOPED_TRACE("CCSY: image axis and folded post factor");
        // The writer changes these values on the way: the step of an image axis is spread, and the
        // post factor is folded into the other parameters. The image therefore holds the results,
        // not the numbers of the body.
        TestChunks::CCS chunk = makeCCS(Golden::ccsBody());
        expectImage(chunk, Golden::ccs());
    }
}

// A time stamp beyond 2038 does not fit the header: its low 32 bits are written, while the trace
// shows the whole time stamp.
TEST(WriterTest, TimeStampBeyond32BitsKeepsItsLowBits)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    TestChunks::EOED chunk;
    // This is above 2147483647, the largest signed 32-bit value, but still below 2 to the power of
    // 32. Its low 32 bits, read as signed, are negative.
    const int64_t in2040 = 2208988800LL;
    TestChunks::fixTimeStamp(chunk, in2040);
    const WrittenChunk written(chunk);
    EXPECT_THAT(
        capture.getTraceMessages(Base::Info),
        ::testing::Contains("Store (Result) : writing header for chunk chnk_EOED:\n id = 1162822980,\n"
                            " length = 0,\n timestamp = 2208988800,\n reason = 0,\nwith format: \n"
                            "( 1 time  ) Int32        : ChunkID\n( 1 time  ) Int32        : ChunkLength\n"
                            "( 1 time  ) Int32        : TimeStamp\n( 1 time  ) Int32        : CreationalReason\n\n"));
    // The time stamp is the third 32-bit field, behind id and length, hence offset 8. 2208988800
    // is 0x83AA7E80, stored with its lowest byte first.
    EXPECT_EQ(toHex(written.getBytes().substr(8, 4)), "80 7E AA 83");
}

template <typename T> std::string itemsWritten(std::vector<T> items)
{
    TestChunks::TypedBricklet<T> chunk(items, 0);
    // The count has to be set by hand, because the chunk does not derive it from its array. The
    // writer goes by this count and pads or drops items to meet it.
    chunk.m_numberOfData = static_cast<int>(items.size());
    const WrittenChunk written(chunk);
    // The data items are the last 4 x N bytes of the chunk.
    return toHex(written.getBytes().substr(written.getBytes().size() - 4 * items.size()));
}

TEST(WriterTest, BrickletItemsAreWrittenAsInt32)
{
    // An unsigned 16-bit value is widened with zeros, so 65535 stays 65535; the signed -1 in the
    // next line is widened with its sign and fills all four bytes.
    EXPECT_EQ(itemsWritten<uint16_t>({65535}), "FF FF 00 00");
    EXPECT_EQ(itemsWritten<int16_t>({-1, 7}), "FF FF FF FF 07 00 00 00");
    // Of a 64-bit item only the low 32 bits are kept: 0x100000005 becomes 5. No error is raised.
    EXPECT_EQ(itemsWritten<int64_t>({0x100000005LL}), "05 00 00 00");
    EXPECT_EQ(itemsWritten<uint64_t>({0xFFFFFFFF00000002ULL}), "02 00 00 00");
    EXPECT_EQ(itemsWritten<char>({static_cast<char>(-1)}), "FF FF FF FF");
    EXPECT_EQ(itemsWritten<unsigned char>({255}), "FF 00 00 00");
    // The bits are kept unchanged, so a reader that takes the item as signed sees -2.
    EXPECT_EQ(itemsWritten<uint32_t>({0xFFFFFFFEu}), "FE FF FF FF");
    // The smallest value is written as a subtraction, because 2147483648 on its own does not fit
    // an int literal.
    EXPECT_EQ(itemsWritten<int32_t>({-2147483647 - 1}), "00 00 00 80");
}

// The chunk's item types are tried in a fixed order; the first it offers is taken.
struct TwoTypeBricklet : TestChunks::TypedBricklet<int16_t> {
    // The base class offers the single int16 item 3; the members below add a uint32 item 9. The
    // using declarations are needed because the new overloads would otherwise hide those of the
    // base class.
    TwoTypeBricklet() : TypedBricklet({3}, 0) { m_numberOfData = 1; }
    using TypedBricklet::getData;
    using TypedBricklet::isPossible;
    // The argument serves only to pick the overload by its type; its value is not looked at.
    bool isPossible(const uint32_t&) const override { return true; }
    const uint32_t* getData(const uint32_t&, int& count) const override
    {
        count = 1;
        return &m_unsigned;
    }
    uint32_t m_unsigned = 9;
};

TEST(WriterTest, BrickletTakesTheFirstItemTypeItsChunkOffers)
{
    TwoTypeBricklet chunk;
    const WrittenChunk written(chunk);
    // The 9 shows that uint32 is tried before int16, and that the items of the second type are not
    // added behind it.
    EXPECT_EQ(toHex(written.getBytes().substr(written.getBytes().size() - 4)), "09 00 00 00");
}

TEST(WriterTest, BrickletItemsInBlocksAreWrittenBackToBack)
{
    std::vector<int16_t> items(300);
    for (size_t i = 0; i < items.size(); ++i) {
        // The index is unsigned, so i - 150 wraps for the first 150 items; the cast turns it into
        // the values -150 to 149.
        items[i] = static_cast<int16_t>(i - 150);
    }
    TestChunks::TypedBricklet<int16_t> chunk(items, 100);
    chunk.m_numberOfData = 300;
    LogCapture capture;
    const WrittenChunk written(chunk);
    // 300 items in blocks of 100 need three requests. A fourth would mean that the writer goes on
    // asking after the count is reached.
    EXPECT_EQ(chunk.m_calls, 3);
    Store::BrickletBody body;
    ASSERT_TRUE(BodyTest::readChunk<Store::BrickletBodyLayout>(written.getBytes(), false, 2, body));
    ASSERT_EQ(body.data.size(), 300u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(body.data[i], items[i]) << "item " << i;
    }
    // An error here would mean that blocks were counted wrongly, since a count that does not match
    // is logged.
    EXPECT_TRUE(capture.getErrlogMessages().empty());
}

// A chunk that hands out its whole array at every request is asked once.
TEST(WriterTest, BrickletStopsAskingOnceAllItemsAreIn)
{
    TestChunks::TypedBricklet<int32_t> chunk({1, 2, 3}, 0);
    // The count tells the writer that the first answer was complete; a second request would bring
    // the same three items again.
    chunk.m_numberOfData = 3;
    const WrittenChunk written(chunk);
    EXPECT_EQ(chunk.m_calls, 1);
    EXPECT_EQ(toHex(written.getBytes().substr(written.getBytes().size() - 12)), "01 00 00 00 02 00 00 00 03 00 00 00");
}

TEST(WriterTest, BrickletDataCountInconsistency)
{
    // In each case the chunk promises numberOfData items and hands out another number. The count
    // promised decides the size of the data part, and the number found only shows up in the log
    // line.
    struct Case {
        const char* name;
        std::vector<int32_t> items;
        int numberOfData;
        bool offersItems;
        // 0: the whole array at every request.
        int blockSize;
        const char* data;
        const char* line;
    };
    const Case cases[] = {
        {"fewer items are padded with zeros",
         {7, 8},
         4,
         true,
         1,
         "07 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00",
         "Error: Store (Result) : Bricklet writer: Data count inconsistency, should be 4 but is 2"},
        // Such a chunk hands out the same two items again at the next request: they are all it has.
        {"fewer items of one array are padded with zeros",
         {7, 8},
         4,
         true,
         0,
         "07 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00",
         "Error: Store (Result) : Bricklet writer: Data count inconsistency, should be 4 but is 2"},
        {"no item type at all",
         {},
         2,
         false,
         0,
         "00 00 00 00 00 00 00 00",
         "Error: Store (Result) : Bricklet writer: Data count inconsistency, should be 2 but is 0"},
        {"surplus items are dropped",
         {1, 2, 3, 4, 5},
         3,
         true,
         0,
         "01 00 00 00 02 00 00 00 03 00 00 00",
         "Error: Store (Result) : Bricklet writer: Data count inconsistency, should be 3 but is 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        // Opened for the error log down to Info, so that a second, unexpected line would be
        // noticed as well.
        capture.setLevel(Base::Errlog, L"Store", Base::Info);
        std::unique_ptr<TestChunks::Bricklet> chunk;
        // The plain test bricklet offers no item type, so the writer has nothing to ask for and
        // pads the whole data part.
        if (c.offersItems) {
            chunk = std::make_unique<TestChunks::TypedBricklet<int32_t>>(c.items, c.blockSize);
        } else {
            chunk = std::make_unique<TestChunks::Bricklet>();
        }
        chunk->m_numberOfData = c.numberOfData;
        const WrittenChunk written(*chunk);
        EXPECT_TRUE(written.getResult());
        // Padding and dropping happen within the promised size, so the header's length holds in
        // these cases too.
        EXPECT_EQ(written.getHeaderLength(), static_cast<int32_t>(written.getBytes().size() - 16));
        // The last 4 x numberOfData bytes are the data part: 16 bytes for a count of 4, and 12 for
        // the surplus case, where the items 4 and 5 must not appear.
        EXPECT_EQ(toHex(written.getBytes().substr(written.getBytes().size() - 4 * c.numberOfData)), c.data);
        EXPECT_THAT(LogTexts::levelled(capture, Base::Errlog), ::testing::ElementsAre(c.line));
    }
    {
        SCOPED_TRACE("fewer items of one array of another type than Int32");
        LogCapture capture;
        capture.setLevel(Base::Errlog, L"Store", Base::Info);
        // A repeated array has to be recognised for each item type, not for Int32 alone. The three
        // items are widened to 32 bits, and two zeros fill the 5 x 4 = 20 bytes.
        TestChunks::TypedBricklet<int16_t> chunk({-1, 5, 6}, 0);
        chunk.m_numberOfData = 5;
        const WrittenChunk written(chunk);
        EXPECT_EQ(toHex(written.getBytes().substr(written.getBytes().size() - 20)),
                  "FF FF FF FF 05 00 00 00 06 00 00 00 00 00 00 00 00 00 00 00");
        EXPECT_THAT(LogTexts::levelled(capture, Base::Errlog),
                    ::testing::ElementsAre(
                        "Error: Store (Result) : Bricklet writer: Data count inconsistency, should be 5 but is 3"));
    }
}

// Collects the messages it receives, so the test can count them and look at their properties after
// the write.
class RecordingInbox : public Base::Inbox {
public:
    explicit RecordingInbox(const Base::String& name) : Base::Inbox(name) { }
    // The subscription made in the test is taken back here, so the bus does not go on delivering
    // to an inbox that no longer exists. The name has to be the one subscribed to.
    ~RecordingInbox() override { unsubscribe(L"Store.Result.BrickletWritten"); }
    // Keeps a copy, since the messages are examined after the delivery is over.
    void receiveMessage(Base::String, const Base::Message& message) override { m_messages.push_back(message); }
    std::vector<Base::Message> m_messages;
};

TEST(WriterTest, WrittenBrickletIsAnnouncedThroughTheNamedOutbox)
{
    // The manager is one object for the whole process, so the outbox made here would be visible to
    // later tests. It is deleted at the end for that reason.
    Base::MessageBoxManager& boxes = Base::MessageBoxManager::getInstance();
    Base::Outbox* outbox = boxes.createOutbox(L"WriterTest.Results");
    outbox->registerType(L"Store.Result.BrickletWritten");
    RecordingInbox inbox(L"WriterTest.Listener");
    inbox.subscribe(L"Store.Result.BrickletWritten");

    TestChunks::TypedBricklet<int32_t> chunk({1}, 0);
    chunk.m_numberOfData = 1;
    chunk.m_channelName = L"I(V)";
    chunk.m_channelDataID = 0x0000000500200049;
    chunk.m_sequenceNumber = 12;
    chunk.m_interims = true;
    chunk.m_runCount = 3;
    chunk.m_cycleCount = 4;
    {
        // The listener is already subscribed in this step, so an empty list really means that
        // nothing was sent and not that nobody was listening.
        SCOPED_TRACE("without an outbox name nothing is sent");
        const WrittenChunk written(chunk);
        EXPECT_TRUE(written.getResult());
        EXPECT_TRUE(inbox.m_messages.empty());
    }
    // The chunk refers to its outbox by name only, and the name has to match the one created
    // above.
    chunk.setOutboxName(L"WriterTest.Results");
    const WrittenChunk written(chunk);
    // The message must have arrived by the time the write is over. The count is asserted because
    // the next line takes the first element.
    ASSERT_EQ(inbox.m_messages.size(), 1u);
    const Base::Message& message = inbox.m_messages[0];
    EXPECT_EQ(message.getType(), Base::String(L"Store.Result.BrickletWritten"));
    // All six properties are checked below by name, so an additional one would be noticed only
    // here.
    EXPECT_EQ(message.getPropertyCount(), 6u);
    EXPECT_EQ(message.getProperty(L"ChannelName")->toString(), Base::String(L"I(V)"));
    // The channel-data id travels as a 64-bit raw value.
    EXPECT_EQ(message.getProperty(L"ChannelDataID")->getTypeCode(), Base::ValueRawValue);
    EXPECT_EQ(message.getProperty(L"ChannelDataID")->toRawValue().toInt64(), 0x0000000500200049);
    EXPECT_EQ(message.getProperty(L"BrickletSeqNumber")->getTypeCode(), Base::ValueInteger);
    EXPECT_EQ(message.getProperty(L"BrickletSeqNumber")->toInt(), 12);
    EXPECT_EQ(message.getProperty(L"IsInterimsBricklet")->getTypeCode(), Base::ValueBoolean);
    EXPECT_TRUE(message.getProperty(L"IsInterimsBricklet")->toBoolean());
    EXPECT_EQ(message.getProperty(L"RunCount")->toInt(), 3);
    EXPECT_EQ(message.getProperty(L"CycleCount")->toInt(), 4);
    boxes.deleteOutbox(outbox);
}

// A chunk that cannot be encoded is refused before its first byte: the file holds its header only.
TEST(WriterTest, RefusedChunksLeaveNothingInTheFile)
{
    struct Case {
        const char* name;
        // A function makes each chunk afresh, because the table is const and a chunk held by a
        // unique_ptr cannot be copied out of it.
        std::function<std::unique_ptr<Store::BaseChunk>()> make;
        std::wstring message;
    };
    const Case cases[] = {
        {"a raw value as a plain parameter",
         [] {
             auto chunk = std::make_unique<TestChunks::EEParams>();
             // The first parameter is valid and the second is not. An encoder that wrote while it
             // checked would already have put the first one into the file.
             chunk->addParameter(L"I", L"a", Base::ValueInteger, L"", std::make_unique<Base::Integer>(1));
             chunk->addParameter(L"I", L"q", Base::ValueInteger, L"",
                                 std::make_unique<Base::VRawValue>(Base::RawValue(5)));
             return chunk;
         },
         L"Unsupported value type >1364541764< encountered during parameter chunk write operation"},
        {"a raw-value parameter",
         [] {
             auto chunk = std::make_unique<TestChunks::EEParamMod>();
             chunk->m_valueType = Base::ValueRawValue;
             chunk->m_value = std::make_unique<Base::VRawValue>(Base::RawValue(5));
             return chunk;
         },
         L"Unknown parameter data type >8< encountered during parameter chunk write operation"},
        {"a post factor without factor",
         [] {
             Store::CCSBody body = Golden::ccsBody();
             // PostFactor is there but no Factor into which it could be folded, so the writer
             // refuses the channel instead of dropping the value.
             body.channels[0].m_transferFunctionParameters = {{L"PostFactor", 3.0}, {L"Offset", 1.0}};
             return std::make_unique<TestChunks::CCS>(makeCCS(body));
         },
         L"Unsupported transfer function structure"},
        {"scan values beyond 32 bits",
         [] {
             Store::CCSBody body = Golden::ccsBody();
             // With two points the last raw value is 2147483000 + 1 x 1000 = 2147484000, above the
             // limit of 2147483647. The start alone would still fit, so the end of the scan has to
             // be checked too.
             body.scans[0].m_values = {2147483000, 1000, 0.0, 1.0, 2, false};
             // Renamed so that the axis is no image axis. There the step for two points would be
             // doubled, and the message would show another value.
             body.axes[0].m_name = L"plain";
             return std::make_unique<TestChunks::CCS>(makeCCS(body));
         },
         L"CCS writer: scan value 2147484000 does not fit into 32 bits"},
        {"a negative data count",
         [] {
             auto chunk = std::make_unique<TestChunks::Bricklet>();
             chunk->m_numberOfData = -1;
             return chunk;
         },
         L"Bricklet writer: Data count -1 cannot be stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Store::BaseChunk> chunk = c.make();
        std::wstring message;
        // A text that no file would hold, so a comparison with it reveals that the file was not
        // read.
        std::string bytes = "not written";
        {
            TemporaryFolder folder;
            const std::string path = folder.file("out_0001.zelb");
            {
                // Lives in an inner block together with the writer, so the file is closed before
                // its contents are read, while the folder still exists.
                Store::DSPFResultOutFile out(Base::String(path, false), 1 << 20);
                Store::DSPFChunkWriterFactoryManager factories;
                // Passed as not owned, because the unique_ptr above keeps the chunk and deletes
                // it.
                std::unique_ptr<Store::DSPFBaseChunkWriter> writer = factories.createWriter(*chunk, false, &out);
                ASSERT_NE(writer, nullptr);
                // Caught by the common base class, so the cases fix the text of the message and
                // not the concrete exception class.
                message = thrownMessage<Base::Exception>([&] { writer->writeChunk(); });
            }
            bytes = readTextFile(path);
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(bytes, "TAVOZELB0101");
    }
}

TEST(WriterTest, ClosedFileEndsTheChunkAtItsHeader)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Info);
    TemporaryFolder folder;
    const std::string path = folder.file("out_0001.zelb");
    Store::DSPFResultOutFile out(Base::String(path, false), 1 << 20);
    // The file header was written before this point, so it is still found in the file below.
    out.close();
    TestChunks::FileSeq chunk(4);
    Store::DSPFChunkFileSeqWriter writer(&chunk, false, &out);
    // Unlike a chunk that cannot be encoded, a file that cannot be written to gives the result
    // false and no exception.
    EXPECT_FALSE(writer.writeChunk());
    EXPECT_EQ(readTextFile(path), "TAVOZELB0101");
    const std::string closed = "Error: Store (Result) : Can't write to closed file >" + path + "<";
    // One line comes from the file and one from the writer, in this order. A writer that went on
    // to the body after the failed header would cause further lines.
    EXPECT_THAT(LogTexts::levelled(capture, Base::Errlog),
                ::testing::ElementsAre(closed, "Failure: Result writer is unable to write to stream"));
}

// Derived from the end chunk, so that the plain end writer accepts it. It reports its destruction
// through a flag that must outlive it.
struct CountedChunk : TestChunks::EOED {
    explicit CountedChunk(bool& destroyed) : m_destroyed(destroyed) { }
    ~CountedChunk() override { m_destroyed = true; }
    bool& m_destroyed;
};

TEST(WriterTest, OwnedChunksGoWithTheirWriter)
{
    for (bool owns : {false, true}) {
        bool destroyed = false;
        // Made with new because in one of the two passes the writer deletes it.
        auto* chunk = new CountedChunk(destroyed);
        {
            Store::DSPFChunkEOEDWriter writer(chunk, owns, nullptr);
        }
        // Checked before the delete below, so that a flag set by the test itself cannot be taken
        // for one set by the writer.
        EXPECT_EQ(destroyed, owns);
        // Without ownership the chunk outlives its writer and is deleted here; with ownership a
        // second delete would be an error.
        if (!owns) {
            delete chunk;
        }
    }
}

}  // namespace
