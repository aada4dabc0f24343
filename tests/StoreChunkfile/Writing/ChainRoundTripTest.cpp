// Chunks of every kind, with empty, long and non-ASCII texts, extreme numbers and every enumerated
// value, go through the writer manager as the writer thread hands them over, into a chain of small
// files with data and interim files; every file is then walked chunk by chunk, each body decoded
// and compared field by field with what the chunk said, and encoded once more to the same bytes.
#include "TestExperiment.h"
#include "WritingTestSupport.h"

#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/MoveVector.h"
#include "Base/Values/VMoveVectorPair.h"
#include "Base/Values/VString.h"
#include "Base/Values/VXYPair.h"
#include "Base/Values/XYPair.h"
#include "Store/Chunkfile/Model/ChunkClock.h"
#include "Store/Chunkfile/Writing/DSPFChunkWriterManager.h"
#include "Support/ChunkBodyTestSupport.h"
#include "Support/TestChunks.h"
#include "Support/WriterTestChunks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>

namespace ChainRoundTrip {

// Makes writeEntry callable from the tests, which hand the chunks over one at a time and can look
// at the files between two calls.
class Manager : public Store::DSPFChunkWriterManager {
public:
    using Store::DSPFChunkWriterManager::DSPFChunkWriterManager;
    using Store::DSPFChunkWriterManager::writeEntry;
};

// One chunk as it stands in a file.
struct Stored {
    // File name without its folder, used in failure messages.
    std::string file;
    // The three numbers are copied out of the header for easy comparison; the same bytes also
    // stand at the front of the field bytes.
    int32_t id = 0;
    int32_t timeStamp = 0;
    int32_t cause = 0;
    // Header and body.
    std::string bytes;
};

// Reads four bytes with the lowest first, whatever the byte order of the machine: 39 30 00 00 in
// hexadecimal gives 0x3039 = 12345. The caller must make sure that offset + 4 lies within the
// bytes.
int32_t int32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // The cast to unsigned char matters: where char is signed, a byte such as 0xFF would be
        // widened to -1 and set all the higher bits.
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
    }
    return static_cast<int32_t>(value);
}

// The chunks of one file, which must end behind its last chunk.
std::vector<Stored> chunksOf(const std::string& path)
{
    // The whole file is read at once and cut by the lengths in its headers. A header holds four
    // numbers: id at 0, length at 4, time stamp at 8 and cause at 12, with the body behind them at
    // 16.
    const std::string all = readTextFile(path);
    std::vector<Stored> chunks;
    EXPECT_EQ(all.substr(0, 12), "TAVOZELB0101") << path;
    size_t offset = 12;
    // Fewer than 16 bytes cannot hold a header. Such a rest ends the loop and is reported by the
    // comparison of offset and size at the end.
    while (offset + 16 <= all.size()) {
        const int32_t length = int32At(all, offset + 4);
        // The sign has to be tested before the cast. As a size_t, -1 is the largest number, the
        // sum would wrap round to offset + 15 and the length would seem to fit.
        if (length < 0 || offset + 16 + static_cast<size_t>(length) > all.size()) {
            ADD_FAILURE() << "chunk at " << offset << " of " << path << " runs past the end";
            // The chunks found so far are still returned. As offset stays at the bad chunk, the
            // check after the loop fails too.
            break;
        }
        Stored chunk;
        chunk.file = std::filesystem::path(path).filename().string();
        chunk.id = int32At(all, offset);
        chunk.timeStamp = int32At(all, offset + 8);
        chunk.cause = int32At(all, offset + 12);
        chunk.bytes = all.substr(offset, 16 + static_cast<size_t>(length));
        chunks.push_back(chunk);
        offset += 16 + static_cast<size_t>(length);
    }
    EXPECT_EQ(offset, all.size()) << path;
    return chunks;
}

