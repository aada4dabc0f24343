// One chunk of every kind read with the store's reader classes at every detail level, in both input
// modes, and every getter checked.
#include "ChunkFixtures.h"

#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/XYPair.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBrickletReference.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkChain.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParamMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEOED.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStruct.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStructMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkFileSeq.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkIncident.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkProcessor.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace ChunkFixtures;
using Store::ChunkCCS;
using Store::DSPFBaseChunkReader;
using ::testing::ElementsAre;
using ::testing::Pair;

using Level = DSPFBaseChunkReader::enDetailLevel;

// Checks a reader after a read at a level; `parsed` is false when the body was stepped over.
using Check = std::function<void(DSPFBaseChunkReader& reader, bool parsed, Level level)>;

// One row of the table behind the main test. The letters are held as a pointer to a five-character
// array, so the array must outlive the row and keeps its size when it is dereferenced for
// fourLetters. The make function returns a new object that the caller has to own.
struct KindCase {
    const char* name;
    const char (*letters)[5];
    Fields body;
    std::function<DSPFBaseChunkReader*()> make;
    Check check;
};

// Casts the base reference back to the concrete reader. A row that pairs a maker with the wrong
// check ends in an exception, which GoogleTest reports as a failure, instead of in undefined
// behaviour.
template <class T> T& as(DSPFBaseChunkReader& reader)
{
    T* typed = dynamic_cast<T*>(&reader);
    if (typed == nullptr) {
        throw std::logic_error("reader of the wrong class");
    }
    return *typed;
}

// As in the other checks, the unread case comes first and returns early: after a header-only read
// the getters must still answer, with the values of a newly made reader.
void checkMeta(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& meta = as<Store::DSPFInChunkMeta>(reader);
    if (!parsed) {
        EXPECT_EQ(meta.getFileCreatorName(), L"");
        EXPECT_EQ(meta.getTimeStamp(), 0);
        return;
    }
    EXPECT_EQ(meta.getFileCreatorName(), L"Kestrelle Writer");
    EXPECT_EQ(meta.getFileCreatorVersion(), L"2.1.0");
    EXPECT_EQ(meta.getFileUserName(), L"jdoe");
    EXPECT_EQ(meta.getFileAccountName(), L"DOM\\jdoe");
    // The stamp was written as INT32_MIN; a reader that took it as unsigned would give 2147483648
    // here.
    EXPECT_EQ(meta.getTimeStamp(), -2147483648LL);
    // The key length is returned as stored, in bytes, while the word list holds only whole 4-byte
    // words: 10 / 4 gives 2, and the spare bytes 0x33 0x33 must not turn up as a third word.
    EXPECT_EQ(meta.getKeyLength(), 10);
    EXPECT_THAT(meta.getKeyWords(), ElementsAre(0x11111111, 0x22222222));
}

void checkExperiment(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& experiment = as<Store::DSPFInChunkExperiment>(reader);
    if (!parsed) {
        EXPECT_EQ(experiment.getExperimentName(), L"");
        return;
    }
    EXPECT_EQ(experiment.getExperimentName(), L"STM Topography");
    EXPECT_EQ(experiment.getExperimentVersion(), L"1.2");
    EXPECT_EQ(experiment.getDescription(), L"A scan");
    EXPECT_EQ(experiment.getExperimentPath(), L"C:/Exp/stm.vexp");
    EXPECT_EQ(experiment.getProjectName(), L"Project");
    EXPECT_EQ(experiment.getProjectVersion(), L"7");
    EXPECT_EQ(experiment.getProjectPath(), L"C:/Proj");
}

void checkExpStruct(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& chunk = as<Store::DSPFInChunkExpStruct>(reader);
    const std::vector<const Store::ExperimentStructure*> structures = chunk.getExperimentStructures();
    // The structure exists before the body is read, so this holds at every level; the assertion
    // also guards the index in the next line.
    ASSERT_EQ(structures.size(), 1u);
    // Compares addresses, not contents: the list must point at the chunk's own structure and not
    // at a copy.
    EXPECT_EQ(structures[0], &chunk.getStructure());
    const Store::ExperimentStructureImpl& structure = chunk.getStructure();
    if (!parsed) {
        EXPECT_EQ(chunk.getName(), L"");
        EXPECT_EQ(structure.getExperimentElementInstanceCount(), 0);
        return;
    }
    EXPECT_EQ(chunk.getName(), L"Structure");
    EXPECT_EQ(chunk.getVersion(), L"3.0");
    EXPECT_EQ(chunk.getDescription(), L"The set-up");
    ASSERT_EQ(structure.getExperimentElementInstanceCount(), 2);
    const Store::ExperimentElementInstance& scan = *structure.getExperimentElementInstances()[0];
    EXPECT_EQ(scan.getName(), L"Scan");
    EXPECT_EQ(scan.getElementType(), L"Scanner");
    EXPECT_EQ(scan.getCatalogName(), L"Catalog A");
    const std::vector<Base::String> names = scan.getDeploymentParameterNames();
    // The matcher compares standard strings, so the names are converted first. Gain and Mode are
    // expected in this order, which is both the order in the file and the alphabetical one.
    EXPECT_THAT(std::vector<std::wstring>(names.begin(), names.end()), ElementsAre(L"Gain", L"Mode"));
    EXPECT_EQ(structure.getExpElDeploymentParameter(L"Scan", L"Mode"), L"fast");
    EXPECT_EQ(structure.getExpElInstanceType(L"Tip"), L"Probe");
    // Both entry forms are read; the pair the older form repeats is held once.
    EXPECT_THAT(structure.getConnections(),
                ::testing::UnorderedElementsAre(Pair(L"Scan.out", L"Tip.in"), Pair(L"Scan.out", L"Scan.in[red]")));
}

