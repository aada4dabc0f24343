// What a writer writes reads back as it was meant, in both input modes: one table of chunk contents
// per kind (empty lists, many entries, text beyond the Basic Multilingual Plane), each checked for
// the invariant that the header's length is the number of body bytes written.
#include "Support/GoldenChunkImages.h"
#include "WriterTestSupport.h"

#include "Base/Values/Double.h"
#include "Base/Values/Enum.h"
#include "Base/Values/Integer.h"
#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/VMoveVector.h"
#include "Base/Values/VMoveVectorPair.h"
#include "Base/Values/VTableset.h"
#include "Base/Values/VXYPair.h"
#include "Base/Values/XYPair.h"
#include "Store/Chunkfile/Bodies/DSPFChunkBrickletRefWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkBrickletWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkCCSWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkExperimentWriters.h"
#include "Store/Chunkfile/Bodies/DSPFChunkParameterWriters.h"
#include "Store/Chunkfile/Bodies/DSPFSmallChunkWriters.h"

#include "Support/TestChunks.h"

#include <gtest/gtest.h>

namespace {

using WriterTest::WrittenChunk;

// A text with a character outside the Basic Multilingual Plane: 3 characters, 4 UTF-16 units.
const wchar_t* const wideText = L"\u00E9\U0001F600z";

// Writes the chunk, checks that the header's length is what follows it, and reads the body back in
// both modes at level 2 with the kind's layout.
template <typename Layout, typename Writer, typename Chunk> void checkRoundTrip(const std::string& name, Chunk& chunk)
{
    SCOPED_TRACE(name);
    const WrittenChunk written(chunk);
    // A failed ASSERT leaves only this helper, not the test that called it, so the remaining
    // chunks of the table are still checked.
    ASSERT_TRUE(written.getResult());
    // The header takes 16 bytes and is not counted in its own length: an end chunk of 16 bytes in
    // all has length 0.
    EXPECT_EQ(written.getHeaderLength(), static_cast<int32_t>(written.getBytes().size()) - 16);
    EXPECT_EQ(written.getHeaderLength(), written.getDeclaredLength());
    // A second writer on the same chunk, without a file, supplies the expected body. Both sides
    // thus pass through getBody(), so the comparison proves that encoding and decoding agree, not
    // that the values were taken from the chunk correctly. The byte images in WriterTest.cpp cover
    // that side.
    const Writer writer(&chunk, false, nullptr);
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "memory-mapped" : "stream");
        // A fresh body for each mode, so that nothing read in the first pass can make the second
        // one pass.
        typename Layout::Body read;
        ASSERT_TRUE(BodyTest::readChunk<Layout>(written.getBytes(), mapped, 2, read));
        EXPECT_TRUE(read == writer.getBody());
    }
}

TEST(RoundTripTest, SmallBodies)
{
    // An empty name, a plain one, and one whose count of characters differs from its count of
    // UTF-16 units. The last would expose a length field that counts the wrong unit.
    for (const wchar_t* fileName : {L"", L"B_0002.zelb", wideText}) {
        TestChunks::Chain chunk(7, fileName);
        checkRoundTrip<Store::ChainBodyLayout, Store::DSPFChunkChainWriter>("chain", chunk);
    }
    // Runs through the cause numbers 1 to 8, so that each is seen to survive writing and reading.
    for (int cause = 1; cause <= 8; ++cause) {
        TestChunks::Incident chunk(static_cast<Store::ChunkIncidentCause::Kind>(cause));
        checkRoundTrip<Store::IncidentBodyLayout, Store::DSPFChunkIncidentWriter>("incident", chunk);
    }
    // A negative number shows that the sign survives.
    TestChunks::FileSeq sequence(-3);
    checkRoundTrip<Store::FileSeqBodyLayout, Store::DSPFChunkFileSeqWriter>("file sequence", sequence);
    TestChunks::EOED end;
    // This body has no bytes at all, so reading has to succeed on a chunk that ends with its
    // header.
    checkRoundTrip<Store::EOEDBodyLayout, Store::DSPFChunkEOEDWriter>("end", end);
    TestChunks::ExpStructMod modification;
    checkRoundTrip<Store::ExpStructModBodyLayout, Store::DSPFChunkExpStructModWriter>("modification", modification);
}