// Decodes the chunk in both input modes at level 2, checks that both agree and that the body
// encodes to the bytes it was read from.
template <typename Layout> typename Layout::Body decoded(const Stored& chunk)
{
    // Layout names the expected kind and the type of the decoded body. The checks are EXPECT and
    // not ASSERT, because a fatal assertion can only stand in a function returning void; after a
    // failure the caller still gets a body, perhaps a half-filled one.
    typename Layout::Body body;
    EXPECT_EQ(chunk.id, static_cast<int32_t>(Layout::kind));
    EXPECT_TRUE(BodyTest::readChunk<Layout>(chunk.bytes, false, 2, body)) << chunk.file;
    typename Layout::Body mapped;
    EXPECT_TRUE(BodyTest::readChunk<Layout>(chunk.bytes, true, 2, mapped)) << chunk.file;
    EXPECT_TRUE(body == mapped) << chunk.file;
    // The encoded body has no header, so the first 16 bytes of the chunk are left out. Hexadecimal
    // text keeps a failure message readable. This second write also catches bytes that both input
    // modes overlook in the same way.
    EXPECT_EQ(BodyTest::toHex(BodyTest::encode<Layout>(body)), BodyTest::toHex(chunk.bytes.substr(16)))
        << "second write of " << Store::ChunkKinds::getName(Layout::kind).getString(false) << " in " << chunk.file;
    return body;
}

// Texts a producer may hand in: empty, one character, non-ASCII with a character outside the
// Basic Multilingual Plane, and long.
std::vector<Base::String> texts()
{
    // The last text has 3003 characters, 6006 bytes at two bytes each, and is thus larger by
    // itself than the 4096 with which the first test sets up its files.
    return {Base::String(), Base::String(L"x"), Base::String(L"\u00C4\u00DF\u20AC \U0001F600 \u65E5\u672C"),
            Base::String(3000, L'\u00E9') + Base::String(L"end")};
}

class ChainRoundTripTest : public ::testing::Test {
protected:
    // A fixed time makes the time stamps predictable; expectBricklet relies on it. The clock is
    // set through a free function and not in the fixture, so TearDown has to give it back.
    void SetUp() override { Store::setFixedChunkClockTime(TestChunks::newYear2012); }
    void TearDown() override { Store::releaseChunkClock(); }

    TemporaryFolder folder;
    // The managers get plain pointers to these two. As members of the fixture they outlive every
    // manager, which is local to a test body.
    WritingTest::Experiment experiment;
    WritingTest::Project project;
};

// The chunks a producer hands in, each with the check of what must come back.
struct Handed {
    // Stays owned here after writing, because its header information is compared with the file at
    // the end.
    std::unique_ptr<Store::BaseChunk> chunk;
    // Runs long after the producing block has ended, so it captures values, or a pointer to
    // something that the chunk beside it keeps alive.
    std::function<void(const Stored&)> check;
};