void checkCCS(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& ccs = as<Store::DSPFInChunkCCS>(reader);
    std::vector<ChunkCCS::AxisDescription> axes;
    std::vector<ChunkCCS::ChannelDescription> channels;
    std::vector<ChunkCCS::ChannelDataDescription> channelData;
    std::vector<ChunkCCS::ScanDescription> scans;
    // Each list getter reports through its return value whether its part of the body was read, so
    // the expected result is simply the parsed flag.
    EXPECT_EQ(ccs.getAxisDescriptions(axes), parsed);
    EXPECT_EQ(ccs.getChannelDescriptions(channels), parsed);
    EXPECT_EQ(ccs.getChannelDataDescriptions(channelData), parsed);
    EXPECT_EQ(ccs.getScanDescriptions(scans), parsed);
    // This stays null for a read body too, which is why it is checked before the early return.
    EXPECT_EQ(ccs.getAxisParameters(), nullptr);
    if (!parsed) {
        EXPECT_EQ(ccs.getRootAxisID(), 0);
        EXPECT_EQ(ccs.getAxisDescription(10), nullptr);
        return;
    }
    EXPECT_EQ(ccs.getRootAxisID(), 1);
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].m_axisID, 10);
    EXPECT_EQ(axes[0].m_masterAxisID, 1);
    EXPECT_EQ(axes[0].m_name, L"Scan::X");
    EXPECT_EQ(axes[0].m_scanFunctionTypeName, L"linear");
    // Clocks, iterations and table sets come from the CHCS part, whereas name and master axis come
    // from DICT. The values checked here therefore show that the two records were joined through
    // id 10.
    EXPECT_EQ(axes[0].m_numberOfClocks, 100);
    EXPECT_EQ(axes[0].m_numberOfIterations, 1);
    ASSERT_EQ(axes[0].m_tableSets.size(), 1u);
    EXPECT_EQ(axes[0].m_tableSets[0].m_triggerAxisID, 10);
    ASSERT_EQ(axes[0].m_tableSets[0].m_triplets.size(), 1u);
    EXPECT_EQ(axes[0].m_tableSets[0].m_triplets[0].m_stop, 99);
    EXPECT_EQ(axes[1].m_numberOfIterations, 2);
    EXPECT_TRUE(axes[1].m_tableSets.empty());
    ASSERT_NE(ccs.getAxisDescription(11), nullptr);
    EXPECT_EQ(ccs.getAxisDescription(11)->m_name, L"Scan::Y");
    // Axis 12 is in none of the parts, and a look-up for an unknown id gives null.
    EXPECT_EQ(ccs.getAxisDescription(12), nullptr);

    ASSERT_EQ(channels.size(), 2u);
    const ChunkCCS::ChannelDescription* z = ccs.getChannelDescription(20);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->m_masterAxisID, 10);
    EXPECT_EQ(z->m_name, L"Z");
    EXPECT_EQ(z->m_filterFactor, 4);
    // The transfer function's unit replaces the dictionary's.
    EXPECT_EQ(z->m_unitName, L"nm");
    EXPECT_EQ(z->m_transferFunctionName, L"TFF_Linear1D");
    EXPECT_THAT(z->m_transferFunctionParameters, ElementsAre(Pair(L"Factor", 2.5), Pair(L"Offset", -0.125)));
    const ChunkCCS::ChannelDescription* i = ccs.getChannelDescription(21);
    ASSERT_NE(i, nullptr);
    // Channel 21 has no characteristics record, so its filter factor keeps the default of 1; its
    // unit still comes from the transfer part, which replaces A with pA.
    EXPECT_EQ(i->m_filterFactor, 1);
    EXPECT_EQ(i->m_unitName, L"pA");
    EXPECT_TRUE(i->m_transferFunctionParameters.empty());

    ASSERT_EQ(channelData.size(), 3u);
    ASSERT_NE(ccs.getChannelDataDescription(30), nullptr);
    // The characteristics hold a record for channel data 30 only, so 30 has 2 dimensions while 31
    // further down stays at 0.
    EXPECT_EQ(ccs.getChannelDataDescription(30)->m_dimensions, 2);
    EXPECT_EQ(ccs.getChannelDataDescription(30)->m_itemLength, 4);
    ASSERT_NE(ccs.getChannelDataDescription(31), nullptr);
    // Id 31 occurs twice, as I.Forward and I.Backward. The list keeps both, hence its size of 3,
    // but the look-up stops at the first.
    EXPECT_EQ(ccs.getChannelDataDescription(31)->m_name, L"I.Forward");
    EXPECT_EQ(ccs.getChannelDataDescription(31)->m_dimensions, 0);

    ASSERT_EQ(scans.size(), 3u);
    ChunkCCS::ScanDescription x;
    ASSERT_TRUE(ccs.getScanDescription(10, x));
    EXPECT_EQ(x.m_unit, L"nm");
    EXPECT_EQ(x.m_values.m_rawStart, 0);
    // The points are reduced to a start, a step and a count. From raw values 0, 5, 10 the step is
    // 5, and from 0, 1.5, 3 the physical step is 1.5.
    EXPECT_EQ(x.m_values.m_rawStep, 5);
    EXPECT_DOUBLE_EQ(x.m_values.m_start, 0.0);
    EXPECT_DOUBLE_EQ(x.m_values.m_step, 1.5);
    EXPECT_EQ(x.m_values.m_count, 3);
    EXPECT_FALSE(x.m_values.m_forwardAndBack);
    EXPECT_THAT(x.m_channelIDs, ElementsAre(20));
    ChunkCCS::ScanDescription y;
    ASSERT_TRUE(ccs.getScanDescription(11, y));
    // The raw points are -2, 1, 1, -2, so the second half mirrors the first. The step is taken on
    // the way forward: 1 - (-2) = 3 raw and 0.25 - (-0.5) = 0.75 physical.
    EXPECT_TRUE(y.m_values.m_forwardAndBack);
    EXPECT_EQ(y.m_values.m_rawStart, -2);
    EXPECT_EQ(y.m_values.m_rawStep, 3);
    EXPECT_DOUBLE_EQ(y.m_values.m_step, 0.75);
    EXPECT_TRUE(y.m_channelIDs.empty());
    ChunkCCS::ScanDescription unknown;
    ASSERT_TRUE(ccs.getScanDescription(99, unknown));
    EXPECT_FALSE(unknown.m_values.m_forwardAndBack);
    // Axis 99 has a single point, raw 7 and physical 7.5. There is no second point to take a
    // difference from, so the step is 0.
    EXPECT_EQ(unknown.m_values.m_rawStep, 0);
    EXPECT_DOUBLE_EQ(unknown.m_values.m_start, 7.5);

    // An axis without scan values leaves the caller's record alone.
    ChunkCCS::ScanDescription untouched;
    untouched.m_unit = L"keep";
    untouched.m_values.m_count = 42;
    EXPECT_FALSE(ccs.getScanDescription(12, untouched));
    EXPECT_EQ(untouched.m_unit, L"keep");
    EXPECT_EQ(untouched.m_values.m_count, 42);
}