TEST(RoundTripTest, Experiment)
{
    TestChunks::Experiment empty;
    checkRoundTrip<Store::ExperimentBodyLayout, Store::DSPFChunkExperimentWriter>("empty texts", empty);
    TestChunks::Experiment full;
    for (int i = 0; i < 7; ++i) {
        // The digit makes the seven texts differ, so two fields read in the wrong order would show
        // up. Each text has 4 + 1 + 300 = 305 UTF-16 units.
        full.m_texts[i] = Base::String(wideText) + Base::String(std::to_wstring(i)) + Base::String(300, L'x');
    }
    checkRoundTrip<Store::ExperimentBodyLayout, Store::DSPFChunkExperimentWriter>("long texts", full);
}

TEST(RoundTripTest, Bricklet)
{
    TestChunks::Bricklet empty;
    // This chunk does not go through checkRoundTrip(), because what is read differs from what was
    // written: the item code comes back as another text.
    empty.m_dataTypeCode = Store::ChunkBrickletDataTypeCode::None;
    empty.m_sizeOfDataItem = 0;
    const WrittenChunk nothing(empty);
    Store::BrickletBody readEmpty;
    ASSERT_TRUE(BodyTest::readChunk<Store::BrickletBodyLayout>(nothing.getBytes(), false, 2, readEmpty));
    // Item code 0 is written as the empty text, which a reader takes for "SI32" of 4-byte items.
    EXPECT_EQ(readEmpty.itemCode, Base::String(L"SI32"));
    // The flag is true although there are no items: it stands for the data part having been read,
    // not for its holding anything.
    EXPECT_TRUE(readEmpty.hasData);
    EXPECT_TRUE(readEmpty.data.empty());

    std::vector<int32_t> items(5000);
    for (size_t i = 0; i < items.size(); ++i) {
        // The product is unsigned and wraps below zero, and the cast brings it back to a signed
        // value. Items run from -20000000 for i = 0 to 19587081 for i = 4999, so both signs and
        // values beyond 16 bits occur.
        items[i] = static_cast<int32_t>(i * 7919 - 20000000);
    }
    // Blocks of 999 do not divide 5000: five full blocks give 4995 items, and a sixth request has
    // to bring the last 5.
    TestChunks::TypedBricklet<int32_t> many(items, 999);
    many.m_numberOfData = static_cast<int>(items.size());
    many.m_maxNumberOfData = 8000;
    // The negative start index and channel-data id are kept as ordinary signed values; neither may
    // make the write fail.
    many.m_startIndex = -1;
    many.m_channelDataID = -9;
    // The type code only decides the item code text read below. The items stay 32-bit values, as
    // the comparison with the whole vector shows.
    many.m_dataTypeCode = Store::ChunkBrickletDataTypeCode::SI20;
    for (int d = 0; d < 100; ++d) {
        // The domains start at 0, 50 and so on up to 4950 with 50 items each, so together they
        // cover the 5000 items without gap or overlap.
        many.m_domains[d * 50] = 50;
    }
    const WrittenChunk written(many);
    Store::BrickletBody read;
    ASSERT_TRUE(BodyTest::readChunk<Store::BrickletBodyLayout>(written.getBytes(), true, 2, read));
    EXPECT_EQ(read.data, items);
    EXPECT_EQ(read.domains.size(), 100u);
    EXPECT_EQ(read.itemCode, Base::String(L"SI20"));
    EXPECT_EQ(written.getHeaderLength(), static_cast<int32_t>(written.getBytes().size()) - 16);
}

TEST(RoundTripTest, BrickletReference)
{
    // Writing a reference also makes the bricklet's data file, so a folder is needed although only
    // the reference is read back.
    TemporaryFolder folder;
    TestChunks::TypedBricklet<int32_t> bricklet({1}, 0);
    bricklet.m_numberOfData = 1;
    // The same wide text goes into the name of the data file, so the file has to be created under
    // a name beyond plain ASCII as well.
    bricklet.m_channelName = wideText;
    TestChunks::BrickletReference reference;
    reference.m_bricklet = &bricklet;
    reference.m_baseName = L"B";
    reference.m_directory = Base::String(folder.path().string(), false);
    checkRoundTrip<Store::BrickletReferenceBodyLayout, Store::DSPFChunkBrickletRefWriter>("wide channel name",
                                                                                          reference);
}