// Works in three steps: collect the chunks with their checks, write them in this order through one
// manager, then read the chain of files back. The manager's own chunks are taken out, so that what
// remains can be paired by index with what was handed in.
TEST_F(ChainRoundTripTest, EveryKindComesBackAsItWasHandedIn)
{
    std::vector<Handed> handed;
    const auto add = [&](std::unique_ptr<Store::BaseChunk> chunk, std::function<void(const Stored&)> check) {
        handed.push_back({std::move(chunk), std::move(check)});
    };

    // Each text goes into five kinds of chunk, which gives twenty of them: marker, experiment,
    // processor, view and parameter modification.
    for (const Base::String& text : texts()) {
        auto marker = std::make_unique<WriterTest::Marker>(text, TestChunks::newYear2012);
        add(std::move(marker),
            [text](const Stored& stored) { EXPECT_EQ(decoded<Store::MarkerBodyLayout>(stored).markerData, text); });

        auto experimentChunk = std::make_unique<TestChunks::Experiment>();
        for (int i = 0; i < 7; ++i) {
            // The added digit makes the seven texts differ, so that two exchanged fields are
            // noticed even for the empty text.
            experimentChunk->m_texts[i] = text + Base::String(std::to_wstring(i));
        }
        add(std::move(experimentChunk), [text](const Stored& stored) {
            const Store::ExperimentBody body = decoded<Store::ExperimentBodyLayout>(stored);
            // The order must be that of m_texts, since entry i is expected to end in the digit i.
            const Base::String* fields[] = {&body.experimentName, &body.experimentVersion, &body.description,
                                            &body.experimentPath, &body.projectName,       &body.projectVersion,
                                            &body.projectPath};
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(*fields[i], text + Base::String(std::to_wstring(i)));
            }
        });

        auto processor = std::make_unique<WritingTest::Processor>();
        processor->name = text;
        processor->typeName = text + L"T";
        processor->caption = L"C" + text;
        processor->parameters = {{text, L"v"}, {L"b", text}, {L"a", L""}};
        // Copied now, because processor is empty once it has been moved into add.
        const auto processorParameters = processor->parameters;
        add(std::move(processor), [text, processorParameters](const Stored& stored) {
            const Store::ProcessorBody body = decoded<Store::ProcessorBodyLayout>(stored);
            EXPECT_EQ(body.processorName, text);
            EXPECT_EQ(body.processorTypeName, text + L"T");
            EXPECT_EQ(body.caption, L"C" + text);
            EXPECT_EQ(body.parameters, processorParameters);
        });

        auto view = std::make_unique<WritingTest::View>();
        view->name = text;
        view->caption = text + L"!";
        // Lets the four texts cover both ends of the range: the empty one takes the smallest
        // number, the others the largest.
        view->channel = text.empty() ? INT64_MIN : INT64_MAX;
        // The name given twice shows that order and repetition survive.
        view->processors = {text, L"p2", text};
        view->parameters = {{L"k", text}};
        add(std::move(view), [text](const Stored& stored) {
            const Store::ViewBody body = decoded<Store::ViewBodyLayout>(stored);
            // "Simple2D" stands for the code of the letters 2DSIMPLE.
            EXPECT_EQ(body.viewType, 0x324453494D504C45LL);
            EXPECT_EQ(body.channelID, text.empty() ? INT64_MIN : INT64_MAX);
            EXPECT_EQ(body.viewName, text);
            EXPECT_EQ(body.caption, text + L"!");
            EXPECT_EQ(body.processors, (std::vector<Base::String>{text, L"p2", text}));
            EXPECT_EQ(body.parameters, (std::map<Base::String, Base::String>{{L"k", text}}));
        });

        auto modification = std::make_unique<TestChunks::EEParamMod>();
        modification->m_instanceName = text;
        modification->m_parameterName = text + L"p";
        modification->m_unit = L"\u00B5m";
        modification->m_valueType = Base::ValueString;
        modification->m_value = std::make_unique<Base::VString>(text);
        // Extreme numbers stand both as key and as value, so exchanged halves of a pair would be
        // noticed.
        modification->m_axisPositions = {{INT64_MIN, -1}, {0, INT64_MAX}, {7, 0}};
        add(std::move(modification), [text](const Stored& stored) {
            const Store::EEParamModBody body = decoded<Store::EEParamModBodyLayout>(stored);
            EXPECT_EQ(body.instanceName, text);
            EXPECT_EQ(body.parameterName, text + L"p");
            EXPECT_EQ(body.unitName, Base::String(L"\u00B5m"));
            EXPECT_EQ(body.valueType, Base::ValueString);
            // A fatal failure leaves this check only; the chunks behind it are still compared.
            ASSERT_NE(body.value, nullptr);
            EXPECT_EQ(body.value->toString(), text);
            EXPECT_EQ(body.axisPositions, (std::map<int64_t, int64_t>{{INT64_MIN, -1}, {0, INT64_MAX}, {7, 0}}));
        });
    }

    for (int cause = 1; cause <= 8; ++cause) {
        add(std::make_unique<TestChunks::Incident>(static_cast<Store::ChunkIncidentCause::Kind>(cause)),
            [cause](const Stored& stored) {
                // Two different causes: the one in the body runs from 1 to 8, while the one in the
                // header is 1 for all of these incidents.
                EXPECT_EQ(decoded<Store::IncidentBodyLayout>(stored).cause, cause);
                EXPECT_EQ(stored.cause, 1);
            });
    }
    // These have the same kind as the chunk with which the manager numbers its files. That is why
    // the manager's own chunks are later left out by position and not by kind.
    for (int number : {INT_MIN, 0, INT_MAX}) {
        add(std::make_unique<TestChunks::FileSeq>(number), [number](const Stored& stored) {
            EXPECT_EQ(decoded<Store::FileSeqBodyLayout>(stored).sequenceNumber, number);
        });
    }
    add(std::make_unique<TestChunks::ExpStructMod>(), [](const Stored& stored) {
        // Called for the checks inside it; there is no field to compare, as the chunk is a bare
        // header of 16 bytes.
        decoded<Store::ExpStructModBodyLayout>(stored);
        EXPECT_EQ(stored.bytes.size(), 16u);
    });

    // The largest raw increments become 2^63 as a Double, which stands for the largest 64-bit number.
    for (const int64_t raw : {INT64_MIN, INT64_MIN + 1, int64_t(-1), int64_t(0), INT64_MAX - 511, INT64_MAX}) {
        auto move = std::make_unique<TestChunks::EEParamMod>();
        move->m_instanceName = L"Scanner";
        move->m_parameterName = L"Move";
        move->m_valueType = Base::ValueMoveVectorPair;
        // The complement takes the second vector to the other end of the range: INT64_MIN becomes
        // INT64_MAX, and 0 becomes -1. Exchanged vectors would show in the increments and in the
        // time bases.
        move->m_value = std::make_unique<Base::VMoveVectorPair>(Base::MoveVectorPair(
            Base::MoveVector(Base::RawValue(raw), INT_MIN), Base::MoveVector(Base::RawValue(~raw), INT_MAX)));
        add(std::move(move), [raw](const Stored& stored) {
            const Store::EEParamModBody body = decoded<Store::EEParamModBodyLayout>(stored);
            ASSERT_NE(body.value, nullptr);
            EXPECT_EQ(body.valueType, Base::ValueMoveVectorPair);
            const Base::MoveVectorPair pair = body.value->toMoveVectorPair();
            // As the Double that the file holds, truncated toward zero.
            const auto expected = [](int64_t value) {
                const double stored = static_cast<double>(value);
                // The literal is itself rounded to 2^63. The comparison must come first, since
                // casting a Double that large to int64_t is undefined. INT64_MAX - 511 lies
                // halfway between 2^63 - 1024 and 2^63, is rounded up and comes back as INT64_MAX;
                // INT64_MIN + 1 comes back as INT64_MIN.
                return stored >= 9223372036854775807.0 ? INT64_MAX : static_cast<int64_t>(stored);
            };
            EXPECT_EQ(pair.getFirstMoveVector().getIncrement().toInt64(), expected(raw));
            EXPECT_EQ(pair.getFirstMoveVector().getTimeBase(), INT_MIN);
            EXPECT_EQ(pair.getSecondMoveVector().getIncrement().toInt64(), expected(~raw));
            EXPECT_EQ(pair.getSecondMoveVector().getTimeBase(), INT_MAX);
        });
    }

    auto parameters = std::make_unique<TestChunks::EEParams>();
    // An instance without parameters, which has to come back as well. It is added first but
    // expected last.
    parameters->addInstance(L"\u00DCbrig");
    parameters->addParameter(L"Z", L"int", Base::ValueInteger, L"", std::make_unique<Base::Integer>(INT_MIN));
    parameters->addParameter(L"Z", L"max", Base::ValueInteger, L"", std::make_unique<Base::Integer>(INT_MAX));
    // Minus zero compares equal to zero, so only its sign bit can tell whether it was kept.
    parameters->addParameter(L"Z", L"double", Base::ValueDouble, L"V", std::make_unique<Base::Double>(-0.0));
    parameters->addParameter(L"A", L"xy", Base::ValueXYPair, L"m",
                             std::make_unique<Base::VXYPair>(Base::XYPair(-1.0e300, 4.5)));
    add(std::move(parameters), [](const Stored& stored) {
        const Store::EEParamsBody body = decoded<Store::EEParamsBodyLayout>(stored);
        ASSERT_EQ(body.instances.size(), 3u);
        // The instances come back ordered by name and not as added: A, Z and then the one starting
        // with U+00DC, whose code is above that of Z. The parameters of Z keep the order in which
        // they were added; by name, "double" would be first.
        EXPECT_EQ(body.instances[0].name, Base::String(L"A"));
        EXPECT_EQ(body.instances[1].name, Base::String(L"Z"));
        EXPECT_EQ(body.instances[2].name, Base::String(L"\u00DCbrig"));
        ASSERT_EQ(body.instances[1].parameters.size(), 3u);
        EXPECT_EQ(body.instances[1].parameters[0].value->toInt(), INT_MIN);
        EXPECT_EQ(body.instances[1].parameters[1].value->toInt(), INT_MAX);
        EXPECT_TRUE(std::signbit(body.instances[1].parameters[2].value->toDouble()));
        EXPECT_EQ(body.instances[0].parameters[0].value->toXYPair().getX(), -1.0e300);
        EXPECT_EQ(body.instances[0].parameters[0].unit, Base::String(L"m"));
    });

    auto structure = std::make_unique<TestChunks::ExpStruct>();
    structure->m_name = L"S\u00E9";
    structure->m_description = Base::String(500, L'd');
    structure->m_structures.push_back(std::make_unique<TestChunks::Structure>());
    // A plain pointer into the structure, to be used only before the structure is moved into add.
    auto* instance = structure->m_structures[0]->addNewExperimentElementInstance(L"I", L"T", L"");
    instance->setDeploymentParameter(L"k", L"\u00E4");
    structure->m_structures[0]->addNewConnection(L"I", L"out", L"J", L"in", L"red");
    add(std::move(structure), [](const Stored& stored) {
        const Store::ExpStructBody body = decoded<Store::ExpStructBodyLayout>(stored);
        EXPECT_EQ(body.name, Base::String(L"S\u00E9"));
        // No version was set above, and the file gives an empty text for it.
        EXPECT_EQ(body.version, Base::String());
        EXPECT_EQ(body.description, Base::String(500, L'd'));
        ASSERT_EQ(body.instances.size(), 1u);
        EXPECT_EQ(body.instances[0].deploymentParameters,
                  (std::vector<std::pair<Base::String, Base::String>>{{L"k", L"\u00E4"}}));
        ASSERT_EQ(body.connections.size(), 1u);
        ASSERT_EQ(body.connections[0].targets.size(), 1u);
        // The last argument of addNewConnection, "red", has no field of its own here: it comes
        // back in brackets behind the port name.
        EXPECT_EQ(body.connections[0].targets[0].portName, Base::String(L"in[red]"));
    });

    auto ccs = std::make_unique<TestChunks::CCS>();
    // The numbers in this chunk are mostly at the ends of their ranges, but still refer to each
    // other: axis INT64_MAX is the master of the channel and the axis of the scan, and channel -5
    // is the master of the channel data and one of the scan's channels.
    ccs->m_rootAxisID = INT64_MIN;
    Store::ChunkCCS::AxisDescription axis;
    axis.m_axisID = INT64_MAX;
    axis.m_masterAxisID = INT64_MIN;
    axis.m_name = L"Root::\u00C5";
    axis.m_scanFunctionTypeName = L"linear";
    axis.m_numberOfClocks = INT_MAX;
    axis.m_numberOfIterations = -1;
    axis.m_tableSets = {{INT64_MAX, {{INT_MIN, INT_MAX, 0}}}};
    ccs->m_axes.push_back(axis);
    Store::ChunkCCS::ChannelDescription channel;
    channel.m_channelID = -5;
    channel.m_masterAxisID = INT64_MAX;
    channel.m_name = L"I(V)";
    channel.m_filterFactor = INT_MIN;
    channel.m_unitName = L"\u00C5";
    channel.m_transferFunctionName = L"TFF_Linear1D";
    channel.m_transferFunctionParameters = {{L"Factor", -2.5}, {L"Offset", 1.0e-300}};
    ccs->m_channels.push_back(channel);
    Store::ChunkCCS::ChannelDataDescription data;
    data.m_channelDataID = 0;
    data.m_masterChannelID = -5;
    data.m_name = L"";
    data.m_dimensions = INT_MAX;
    data.m_itemLength = 4;
    ccs->m_channelData.push_back(data);
    Store::ChunkCCS::ScanDescription scan;
    scan.m_axisID = INT64_MAX;
    scan.m_unit = L"\u00C5";
    scan.m_values = {-7, -3, -0.5, 0.25, 3, false};
    scan.m_channelIDs = {-5, INT64_MIN};
    ccs->m_scans.push_back(scan);
    // Moving the unique_ptr does not move the chunk, so the address stays good as long as handed
    // owns it. Capturing the unique_ptr itself is impossible, because std::function needs a
    // callable that can be copied.
    const TestChunks::CCS* ccsSource = ccs.get();
    add(std::move(ccs), [ccsSource](const Stored& stored) {
        const Store::CCSBody body = decoded<Store::CCSBodyLayout>(stored);
        EXPECT_EQ(body.rootAxisID, INT64_MIN);
        EXPECT_EQ(body.axes, ccsSource->m_axes);
        EXPECT_EQ(body.channels, ccsSource->m_channels);
        EXPECT_EQ(body.channelData, ccsSource->m_channelData);
        EXPECT_EQ(body.scans, ccsSource->m_scans);
    });

    // 4096 is small enough to spread the chunks over several files; the bricklet test passes 1 <<
    // 20 and stays within one result file.
    auto manager =
        std::make_unique<Manager>(L"Writer", WritingTest::makeFileInformation(folder.path().string(), 4096, true),
                                  &experiment, &project, nullptr);
    for (const Handed& chunk : handed) {
        // Stops at the first refused chunk, because every later comparison depends on all of them
        // being in the files.
        ASSERT_TRUE(manager->writeEntry(*chunk.chunk));
    }
    // Must come before the reset, which takes the list of names away with the manager.
    const std::vector<Base::String> files = manager->getFileNames();
    // The files are read only once the manager is gone, so whatever it still does to them while
    // being destroyed is part of what is tested.
    manager.reset();
    // With fewer files the links between them would hardly be tested.
    ASSERT_GT(files.size(), 3u);

    std::vector<Stored> all;
    for (size_t n = 0; n < files.size(); ++n) {
        const std::vector<Stored> chunks = chunksOf(files[n].getString(false));
        ASSERT_FALSE(chunks.empty());
        // Every file opens with its number, every file but the last ends with a link to the next.
        const size_t sequenceAt = n == 0 ? 2 : 0;
        ASSERT_GT(chunks.size(), sequenceAt);
        // Files are numbered from 1, while n counts from 0.
        EXPECT_EQ(decoded<Store::FileSeqBodyLayout>(chunks[sequenceAt]).sequenceNumber, static_cast<int>(n + 1));
        if (n + 1 < files.size()) {
            const Store::ChainBody link = decoded<Store::ChainBodyLayout>(chunks.back());
            EXPECT_EQ(link.sequenceNumber, static_cast<int>(n + 2));
            // The link holds the bare file name, without the folder.
            EXPECT_EQ(link.fileName.getString(false), std::filesystem::path(files[n + 1].getString(false)).filename());
            EXPECT_EQ(chunks.back().cause, 0);
        } else {
            // The last file has nothing to point to, so it must not end with a link.
            EXPECT_NE(chunks.back().id, static_cast<int32_t>(Store::ChunkKinds::chnk_Chain));
        }
        for (size_t i = 0; i < chunks.size(); ++i) {
            // Leaves out what the manager wrote by itself: the number of each file, the link at
            // the end of every file but the last, and the five chunks that open the first file, of
            // which the number is the third. Were the first file to have 8 chunks, those at 5 and
            // 6 would be kept.
            if (i == sequenceAt || (n + 1 < files.size() && i + 1 == chunks.size()) || (n == 0 && i < 5)) {
                continue;
            }
            all.push_back(chunks[i]);
        }
    }
    // Pairing by index makes sense only when both lists are equally long, so a difference ends the
    // test here.
    ASSERT_EQ(all.size(), handed.size());
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("chunk " + std::to_string(i) + " in " + all[i].file);
        EXPECT_EQ(all[i].timeStamp, static_cast<int32_t>(handed[i].chunk->getHeaderInformation().getTimeStamp()));
        EXPECT_EQ(all[i].cause, handed[i].chunk->getHeaderInformation().getReason());
        // Runs under the trace above, so a failure inside the check also names the chunk and its
        // file.
        handed[i].check(all[i]);
    }
}

}  // namespace ChainRoundTrip