void checkEEParams(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& params = as<Store::DSPFInChunkEEParams>(reader);
    // A miss yields a value object that prints as Invalid and never null, so callers can use the
    // result without a test. This is checked before the early return because it holds for an
    // unread chunk as well.
    const Base::Value* invalid = params.getParameterValue(L"Scan", L"Nothing");
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->toString(), L"Invalid");
    // One object for every miss, of this reader and of any other.
    EXPECT_EQ(params.getParameterValue(L"Nothing", L"Gain"), invalid);
    EXPECT_EQ(Store::DSPFInChunkEEParams().getParameterValue(L"Scan", L"Nothing"), invalid);
    EXPECT_EQ(params.getParameterUnit(L"Nothing", L"Gain"), L"Invalid");
    if (!parsed) {
        EXPECT_TRUE(params.getParameterDirectory().empty());
        return;
    }
    using Entry = std::pair<Base::String, int>;
    // The numbers in the directory are the types of the decoded values, not the form numbers
    // stored in the file: Size is written with form 2 and listed as 10, Table with form 1 and
    // listed as 9. Both levels come out sorted by name.
    const Store::ChunkEEParams::ParameterDirectory directory = params.getParameterDirectory();
    EXPECT_THAT(directory,
                ElementsAre(Pair(L"Scan", ElementsAre(Entry(L"Gain", 2), Entry(L"Move", 6), Entry(L"Size", 10))),
                            Pair(L"Tip", ElementsAre(Entry(L"Pair", 7), Entry(L"Table", 9)))));
    // The later Gain replaced the earlier.
    EXPECT_DOUBLE_EQ(params.getParameterValue(L"Scan", L"Gain")->toDouble(), 4.5);
    // The unit is replaced together with the value: the first Gain was in V, the second in A.
    EXPECT_EQ(params.getParameterUnit(L"Scan", L"Gain"), L"A");
    EXPECT_EQ(params.getParameterUnit(L"Scan", L"Size"), L"m");
    EXPECT_EQ(params.getParameterUnit(L"Tip", L"Table"), L"");
    const Base::XYPair& size = params.getParameterValue(L"Scan", L"Size")->toXYPair();
    EXPECT_DOUBLE_EQ(size.getX(), 1.5);
    EXPECT_DOUBLE_EQ(size.getY(), -2.0);
    const Base::MoveVector& move = params.getParameterValue(L"Scan", L"Move")->toMoveVector();
    // The increment is stored as the double -7.9 and converted to an integer by cutting towards
    // zero, which gives -7; rounding down would give -8.
    EXPECT_EQ(move.getIncrement().toInt64(), -7);
    EXPECT_EQ(move.getTimeBase(), 10);
    const Base::Tableset& table = params.getParameterValue(L"Tip", L"Table")->toTableset();
    ASSERT_EQ(table.getElementCount(), 2);
    ASSERT_EQ(table.getElementTripletCount(0), 1);
    EXPECT_EQ(table.getElementTriplet(0, 0).getStart(), 1);
    EXPECT_EQ(table.getElementTriplet(0, 0).getEnd(), 2);
    EXPECT_EQ(table.getElementTriplet(0, 0).getStep(), 3);
    // The second element was written with no triplets. It must still be counted, because otherwise
    // later elements would move to a lower index.
    EXPECT_EQ(table.getElementTripletCount(1), 0);
    const Base::MoveVectorPair& pair = params.getParameterValue(L"Tip", L"Pair")->toMoveVectorPair();
    // The same cut applies to both halves of the pair: 2.9 becomes 2 and -2.9 becomes -2.
    EXPECT_EQ(pair.getFirstMoveVector().getIncrement().toInt64(), 2);
    EXPECT_EQ(pair.getSecondMoveVector().getIncrement().toInt64(), -2);
    EXPECT_EQ(pair.getSecondMoveVector().getTimeBase(), 2);
    // The fallback is one object, for every chunk.
    EXPECT_EQ(params.getParameterValue(L"Tip", L"Gain"), invalid);
    EXPECT_EQ(Store::DSPFInChunkEEParams().getParameterValue(L"a", L"b"), invalid);
}