// Plain axes and steps of whole numbers, so that what a reader derives from the first two values is
// what was written.
TEST(RoundTripTest, CCS)
{
    // A chunk whose lists are all empty still has to give a body that reads back equal.
    TestChunks::CCS empty;
    checkRoundTrip<Store::CCSBodyLayout, Store::DSPFChunkCCSWriter>("nothing at all", empty);

    TestChunks::CCS many;
    many.m_rootAxisID = 1000;
    for (int i = 0; i < 40; ++i) {
        Store::ChunkCCS::AxisDescription axis;
        axis.m_axisID = i;
        // Axis 0 hangs on the root axis 1000 and each further axis on the one before it, which
        // makes one chain of 40.
        axis.m_masterAxisID = i == 0 ? 1000 : i - 1;
        axis.m_name = Base::String(L"Axis") + Base::String(std::to_wstring(i)) + wideText;
        axis.m_scanFunctionTypeName = i % 2 == 0 ? L"triangular" : L"linear";
        axis.m_numberOfClocks = i;
        axis.m_numberOfIterations = 2 * i;
        // The number of table sets goes round from 0 to 3, and set t has t + 1 triplets. For i = 3
        // that is three sets with 1, 2 and 3 triplets, so lists of different lengths lie one
        // behind the other in the body.
        for (int t = 0; t < i % 4; ++t) {
            Store::ChunkCCS::TableSet tableSet;
            tableSet.m_triggerAxisID = t;
            for (int k = 0; k < t + 1; ++k) {
                tableSet.m_triplets.push_back({k, k + 10, 1});
            }
            axis.m_tableSets.push_back(tableSet);
        }
        many.m_axes.push_back(axis);

        Store::ChunkCCS::ChannelDescription channel;
        channel.m_channelID = 100 + i;
        channel.m_masterAxisID = i;
        channel.m_name = Base::String(L"Ch") + Base::String(std::to_wstring(i));
        channel.m_filterFactor = i + 1;
        // Every third channel has an empty unit, so empty and filled texts alternate in the list.
        channel.m_unitName = i % 3 == 0 ? Base::String() : Base::String(L"V");
        channel.m_transferFunctionName = L"TFF_MultiLinear1D";
        for (int p = 0; p < i % 5; ++p) {
            // Halves are exact in binary, so the values can be compared without tolerance. The
            // names P0 to P3 keep clear of PostFactor, which the writer does not treat as an
            // ordinary parameter.
            channel.m_transferFunctionParameters[Base::String(L"P") + Base::String(std::to_wstring(p))] = p * 0.5;
        }
        channel.m_tableSets = axis.m_tableSets;
        many.m_channels.push_back(channel);

        Store::ChunkCCS::ChannelDataDescription data;
        data.m_channelDataID = 200 + i;
        data.m_masterChannelID = 100 + i;
        data.m_name = Base::String(L"Data") + Base::String(std::to_wstring(i));
        data.m_dimensions = i % 3;
        data.m_itemLength = 4;
        many.m_channelData.push_back(data);

        Store::ChunkCCS::ScanDescription scan;
        scan.m_axisID = i;
        scan.m_unit = L"m";
        // Forward-and-back lists of an even count on the triangular axes, at least two points a sweep.
        scan.m_values = {i - 20, 3, -1.5, 0.25, 4 + 2 * (i % 7), i % 2 == 0};
        for (int c = 0; c < i % 3; ++c) {
            // The ids 100 and 101 belong to channels made above; every third scan names no
            // channel.
            scan.m_channelIDs.push_back(100 + c);
        }
        many.m_scans.push_back(scan);
    }
    checkRoundTrip<Store::CCSBodyLayout, Store::DSPFChunkCCSWriter>("forty of everything", many);

    // A scan of a negative point count has no points; the scans behind it read as written.
    TestChunks::CCS negative;
    Store::ChunkCCS::AxisDescription axis;
    axis.m_axisID = 1;
    // This name makes the axis an image axis, whose step is rewritten when the chunk is written.
    // The expected values are therefore spelt out below instead of being compared with the chunk.
    axis.m_name = L"Root::X";
    negative.m_axes.push_back(axis);
    Store::ChunkCCS::ScanDescription scan;
    scan.m_axisID = 1;
    scan.m_values = {0, 1, 0.0, 1.0, -3, false};
    scan.m_channelIDs = {7};
    negative.m_scans.push_back(scan);
    // The same object is filled anew, so the second scan keeps axis 1 and channel 7 and differs
    // only in its values.
    scan.m_values = {5, 2, 0.5, 0.25, 2, false};
    negative.m_scans.push_back(scan);
    const WrittenChunk written(negative);
    ASSERT_TRUE(written.getResult());
    EXPECT_EQ(written.getHeaderLength(), static_cast<int32_t>(written.getBytes().size()) - 16);
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "memory-mapped" : "stream");
        Store::CCSBody read;
        ASSERT_TRUE(BodyTest::readChunk<Store::CCSBodyLayout>(written.getBytes(), mapped, 1, read));
        ASSERT_EQ(read.scans.size(), 2u);
        EXPECT_EQ(read.scans[0].m_values.m_count, 0);
        // The channel list comes behind the values, so a correct 7 shows that reader and writer
        // agree on how much space the negative count takes.
        EXPECT_EQ(read.scans[0].m_channelIDs, std::vector<int64_t>{7});
        // The image axis of 2 points spreads them over the whole range: step 2 x 2 / 1.
        EXPECT_EQ(read.scans[1].m_values.m_count, 2);
        EXPECT_EQ(read.scans[1].m_values.m_rawStart, 5);
        EXPECT_EQ(read.scans[1].m_values.m_rawStep, 4);
        // The physical step grows by the same factor as the raw one: 0.25 x 2 = 0.5.
        EXPECT_EQ(read.scans[1].m_values.m_step, 0.5);
    }
}

