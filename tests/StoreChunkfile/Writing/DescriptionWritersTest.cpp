// The Meta, Marker, Processor and View writers, and the view type table they use.
#include "WritingTestSupport.h"

#include "Store/Chunkfile/Output/DSPFParameterWriter.h"
#include "Store/Chunkfile/Writing/DSPFChunkDescriptionWriters.h"
#include "Store/Chunkfile/Writing/ViewTypeTable.h"
#include "Support/LoggedTexts.h"
#include "Support/WriterTestChunks.h"

#include "Base/Values/Tableset.h"
#include "Base/Values/VTableset.h"
#include "Base/Values/VXYPair.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using WritingTest::int32Bytes;
using WritingTest::stringBytes;
using WritingTest::Written;

namespace {

// The writer kind follows from the chunk passed in. Each created writer is a temporary that lives
// to the end of its statement, long enough for dynamic_cast, which gives null when the type is a
// different one.
TEST(DescriptionWritersTest, RegistryMakesTheWritersOfTheseKinds)
{
    WritingTest::Meta meta;
    WriterTest::Marker marker(L"m");
    WritingTest::Processor processor;
    WritingTest::View view;
    Store::DSPFChunkWriterFactoryManager factories;
    EXPECT_NE(dynamic_cast<Store::DSPFChunkMetaWriter*>(factories.createWriter(meta, false, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<Store::DSPFChunkMarkerWriter*>(factories.createWriter(marker, false, nullptr).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Store::DSPFChunkProcessorWriter*>(factories.createWriter(processor, false, nullptr).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Store::DSPFChunkViewWriter*>(factories.createWriter(view, false, nullptr).get()), nullptr);
}

TEST(DescriptionWritersTest, MetaWritesTheLowBitsOfItsTimeAndTracesAllOfIt)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    WritingTest::Meta meta;
    // This is 2^32 + 5. The body has four bytes for the time and keeps just the 5, while the trace
    // shows the full value 4294967301.
    meta.timeStamp = 0x100000005LL;
    // A key length the chunk claims has no key words behind it: the body says 0.
    meta.keyLength = 8;
    Written written(meta);
    EXPECT_TRUE(written.result);
    EXPECT_EQ(written.declaredLength, static_cast<int>(written.body.size()));
    EXPECT_EQ(written.body,
              stringBytes("C") + stringBytes("V") + int32Bytes(5) + stringBytes("U") + stringBytes("A") +
                  int32Bytes(0));
    std::string trace;
    // Keeps the last line that matches, and leaves the text empty if there is none, which fails
    // the check below.
    for (const std::string& line : LogTexts::traced(capture)) {
        if (line.find("written Body") != std::string::npos) {
            trace = line;
        }
    }
    EXPECT_THAT(trace, HasSubstr("Info: Store (Result) :  written Body for chunk chnk_Meta : "));
    EXPECT_THAT(capture.getTraceLines(), ::testing::Contains(HasSubstr("  TimeStamp = \"4294967301\", ")));
    EXPECT_THAT(capture.getTraceLines(), ::testing::Contains(HasSubstr("  KeyLength = \"8\" ")));
}

TEST(DescriptionWritersTest, MarkerHasNoSignature)
{
    WriterTest::Marker empty(L"");
    Written emptyWritten(empty);
    EXPECT_EQ(emptyWritten.body, int32Bytes(0));
    WriterTest::Marker marker(L"ZELB$SAMPLE_NAME-x");
    // The text follows its length directly, with no leading value as in Processor and View: 4 + 2
    // * 18 = 40 bytes. An empty marker is just the four zero bytes of its length.
    EXPECT_EQ(Written(marker).body, stringBytes("ZELB$SAMPLE_NAME-x"));
}

TEST(DescriptionWritersTest, ProcessorAndViewCountTheirParameterListsDifferently)
{
    WritingTest::Processor bare;
    Written bareWritten(bare);
    EXPECT_EQ(bareWritten.body,
              int32Bytes(0) + stringBytes("t") + stringBytes("n") + stringBytes("c") + int32Bytes(0) + int32Bytes(0));
    EXPECT_EQ(bareWritten.declaredLength, static_cast<int>(bareWritten.body.size()));

    WritingTest::Processor processor;
    processor.parameters = {{L"a", L"b"}};
    Written processorWritten(processor);
    // One parameter is three strings: the name, an empty one and the value. With four length bytes
    // each, that is 6 + 4 + 6 = 16 bytes.
    const std::string entry = stringBytes("a") + stringBytes("") + stringBytes("b");
    EXPECT_EQ(entry.size(), 16u);
    // The two numbers before the entry are the list length and the parameter count. Processor
    // gives 12 for the 16-byte entry, four less than it takes, whereas View below gives the full
    // 16. The two cannot share one length calculation.
    EXPECT_EQ(processorWritten.body,
              int32Bytes(0) + stringBytes("t") + stringBytes("n") + stringBytes("c") + int32Bytes(12) + int32Bytes(1) +
                  entry);

    WritingTest::View view;
    view.parameters = {{L"a", L"b"}};
    view.processors = {L"p1", L"p2"};
    Written viewWritten(view);
    EXPECT_EQ(viewWritten.declaredLength, static_cast<int>(viewWritten.body.size()));
    // The type code is a 64-bit number stored low byte first, so 0x324453494D504C45 appears as
    // ELPMISD2. The next eight bytes are built with an explicit length, because a string made from
    // the bare literal would end at the first zero byte. The processor names have only a count
    // before them, no byte length.
    EXPECT_EQ(viewWritten.body,
              int32Bytes(0) + std::string("ELPMISD2") + std::string("\5\0\0\0\0\0\0\0", 8) + stringBytes("v") +
                  stringBytes("c") + int32Bytes(2) + stringBytes("p1") + stringBytes("p2") + int32Bytes(16) +
                  int32Bytes(1) + entry);
}

TEST(DescriptionWritersTest, ViewTypeNamesShareCodes)
{
    for (const wchar_t* name : {L"Image_V3", L"2DForwardBackward", L"ImageTest_V3"}) {
        WritingTest::View view;
        view.typeName = name;
        // Skips the four bytes of the leading value to get at the eight of the type code. Several
        // names may lead to one code, so a code alone does not tell which name was written.
        EXPECT_EQ(Written(view).body.substr(4, 8), "RIDLESD2") << Base::String(name).getString(false);
    }
    const Store::ViewTypeTable& table = Store::ViewTypeTable::getInstance();
    EXPECT_EQ(table.getCodes().size(), 24u);
    uint64_t code = 0;
    EXPECT_TRUE(table.findCode(L"Simple2D", code));
    EXPECT_EQ(code, 0x324453494D504C45u);
    // Image_V3 is in the table but Image is not: a name has to match as a whole, not by its
    // beginning.
    EXPECT_FALSE(table.findCode(L"Image", code));
}

// A type name that the table lacks refuses the chunk before its first byte.
TEST(DescriptionWritersTest, UnknownViewTypeIsRefusedBeforeAnythingIsWritten)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Error);
    WritingTest::View view;
    view.typeName = L"Image";
    Written written(view);
    // Written keeps the message of the exception instead of passing it on, so the test can go on
    // to see that nothing had been put out. The code is looked up first for this reason; a later
    // lookup would leave half a chunk behind.
    EXPECT_EQ(written.thrown, L"Invalid View type code >Image< cannot be translated");
    EXPECT_TRUE(written.bytes.empty());
    // A single line, as there is no manager here to add its own message about the refused chunk.
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Error: Store (Result) : Invalid View type code >Image< cannot be translated"));
}

TEST(DescriptionWritersTest, ParameterValueLengths)
{
    Base::Tableset tableset;
    Base::TablesetElement one;
    one.addTriplet(Base::TablesetTriplet(1, 2, 1));
    Base::TablesetElement three;
    // The elements hold one and three triplets. With unequal counts, a length worked out from one
    // element and doubled would not pass for the sum over both.
    for (int i = 0; i < 3; ++i) {
        three.addTriplet(Base::TablesetTriplet(i, i + 1, 1));
    }
    tableset.addElement(one);
    tableset.addElement(three);
    const Base::VTableset tablesetValue(tableset);
    const Base::VXYPair pair(Base::XYPair(1.5, 2.5));
    Store::DSPFParameterWriter writer;
    EXPECT_EQ(writer.getParameterValueLength(10, pair), 20);
    EXPECT_EQ(writer.getParameterValueLength(9, tablesetValue), 64);
    LogCapture capture;
    // The level is Warning here and not Error as in the test above, because the message expected
    // below is only a warning.
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    // A type that cannot be stored gives the length 0 and a warning, not an exception, so the
    // caller carries on.
    EXPECT_EQ(writer.getParameterValueLength(8, pair), 0);
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Warning: Parameters of type >8< cannot be stored in a DSPF file"));
}

}  // namespace