void checkEEParamMod(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& mod = as<Store::DSPFInChunkEEParamMod>(reader);
    if (!parsed) {
        // Unlike the EEParams reader, which answers a miss with its Invalid object, this one
        // returns null until a body has been read.
        EXPECT_EQ(mod.getParameterValue(), nullptr);
        EXPECT_EQ(mod.getParameterValueType(), 0);
        EXPECT_TRUE(mod.getAxisPositions().empty());
        return;
    }
    EXPECT_EQ(mod.getInstanceName(), L"Scan");
    EXPECT_EQ(mod.getParameterName(), L"Gain");
    EXPECT_EQ(mod.getParameterUnit(), L"V");
    ASSERT_NE(mod.getParameterValue(), nullptr);
    EXPECT_EQ(mod.getParameterValue()->toString(), L"abc");
    // The value abc is a string, listed as type 5; the double in checkEEParams is listed as type
    // 2.
    EXPECT_EQ(mod.getParameterValueType(), 5);
    // A later position of an axis replaces an earlier one.
    EXPECT_THAT(mod.getAxisPositions(), ElementsAre(Pair(10, 300), Pair(11, -200)));
}

void checkProcessor(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& processor = as<Store::DSPFInChunkProcessor>(reader);
    if (!parsed) {
        EXPECT_EQ(processor.getProcessorName(), L"");
        EXPECT_TRUE(processor.getProcessorParameters().empty());
        return;
    }
    EXPECT_EQ(processor.getProcessorName(), L"S1");
    EXPECT_EQ(processor.getProcessorTypeName(), L"Smoother");
    EXPECT_EQ(processor.getCaption(), L"Smoothing");
    // The pairs are sorted by name, so Mode comes before Width although the file starts with
    // Width. Of the two Width entries the later one, 7, is kept.
    EXPECT_THAT(processor.getProcessorParameters(), ElementsAre(Pair(L"Mode", L"fast"), Pair(L"Width", L"7")));
}