TEST(RoundTripTest, EEParams)
{
    TestChunks::EEParams empty;
    const WrittenChunk nothing(empty);
    // Without instances the body still has 8 bytes; only the end chunk has none.
    EXPECT_EQ(nothing.getHeaderLength(), 8);
    checkRoundTrip<Store::EEParamsBodyLayout, Store::DSPFChunkEEParamsWriter>("no instances", empty);

    TestChunks::EEParams chunk;
    // The instances are added as Empty, Z, A, an order that is not sorted, so the ascending order
    // checked below cannot come from the order of insertion.
    chunk.addInstance(L"Empty");
    Base::Tableset tableset;
    tableset.addElement(Base::TablesetElement(1, 9, 2));
    tableset.addElement(Base::TablesetElement(std::vector<Base::TablesetTriplet>{{0, 3, 1}, {4, 8, 2}, {9, 9, 1}}));
    chunk.addParameter(L"Z", L"int", Base::ValueInteger, L"", std::make_unique<Base::Integer>(-5));
    // Too small for single precision, where it would turn into 0, so it only survives if all 64
    // bits are stored.
    chunk.addParameter(L"Z", L"double", Base::ValueDouble, L"V", std::make_unique<Base::Double>(1.0e-300));
    chunk.addParameter(L"Z", L"bool", Base::ValueBoolean, L"", std::make_unique<Base::Boolean>(false));
    chunk.addParameter(L"Z", L"text", Base::ValueString, wideText, std::make_unique<Base::VString>(wideText));
    chunk.addParameter(L"A", L"move", Base::ValueMoveVector, L"nm",
                       std::make_unique<Base::VMoveVector>(Base::MoveVector(Base::RawValue(-7), 10)));
    chunk.addParameter(L"A", L"pair", Base::ValueMoveVectorPair, L"",
                       std::make_unique<Base::VMoveVectorPair>(Base::MoveVectorPair(
                           Base::MoveVector(Base::RawValue(1LL << 40), 1), Base::MoveVector(Base::RawValue(3), -2))));
    chunk.addParameter(L"A", L"table", Base::ValueTableset, L"", std::make_unique<Base::VTableset>(tableset));
    chunk.addParameter(L"A", L"xy", Base::ValueXYPair, L"", std::make_unique<Base::VXYPair>(Base::XYPair(0.5, -2.0)));
    // A parameter whose value is missing is written as the text "not defined".
    chunk.addParameter(L"A", L"missing", Base::ValueString, L"", nullptr);
    const WrittenChunk written(chunk);
    EXPECT_EQ(written.getHeaderLength(), static_cast<int32_t>(written.getBytes().size()) - 16);
    for (bool mapped : {false, true}) {
        Store::EEParamsBody read;
        // Level 1 is enough here. The values are checked one by one, because the missing one is
        // read as a text and not as null.
        ASSERT_TRUE(BodyTest::readChunk<Store::EEParamsBodyLayout>(written.getBytes(), mapped, 1, read));
        // Instances in ascending order of their names, parameters in the chunk's order.
        ASSERT_EQ(read.instances.size(), 3u);
        EXPECT_EQ(read.instances[0].name, Base::String(L"A"));
        EXPECT_EQ(read.instances[1].name, Base::String(L"Empty"));
        EXPECT_TRUE(read.instances[1].parameters.empty());
        // A failed count ends the test here, before the indexed accesses below could run past the
        // end of the lists.
        ASSERT_EQ(read.instances[0].parameters.size(), 5u);
        ASSERT_EQ(read.instances[2].parameters.size(), 4u);
        const auto& a = read.instances[0].parameters;
        EXPECT_EQ(a[0].valueType, Base::ValueMoveVector);
        EXPECT_EQ(a[0].value->toMoveVector(), Base::MoveVector(Base::RawValue(-7), 10));
        EXPECT_EQ(a[1].value->toMoveVectorPair().getFirstMoveVector().getIncrement().toInt64(), 1LL << 40);
        EXPECT_EQ(a[1].value->toMoveVectorPair().getSecondMoveVector().getTimeBase(), -2);
        // The table sets are compared by their text form.
        EXPECT_EQ(a[2].value->toTableset().toString(), tableset.toString());
        EXPECT_EQ(a[3].value->toXYPair().getY(), -2.0);
        EXPECT_EQ(a[4].value->toString(), Base::String(L"not defined"));
        const auto& z = read.instances[2].parameters;
        EXPECT_EQ(z[0].value->toInt(), -5);
        EXPECT_EQ(z[1].value->toDouble(), 1.0e-300);
        EXPECT_EQ(z[1].unit, Base::String(L"V"));
        EXPECT_FALSE(z[2].value->toBoolean());
        EXPECT_EQ(z[3].value->toString(), Base::String(wideText));
        EXPECT_EQ(z[3].unit, Base::String(wideText));
    }
}