namespace ChainRoundTrip {

// A bricklet whose every field is set apart from the others, with Int16 items.
std::unique_ptr<TestChunks::TypedBricklet<int16_t>> bricklet(const Base::String& channel, std::vector<int16_t> items,
                                                             bool interim)
{
    auto chunk = std::make_unique<TestChunks::TypedBricklet<int16_t>>(std::move(items), 0);
    chunk->m_channelName = channel;
    chunk->m_interims = interim;
    chunk->m_channelDataID = INT64_MIN;
    chunk->m_sequenceNumber = INT_MAX;
    // Run and cycle count appear in the name of the data file: 2 and 7 give the "2_7" that the
    // test below expects.
    chunk->m_runCount = 2;
    chunk->m_cycleCount = 7;
    chunk->m_startIndex = INT64_MAX;
    chunk->m_maxNumberOfData = INT_MAX;
    // Counted from the chunk, because items has been moved from by now.
    chunk->m_numberOfData = static_cast<int>(chunk->m_items.size());
    chunk->m_dataTypeCode = Store::ChunkBrickletDataTypeCode::SI16;
    chunk->m_sizeOfDataItem = 2;
    chunk->m_domains = {{INT_MIN, 1}, {0, INT_MAX}, {5, 0}};
    return chunk;
}

void expectBricklet(const Stored& stored, const TestChunks::TypedBricklet<int16_t>& source)
{
    const Store::BrickletBody body = decoded<Store::BrickletBodyLayout>(stored);
    EXPECT_EQ(body.channelDataID, source.m_channelDataID);
    EXPECT_EQ(body.sequenceNumber, source.m_sequenceNumber);
    EXPECT_EQ(body.startIndex, source.m_startIndex);
    EXPECT_EQ(body.maxNumberOfData, source.m_maxNumberOfData);
    EXPECT_EQ(body.numberOfData, source.m_numberOfData);
    EXPECT_EQ(body.itemCode, Base::String(L"SI16"));
    // The source says 2 bytes an item, yet the body reports 4 while the code remains SI16: the
    // items come back widened to 32 bits, as the comparison of the data below shows too.
    EXPECT_EQ(body.itemSize, 4);
    // The source holds its domains in a map, so the pairs read from the file are put into one as
    // well; their order in the file does not count.
    const std::map<int, int> domains(body.domains.begin(), body.domains.end());
    EXPECT_EQ(domains, source.m_domains);
    EXPECT_EQ(body.data, std::vector<int32_t>(source.m_items.begin(), source.m_items.end()));
    EXPECT_EQ(stored.timeStamp, static_cast<int32_t>(TestChunks::newYear2012));
}

std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted to be comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Interim bricklets go to the interim file, the final one to its data file behind a reference in
// the result file; without data files the bricklets stand in the result file themselves.
TEST_F(ChainRoundTripTest, BrickletsComeBackFromDataInterimAndResultFiles)
{
    const Base::String channel = L"\u00C5.fwd";
    // Only the part of the channel name before the dot gets into the file name; "fwd" does not.
    const std::string dataFile = "B--2_7.\u00C5_zelb";
    {
        auto manager = std::make_unique<Manager>(
            L"Writer", WritingTest::makeFileInformation(folder.path().string(), 1 << 20, true), &experiment, &project,
            nullptr);
        const auto first = bricklet(channel, {INT16_MIN, -1, 0, 1, INT16_MAX}, true);
        ASSERT_TRUE(manager->writeEntry(*first));
        // Read while the manager still lives, as the interim file is gone from the folder by the
        // end of this block.
        std::vector<Stored> interim = chunksOf(folder.file(dataFile + "$$pdstemp"));
        ASSERT_EQ(interim.size(), 1u);
        expectBricklet(interim[0], *first);

        const auto second = bricklet(channel, {3}, true);
        ASSERT_TRUE(manager->writeEntry(*second));
        interim = chunksOf(folder.file(dataFile + "$$pdstemp"));
        // Still one chunk: the second interim bricklet has replaced the first and was not added
        // behind it.
        ASSERT_EQ(interim.size(), 1u);
        expectBricklet(interim[0], *second);

        const auto final = bricklet(channel, std::vector<int16_t>(20000, -2), false);
        ASSERT_TRUE(manager->writeEntry(*final));
        const std::vector<Stored> data = chunksOf(folder.file(dataFile));
        ASSERT_EQ(data.size(), 1u);
        expectBricklet(data[0], *final);
    }
    // Checked after the manager is destroyed: the interim file must have disappeared. The data
    // file sorts first because '-' comes before '_'.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{dataFile, "B_0001.zelb"}));
    const std::vector<Stored> result = chunksOf(folder.file("B_0001.zelb"));
    // Five opening chunks and one reference. The two interim bricklets leave no trace in the
    // result file.
    ASSERT_EQ(result.size(), 6u);
    EXPECT_EQ(decoded<Store::BrickletReferenceBodyLayout>(result[5]).fileName.getString(false), dataFile);

    TemporaryFolder inResult;
    {
        // The last argument of makeFileInformation is false this time, which turns the data files
        // off.
        auto manager = std::make_unique<Manager>(
            L"Writer", WritingTest::makeFileInformation(inResult.path().string(), 1 << 20, false), &experiment,
            &project, nullptr);
        const auto interim = bricklet(channel, {9, 8}, true);
        const auto empty = bricklet(channel, {}, false);
        ASSERT_TRUE(manager->writeEntry(*interim));
        ASSERT_TRUE(manager->writeEntry(*empty));
        const std::vector<Stored> chunks = chunksOf(inResult.file("B_0001.zelb"));
        // Five opening chunks and both bricklets: without data files the interim one is kept and
        // the final one stands behind it.
        ASSERT_EQ(chunks.size(), 7u);
        expectBricklet(chunks[5], *interim);
        // A bricklet without items is written too, and its other fields come back complete.
        expectBricklet(chunks[6], *empty);
    }
    EXPECT_EQ(namesIn(inResult.path()), std::vector<std::string>{"B_0001.zelb"});
}

}  // namespace ChainRoundTrip