void checkView(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& view = as<Store::DSPFInChunkView>(reader);
    // The type name is empty even after the body was read; the type is available only as the
    // number checked below.
    EXPECT_EQ(view.getViewTypeName(), L"");
    if (!parsed) {
        EXPECT_EQ(view.getViewType(), 0);
        EXPECT_EQ(view.getChannelID(), 0);
        return;
    }
    EXPECT_EQ(view.getViewName(), L"Topo");
    EXPECT_EQ(view.getViewType(), viewType2DSimple);
    EXPECT_EQ(view.getCaption(), L"Topography");
    EXPECT_EQ(view.getChannelID(), 20);
    EXPECT_THAT(view.getViewParameters(), ElementsAre(Pair(L"Palette", L"Gray")));
    EXPECT_THAT(view.getProcessors(), ElementsAre(L"S1", L"S2"));
}

void checkBricklet(DSPFBaseChunkReader& reader, bool parsed, Level level)
{
    auto& bricklet = as<Store::DSPFInChunkBricklet>(reader);
    EXPECT_FALSE(bricklet.isInterimsBricklet());
    // The argument's value does not matter: its type selects the overload, asking whether the data
    // can be had as that type. The answer is the same before the description has been read.
    EXPECT_TRUE(bricklet.isPossible(int32_t()));
    EXPECT_FALSE(bricklet.isPossible(int16_t()));
    // The header's position in its file: right behind the file header.
    EXPECT_EQ(bricklet.getReadPosition(), 12);
    EXPECT_EQ(bricklet.getFileName(), L"scan_0001.zelb");
    // Starts at a value no successful call would leave, so that the later check for 0 shows that
    // getData wrote to it.
    int count = -1;
    if (!parsed) {
        // Before a body read the id and the number of data are -1, so an unread bricklet differs
        // from one that was read and is empty.
        EXPECT_EQ(bricklet.getChannelDataID(), -1);
        EXPECT_EQ(bricklet.getNumberOfData(), -1);
        EXPECT_EQ(bricklet.getRunCount(), 0);
        EXPECT_EQ(bricklet.getData(int32_t(), count), nullptr);
        return;
    }
    EXPECT_EQ(bricklet.getChannelDataID(), 0x0000000500200049);
    EXPECT_EQ(bricklet.getBrickletSeqNumber(), 12);
    EXPECT_EQ(bricklet.getStartIndex(), 1000);
    EXPECT_EQ(bricklet.getMaxNumberOfData(), 8);
    EXPECT_EQ(bricklet.getNumberOfData(), 4);
    // An empty item code of item size 4 is SI32.
    EXPECT_EQ(bricklet.getDataTypeCode(), Store::ChunkBrickletDataTypeCode::SI32);
    EXPECT_EQ(bricklet.getSizeOfDataItem(), 4);
    // 4 items of 4 bytes each give 16.
    EXPECT_EQ(bricklet.getDataSize(), 16);
    EXPECT_EQ(bricklet.getNumberOfDomains(), 2);
    // Key and value of each pair are as written, but sorted by key: the file has (2, 2) before (0,
    // 3).
    EXPECT_THAT(bricklet.getDomains(), ElementsAre(Pair(0, 3), Pair(2, 2)));
    // A chain file: run count from the id's upper half, cycle count the sequence number.
    EXPECT_EQ(bricklet.getRunCount(), 5);
    EXPECT_EQ(bricklet.getCycleCount(), 12);
    EXPECT_EQ(bricklet.getDisplayString(), L"I_5");
    EXPECT_EQ(bricklet.getChannelName(), L"");
    EXPECT_EQ(bricklet.getChannelGroupName(), L"");
    int minimum = 0;
    int maximum = 0;
    // At level Body the description is known but the items were stepped over. Data then come back
    // as null with a count of 0, and the range call fails and sets the widest possible limits.
    if (level < DSPFBaseChunkReader::BodyAndData) {
        EXPECT_FALSE(bricklet.hasData());
        EXPECT_EQ(bricklet.getData(int32_t(), count), nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(bricklet.getValueRange(minimum, maximum));
        EXPECT_EQ(minimum, INT_MIN);
        EXPECT_EQ(maximum, INT_MAX);
        return;
    }
    ASSERT_TRUE(bricklet.hasData());
    const int32_t* data = bricklet.getData(int32_t(), count);
    ASSERT_EQ(count, 4);
    EXPECT_THAT(std::vector<int32_t>(data, data + count), ElementsAre(5, -3, 7, 0));
    EXPECT_TRUE(bricklet.getValueRange(minimum, maximum));
    // The smallest and largest of 5, -3, 7 and 0.
    EXPECT_EQ(minimum, -3);
    EXPECT_EQ(maximum, 7);
    // The range stays when the data go.
    bricklet.freeData();
    EXPECT_FALSE(bricklet.hasData());
    EXPECT_EQ(bricklet.getData(int32_t(), count), nullptr);
    EXPECT_EQ(bricklet.getMinimumValue(), -3);
    EXPECT_EQ(bricklet.getMaximumValue(), 7);
}

void checkBrickletReference(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& reference = as<Store::DSPFInChunkBrickletReference>(reader);
    // The chunk holds only a name. Reading it does not fetch the bricklet it refers to, so the
    // pointer is null at every level and only the base name depends on the body.
    EXPECT_EQ(reference.getBricklet(), nullptr);
    EXPECT_EQ(reference.getDirectory(), L"");
    EXPECT_EQ(reference.getMaxFileLength(), 0u);
    EXPECT_TRUE(reference.getFileTypePostfixes().empty());
    EXPECT_EQ(reference.getBaseName(), parsed ? L"scan--3_12.I(V)_zelb" : L"");
}

void checkIncident(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    // The table writes cause 6, which must come out as DataSaveEnabled. A reader that has not seen
    // its body reports Unknown and not some real cause.
    EXPECT_EQ(as<Store::DSPFInChunkIncident>(reader).getIncidentCause(),
              parsed ? Store::ChunkIncidentCause::inct_DataSaveEnabled : Store::ChunkIncidentCause::inct_Unknown);
}

void checkMarker(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& marker = as<Store::DSPFInChunkMarker>(reader);
    EXPECT_EQ(marker.getMarkerData(), parsed ? L"ZELB$STS_LOCATION-1,2;3.5,4.5%%" : L"");
    // The kind is derived from the marker text, not stored in the body. Without text it is -1, the
    // same answer as for text that matches no known prefix.
    EXPECT_EQ(marker.getKind(), parsed ? 6 : -1);
}

void checkChain(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    auto& chain = as<Store::DSPFInChunkChain>(reader);
    EXPECT_EQ(chain.getSequenceNumber(), parsed ? 2 : -1);
    EXPECT_EQ(chain.getFileName(), parsed ? L"scan_0002.zelb" : L"");
}

void checkFileSeq(DSPFBaseChunkReader& reader, bool parsed, Level)
{
    EXPECT_EQ(as<Store::DSPFInChunkFileSeq>(reader).getSequenceNumber(), parsed ? 1 : -1);
}

// For kinds without getters of their own to compare. The main test still checks their header,
// their kind and the position of the file after the read.
void checkNothing(DSPFBaseChunkReader&, bool, Level)
{
}

// Gives a factory and not an object, because each combination of mode and level needs a fresh
// reader; a reused one could pass with values left over from the read before.
template <class T> std::function<DSPFBaseChunkReader*()> maker()
{
    return [] { return new T(); };
}

// Named arrays are needed because KindCase stores their addresses. The fifth character is the
// terminating zero.
const char metaLetters[5] = "META";
const char experimentLetters[5] = "EXPD";
const char modLetters[5] = "SMOD";
const char expStructLetters[5] = "EXPS";
const char ccsLetters[5] = "CCSY";
const char eeParamsLetters[5] = "EEPA";
const char eeParamModLetters[5] = "PMOD";
const char processorLetters[5] = "PROC";
const char viewLetters[5] = "VIEW";
const char brickletLetters[5] = "BKLT";
const char referenceLetters[5] = "BREF";
const char incidentLetters[5] = "INCI";
const char markerLetters[5] = "MARK";
const char chainLetters[5] = "CHAI";
const char fileSeqLetters[5] = "FSEQ";
const char eoedLetters[5] = "EOED";

std::vector<KindCase> kindCases()
{
    // The reader of this kind is not asked about its content, so some arbitrary bytes are enough.
    // They give the body a length that has to be stepped over correctly.
    Fields spare;
    spare.addBytes("spare");
    return {
        {"Meta", &metaLetters, metaBody(), maker<Store::DSPFInChunkMeta>(), checkMeta},
        {"Experiment", &experimentLetters, experimentBody(), maker<Store::DSPFInChunkExperiment>(), checkExperiment},
        {"ExpStruct", &expStructLetters, expStructBody(), maker<Store::DSPFInChunkExpStruct>(), checkExpStruct},
        {"ExpStructMod", &modLetters, spare, maker<Store::DSPFInChunkExpStructMod>(), checkNothing},
        {"CCS", &ccsLetters, ccsBody(), maker<Store::DSPFInChunkCCS>(), checkCCS},
        {"EEParams", &eeParamsLetters, eeParamsBody(), maker<Store::DSPFInChunkEEParams>(), checkEEParams},
        {"EEParamMod", &eeParamModLetters, eeParamModBody(), maker<Store::DSPFInChunkEEParamMod>(), checkEEParamMod},
        {"Processor", &processorLetters, processorBody(), maker<Store::DSPFInChunkProcessor>(), checkProcessor},
        {"View", &viewLetters, viewBody(), maker<Store::DSPFInChunkView>(), checkView},
        {"Bricklet", &brickletLetters, brickletBody(), maker<Store::DSPFInChunkBricklet>(), checkBricklet},
        {"BrickletReference", &referenceLetters, brickletReferenceBody(), maker<Store::DSPFInChunkBrickletReference>(),
         checkBrickletReference},
        {"Incident", &incidentLetters, incidentBody(6), maker<Store::DSPFInChunkIncident>(), checkIncident},
        {"Marker", &markerLetters, markerBody(u"ZELB$STS_LOCATION-1,2;3.5,4.5%%"), maker<Store::DSPFInChunkMarker>(),
         checkMarker},
        {"Chain", &chainLetters, chainBody(), maker<Store::DSPFInChunkChain>(), checkChain},
        {"FileSeq", &fileSeqLetters, fileSeqBody(1), maker<Store::DSPFInChunkFileSeq>(), checkFileSeq},
        {"EOED", &eoedLetters, Fields(), maker<Store::DSPFInChunkEOED>(), checkNothing},
    };
}

// Runs 16 kinds in 2 input modes at 3 levels, which makes 96 reads. The image is written once for
// each kind, while file and reader are new for each read.
TEST(ChunkReadersTest, EveryKindAtEveryLevelInBothModes)
{
    const Level levels[] = {DSPFBaseChunkReader::HeaderOnly, DSPFBaseChunkReader::Body,
                            DSPFBaseChunkReader::BodyAndData};
    for (const KindCase& kindCase : kindCases()) {
        // The file name matters: checkBricklet compares it with what the reader reports.
        const ChunkFile image("scan_0001.zelb", fourLetters(*kindCase.letters), kindCase.body);
        for (const bool mapped : {false, true}) {
            for (const Level level : levels) {
                SCOPED_TRACE(std::string(kindCase.name) + (mapped ? " mapped" : " stream") + " level " +
                             std::to_string(level));
                // Opening the file anew puts the position back to the first chunk, which the
                // previous pass has read past.
                Store::DSPFResultInFile file(Base::String(image.path, false), mapped);
                ASSERT_TRUE(file.open());
                std::unique_ptr<DSPFBaseChunkReader> reader(kindCase.make());
                ASSERT_TRUE(reader->readChunk(file, level));
                // Whatever the body reader took, the next chunk starts behind this one.
                EXPECT_EQ(file.whereAmI(), image.chunkEnd);
                // The header getters belong to Store::BaseChunk, which is reached from the reader
                // only by a cast at run time; a null result would mean that the class is not a
                // chunk at all.
                const auto* chunk = dynamic_cast<const Store::BaseChunk*>(reader.get());
                ASSERT_NE(chunk, nullptr);
                EXPECT_EQ(chunk->getHeaderInformation().getTimeStamp(), ChunkFile::timeStamp);
                // ChunkFile writes a creation cause of 1, and this is the name expected for it.
                EXPECT_EQ(chunk->getChunkCreationCause(), Store::ChunkCreationCause::cause_UserInitiated);
                EXPECT_EQ(chunk->getKindOfChunk(), Store::ChunkKinds::getKind(fourLetters(*kindCase.letters)));
                kindCase.check(*reader, level != DSPFBaseChunkReader::HeaderOnly, level);

                // Reading on proves more than the position check above: the file must still be
                // usable, and the bytes there must form a valid chunk.
                Store::DSPFInChunkFileSeq next;
                ASSERT_TRUE(next.readChunk(file, DSPFBaseChunkReader::Body));
                EXPECT_EQ(next.getSequenceNumber(), 77);
            }
        }
    }
}

// No file is involved here. An object that was never read must already know its kind and carry a
// creation cause that suits it, and the cause differs between kinds.
TEST(ChunkReadersTest, DefaultConstructionCauses)
{
    EXPECT_EQ(Store::DSPFInChunkIncident().getChunkCreationCause(), Store::ChunkCreationCause::cause_UserInitiated);
    EXPECT_EQ(Store::DSPFInChunkChain().getChunkCreationCause(), Store::ChunkCreationCause::cause_Mandatory);
    EXPECT_EQ(Store::DSPFInChunkMeta().getKindOfChunk(), Store::ChunkKinds::chnk_Meta);
    EXPECT_EQ(Store::DSPFInChunkEOED().getKindOfChunk(), Store::ChunkKinds::chnk_EOED);
}

// Read directly at level 0, a CCS body gives dictionary and characteristics but skips the scan values.
TEST(ChunkReadersTest, CCSBodyAtLevelZeroSkipsScanValues)
{
    const Fields body = ccsBody();
    const ChunkFile image("scan_0001.zelb", fourLetters("CCSY"), body);
    Store::DSPFResultInFile file(Base::String(image.path, false));
    ASSERT_TRUE(file.open());
    // readBody expects the file to stand at the body, so the 16 bytes of the chunk header are
    // stepped over by hand; readChunk would otherwise have consumed them.
    ASSERT_TRUE(file.step(16));
    Store::DSPFInChunkCCS ccs;
    // The length normally comes from the chunk header and has to be passed in here. In the main
    // test HeaderOnly leaves a CCS reader empty, because the body is stepped over; called
    // directly, readBody still reads the parts other than the scan values.
    ASSERT_TRUE(ccs.readBody(file, Store::ChunkKinds::chnk_CCS, static_cast<int>(body.getSize()),
                             DSPFBaseChunkReader::HeaderOnly));
    // The skipped scan part must still be passed over, since the transfer functions lie behind it
    // and the unit nm checked below comes from them.
    EXPECT_EQ(file.whereAmI(), image.chunkEnd);
    std::vector<ChunkCCS::AxisDescription> axes;
    EXPECT_TRUE(ccs.getAxisDescriptions(axes));
    EXPECT_EQ(axes.size(), 2u);
    EXPECT_EQ(ccs.getChannelDescription(20)->m_filterFactor, 4);
    EXPECT_EQ(ccs.getChannelDescription(20)->m_unitName, L"nm");
    std::vector<ChunkCCS::ScanDescription> scans;
    EXPECT_FALSE(ccs.getScanDescriptions(scans));
}

}  // namespace