// An Enum is written as its number and comes back as an Integer of its own type code.
TEST(RoundTripTest, EnumComesBackAsInteger)
{
    TestChunks::EEParamMod chunk;
    chunk.m_instanceName = L"I";
    chunk.m_parameterName = L"mode";
    chunk.m_valueType = Base::ValueEnumeration;
    // The value of the enum is the position of its text in this list, counted from 0, so "fast" is
    // written as 2.
    auto value = std::make_unique<Base::Enum>(std::vector<Base::String>{L"off", L"slow", L"fast"});
    value->setValue(L"fast");
    chunk.m_value = std::move(value);
    for (int axis = 0; axis < 50; ++axis) {
        // The keys are inserted from 50 down to 1, so the order of insertion is not the ascending
        // order of the axes. From the second pass on the positions exceed 32 bits: axis 1 gets 49
        // x 1000000000000.
        chunk.m_axisPositions[50 - axis] = axis * 1000000000000LL;
    }
    const WrittenChunk written(chunk);
    EXPECT_EQ(written.getHeaderLength(), static_cast<int32_t>(written.getBytes().size()) - 16);
    Store::EEParamModBody read;
    ASSERT_TRUE(BodyTest::readChunk<Store::EEParamModBodyLayout>(written.getBytes(), false, 1, read));
    // The chunk names ValueEnumeration as its type, yet both the type read and the value itself
    // are Integer. The list of texts is not stored, so a reader could not rebuild the enum.
    EXPECT_EQ(read.valueType, Base::ValueInteger);
    EXPECT_EQ(read.value->getTypeCode(), Base::ValueInteger);
    EXPECT_EQ(read.value->toInt(), 2);
    EXPECT_EQ(read.axisPositions, chunk.m_axisPositions);
}

}  // namespace