namespace {

// Reads one chunk of the kind from a fresh file at level 1.
template <class Reader> std::unique_ptr<Reader> readOne(const char (&letters)[5], const Fields& body)
{
    const ChunkFile image("k_0001.zelb", fourLetters(letters), body);
    Store::DSPFResultInFile file(Base::String(image.path, false));
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one. After a failure the test therefore goes on with a reader that may be
    // empty.
    EXPECT_TRUE(file.open());
    auto reader = std::make_unique<Reader>();
    EXPECT_TRUE(reader->readChunk(file, DSPFBaseChunkReader::Body));
    return reader;
}

TEST(ChunkReadersTest, IncidentCausesOutsideTheTableReadAsUnknown)
{
    using Cause = Store::ChunkIncidentCause;
    // The rows cover the edges: 8 still has a meaning and 9 does not, and 0 and -1 lie below the
    // first cause. An unknown number does not make the read fail, since readOne expects success
    // for each row.
    const std::pair<int32_t, Cause::Kind> rows[] = {
        {1, Cause::inct_ExperimentPaused}, {8, Cause::inct_ScriptsDeactivated},
        {9, Cause::inct_Unknown},          {-1, Cause::inct_Unknown},
        {0, Cause::inct_Unknown},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        EXPECT_EQ(readOne<Store::DSPFInChunkIncident>("INCI", incidentBody(row.first))->getIncidentCause(), row.second);
    }
}

TEST(ChunkReadersTest, MarkerKindsFromTheirPrefixes)
{
    // The rows probe how exact the match is. GALLERY_ERASED needs its closing %% and gives -1 with
    // a hyphen, STS_LOCATION gives -1 without its hyphen, and lower-case zelb is not recognised.
    // AXIS_META_INFORMATION and AXIS_META_INFO share their beginning but must stay apart as 24 and
    // 25.
    const std::pair<std::u16string, int> rows[] = {
        {u"Instrument information: STM", 0},
        {u"ZELB$ENABLE_RECORDING-", 1},
        {u"ZELB$GALLERY_ERASED%%", 8},
        {u"ZELB$GALLERY_ERASED-", -1},
        {u"ZELB$IMAGE_COMMENT-Z;text", 12},
        {u"ZELB$FOREIGN_PARAM_REMOVAL-Gain", 20},
        {u"ZELB$AXIS_META_INFORMATION-x", 24},
        {u"ZELB$AXIS_META_INFO-x", 25},
        {u"zelb$STS_LOCATION-1,2;3,4%%", -1},
        {u"ZELB$STS_LOCATION", -1},
        {u"", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.first.begin(), row.first.end()));
        const auto marker = readOne<Store::DSPFInChunkMarker>("MARK", markerBody(row.first));
        EXPECT_EQ(marker->getKind(), row.second);
        // The text is kept unchanged even where the kind is -1, so an unknown marker is not lost.
        // Copying character by character is enough because the texts in the table are plain ASCII.
        EXPECT_EQ(marker->getMarkerData(), Base::String(std::wstring(row.first.begin(), row.first.end())));

        // A marker made from another marker chunk takes its header and text.
        const Store::DSPFInChunkMarker copy(*marker);
        EXPECT_EQ(copy.getKind(), row.second);
        EXPECT_EQ(copy.getMarkerData(), marker->getMarkerData());
        EXPECT_EQ(copy.getHeaderInformation().getTimeStamp(), ChunkFile::timeStamp);
        EXPECT_EQ(copy.getChunkCreationCause(), Store::ChunkCreationCause::cause_UserInitiated);
    }
}

}  // namespace
