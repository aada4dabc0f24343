// Binding bricklet chunks to a result set: refusals, the type decision, location markers, kept CCS
// chunks and frozen parameter copies.
#include "ResultSetFixtures.h"

#include "Support/LogCapture.h"

#include "Base/Values/Value.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace ResultSetFixtures;
using Store::BrickletDescriptor;
using Store::ExpResult;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Reads the error log only. The refusal by the filter is written to the trace, so that case is
// checked through getTraceMessages instead.
std::vector<std::string> errlogged(const LogCapture& capture, Base::LogLevel level)
{
    return capture.getErrlogMessages(level);
}

// A refused bricklet leaves no descriptor, no chunk and no event, only its message.
TEST(BrickletBinding, RefusedBricklets)
{
    // The id carries a code letter and a run number; the sequence number is given separately with
    // each bricklet.
    const int64_t z = dataId('Z', 1);
    // Each build must add the refused bricklet as its last step, because the loop feeds that step
    // alone. A null status marks the quiet refusal: no status text, only an Info line in the
    // trace. The other cases set a status and write the same text to the error log, with the
    // result's name in front.
    const struct {
        const char* name;
        std::function<void(Chain&)> build;
        std::function<void(ExpResult&)> prepare;
        const char* status;
        const char* logged;
    } cases[] = {
        {"not in filter", [&](Chain& chain) { startChain(chain).dataFile("B--1_1.Z_zelb", brickletBody(z, 1)); },
         [](ExpResult& result) { result.setBrickletFilter({L"B--1_2.Z_zelb"}); }, nullptr,
         "ExpResult: Bricklet >B--1_1.Z_zelb< not in filter"},
        {"no data", [&](Chain& chain) { startChain(chain).bricklet(z, 7, 0); }, [](ExpResult&) {},
         "Data object file >B_0001.zelb< contains no data",
         "ExpResult >B_0001.zelb<: Data object file >B_0001.zelb< contains no data"},
        {"no CCS", [&](Chain& chain) { chain.meta(u"2.1.5").bricklet(z, 7); }, [](ExpResult&) {},
         "Data object >7<: No CCS description found",
         "ExpResult >B_0001.zelb<: Data object >7<: No CCS description found"},
        {"no channel data", [&](Chain& chain) { startChain(chain).bricklet(dataId('Q', 1), 7); }, [](ExpResult&) {},
         "Data object >7<: Invalid data object id in CCS - no channel data descriptor found",
         "ExpResult >B_0001.zelb<: Data object >7<: Invalid data object id in CCS - no channel data descriptor "
         "found"},
        {"no channel",
         [&](Chain& chain) {
             // The channel data entry is found by its id but points to channel 99, while only
             // channel 10 exists. This gets past the check for the data descriptor and fails at
             // the one for the channel.
             chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 99, u"Z", 1}});
             chain.bricklet(z, 7);
         },
         [](ExpResult&) {}, "Data object >7<: Invalid channel id in CCS - no channel descriptor found",
         "ExpResult >B_0001.zelb<: Data object >7<: Invalid channel id in CCS - no channel descriptor found"},
    };
    // Every case has its own folder, chain and result, so nothing bound or logged by one case can
    // show up in the next.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        Chain chain(folder);
        test.build(chain);
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        test.prepare(result);
        RecordingListener listener;
        result.addListener(listener);
        LogCapture capture;
        // The trace is recorded down to Info for the filter case, the error log only for errors.
        capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
        capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Error);
        // Everything before the bricklet is fed first, so the chunk count taken here already holds
        // what the chain's set-up leaves behind. The end index is exclusive, and the second call
        // starts at the same index.
        chain.feed(result, 0, chain.getStepCount() - 1);
        const size_t chunks = result.getAllChunks().size();
        chain.feed(result, chain.getStepCount() - 1);

        EXPECT_EQ(result.getBrickletCount(nullptr), 0);
        // The refused chunk must not stay in the set, so the count is the one from before the last
        // step.
        EXPECT_EQ(result.getAllChunks().size(), chunks);
        EXPECT_THAT(listener.getHints(), IsEmpty());
        if (test.status) {
            EXPECT_THAT(getStatusTexts(result), ElementsAre(test.status));
            EXPECT_THAT(errlogged(capture, Base::Error), ElementsAre(test.logged));
        } else {
            EXPECT_THAT(getStatusTexts(result), IsEmpty());
            // The Info trace may hold other lines too, so the text only has to be among them; the
            // error log above must hold exactly one.
            EXPECT_THAT(capture.getTraceMessages(Base::Info), Contains(test.logged));
        }
        // The listener is declared after the result and is destroyed before it, so it has to be
        // taken out while both exist.
        result.removeListener(listener);
    }
}

TEST(BrickletBinding, BrickletGetsItsChannelName)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t id = dataId('I', 3);
    // The channel name has a part behind the dot. The group is the part before it, so I(V).Forward
    // belongs to I(V).
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"I(V).Forward"}}, {ChannelData{id, 10, u"I(V)", 1}});
    // The same id comes once in a data file and once inside the result file. The first takes run
    // and cycle from its file name, 3 and 12, the second from its id and sequence number, 3 and 5.
    chain.dataFile("B--3_12.I(V)_zelb", brickletBody(id, 4)).bricklet(id, 5);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    // A bricklet inside the result file passes the filter through the name of that result file, so
    // the list needs both names.
    result.setBrickletFilter({L"B--3_12.I(V)_zelb", L"B_0001.zelb"});
    chain.feed(result);
    const auto bricklets = getBricklets(result);
    // Later lines index both bricklets, so the count must hold before they run.
    ASSERT_EQ(bricklets.size(), 2u);
    EXPECT_EQ(narrow(bricklets[0]->getChunkBricklet()->getChannelName()), "I(V).Forward");
    EXPECT_EQ(narrow(bricklets[0]->getChannelGroupName()), "I(V)");
    EXPECT_EQ(narrow(bricklets[0]->getDisplayString()), "I(V) 3-12");
    EXPECT_FALSE(bricklets[0]->isEmbedded());
    EXPECT_EQ(narrow(bricklets[1]->getChannelGroupName()), "I(V)");
    EXPECT_EQ(narrow(bricklets[1]->getDisplayString()), "I(V) 3-5");
    EXPECT_TRUE(bricklets[1]->isEmbedded());
    EXPECT_TRUE(result.hasAllBrickletsFromFilter());
    // Two bricklets of one group give one name.
    EXPECT_EQ(result.getChannelNames(), (std::vector<Base::String>{L"I(V)"}));
}

// The set shares each channel's name and its group in the file at hand among the bricklets it
// binds: with channels alternating, the files changing between bricklets of a channel, data files
// whose channel part names the group or not, and a second CCS chunk that renames a channel under the
// same id, every descriptor's group (what its filter matches read) is the one its own chunk gives,
// and the set lists exactly those; run and cycle counts follow each bricklet's file.
TEST(BrickletBinding, ChannelGroupsSharedAcrossChannelsFilesAndCCSChunks)
{
    // The expected groups and counts are written down next to the steps that produce them. A
    // bricklet added to the chain needs its entry in both lists at the same place, since the
    // comparison goes by index.
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t i = dataId('I', 3);
    const int64_t z = dataId('Z', 3);
    const int64_t p = dataId('P', 3);
    // Two of the three channel names carry a direction behind the dot and one has none, so both
    // forms of taking the group from a name are used.
    chain.meta(u"2.1.5").ccs(
        {Axis{1, 0, u"X"}}, {Channel{10, 1, u"I(V).Forward"}, Channel{11, 1, u"Z"}, Channel{12, 1, u"Phase.Backward"}},
        {ChannelData{i, 10, u"I(V)", 1}, ChannelData{z, 11, u"Z", 1}, ChannelData{p, 12, u"P", 1}});
    // Holds one group per bricklet in binding order: 9 from the first loop, 80 from the second and
    // 3 after the second CCS chunk, 92 in all.
    std::vector<std::string> expected;
    // Run and cycle: from the channel-data id and sequence number inside the result file, from the
    // name of a data file.
    std::vector<std::pair<int32_t, int32_t>> counts;
    for (int32_t sequence = 1; sequence <= 3; ++sequence) {
        // Channels change with every bricklet, so a group remembered from the bricklet before
        // would be wrong each time.
        chain.bricklet(i, sequence).bricklet(z, sequence).bricklet(p, sequence);
        expected.insert(expected.end(), {"I(V)", "Z", "Phase"});
        counts.insert(counts.end(), {{3, sequence}, {3, sequence}, {3, sequence}});
    }
    // A channel part that begins with the channel's part is the group; another one is not.
    for (int32_t cycle = 1; cycle <= 20; ++cycle) {
        // The sequence numbers in the bodies start at 101 and differ from the cycles in the names.
        // The counts show that the name wins for data files: B--3_1 gives run 3, cycle 1, although
        // its body says 101.
        const std::string number = std::to_string(cycle);
        chain.dataFile("B--3_" + number + ".I(V)_zelb", brickletBody(i, 100 + cycle)).bricklet(i, 200 + cycle);
        // ZZ begins with Z, so the file's channel part becomes the group.
        chain.dataFile("B--3_" + number + ".ZZ_zelb", brickletBody(z, 100 + cycle));
        // Other does not begin with Phase, so the group comes from the channel name.
        chain.dataFile("B--3_" + number + ".Other_zelb", brickletBody(p, 100 + cycle));
        expected.insert(expected.end(), {"I(V)", "I(V)", "ZZ", "Phase"});
        counts.insert(counts.end(), {{3, cycle}, {3, 200 + cycle}, {3, cycle}, {3, cycle}});
    }
    // Channel 10 keeps its id but is now called Amplitude.Forward. A group remembered by channel
    // id alone would still give I(V) for the bricklets that follow.
    chain.ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Amplitude.Forward"}, Channel{11, 1, u"Z"}},
              {ChannelData{i, 10, u"I(V)", 1}, ChannelData{z, 11, u"Z", 1}});
    // The id of the last data file says run 3, its name says run 4 and cycle 1; the name counts
    // again.
    chain.bricklet(i, 300).bricklet(z, 300).dataFile("B--4_1.Amplitude_zelb", brickletBody(i, 301));
    expected.insert(expected.end(), {"Amplitude", "Z", "Amplitude"});
    counts.insert(counts.end(), {{3, 300}, {3, 300}, {4, 1}});

    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    const auto bricklets = getBricklets(result);
    // The loop below reads expected and counts at the same index as the bricklets, so the sizes
    // must agree first.
    ASSERT_EQ(bricklets.size(), expected.size());
    const std::set<std::string> groups(expected.begin(), expected.end());
    for (size_t index = 0; index < bricklets.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(narrow(bricklets[index]->getChannelGroupName()), expected[index]);
        // The descriptor may keep the group for itself, but it must agree with what its chunk
        // gives.
        EXPECT_EQ(bricklets[index]->getChannelGroupName(), bricklets[index]->getChunkBricklet()->getChannelGroupName());
        EXPECT_EQ(std::make_pair(bricklets[index]->getRunCycle(), bricklets[index]->getScanCycle()), counts[index]);
        // Each bricklet is tried against each of the five groups, so a filter must match its own
        // group and refuse the other four. The pair Z and ZZ shows that a common beginning is not
        // enough.
        for (const std::string& group : groups) {
            Store::FilterItemString item;
            item.setValue(Base::String(group, false));
            Store::FilterDescriptor filter;
            filter.getChannelFilterItems().setActive(true);
            filter.getChannelFilterItems().addItem(item);
            EXPECT_EQ(bricklets[index]->matches(filter), group == expected[index]) << group;
        }
    }
    std::set<std::string> listed;
    for (const Base::String& name : result.getChannelNamesSet()) {
        listed.insert(narrow(name));
    }
    // A name left over from an earlier state would show up here as an extra entry, a group never
    // noted as a missing one.
    EXPECT_EQ(listed, groups);
    // The rename applies from the second CCS chunk on; the first bricklet keeps the name it was
    // bound with.
    EXPECT_EQ(narrow(bricklets.back()->getChunkBricklet()->getChannelName()), "Amplitude.Forward");
    EXPECT_EQ(narrow(bricklets.front()->getChunkBricklet()->getChannelName()), "I(V).Forward");
}

// The type decision's view tests hold for the views a channel's bricklets share: with channels and
// dimension counts alternating under one set of views, and View chunks that give a channel views
// or replace one, each bricklet gets the type of the views it was bound with.
TEST(BrickletBinding, TypesFollowTheViewsOfEachChannel)
{
    TemporaryFolder folder;
    Chain chain(folder);
    // The ids differ in dimension count: z1 has 1 and z2 has 2, both on channel 10, while i3 has 3
    // and is on channel 11. So z1 and z2 share one set of views but must get different types.
    const int64_t z1 = dataId('Z', 1);
    const int64_t z2 = dataId('W', 1);
    const int64_t i3 = dataId('I', 1);
    chain.meta(u"2.1.5").ccs(
        {Axis{1, 0, u"X"}, Axis{2, 1, u"Y"}, Axis{3, 2, u"Z"}}, {Channel{10, 1, u"Z"}, Channel{11, 1, u"I"}},
        {ChannelData{z1, 10, u"Z", 1}, ChannelData{z2, 10, u"Z", 2}, ChannelData{i3, 11, u"I", 3}});
    // Only channel 10 has a view at first. It makes z1 a type 0; z2 has no view for two dimensions
    // and gets the default 7, and i3 has no view at all and gets -1.
    chain.view("1DOF3DSC", 10, u"spectrum");
    chain.bricklet(z1, 1).bricklet(z2, 2).bricklet(i3, 3).bricklet(z1, 4);
    // Now channel 11 has a view that fits three dimensions, so i3 changes from -1 to 11 while z1
    // stays 0.
    chain.view("1DOF3DSC", 11, u"spectra");
    chain.bricklet(i3, 5).bricklet(z1, 6);
    // This view has the channel and the name of the first one and takes its place. From here z1 is
    // 6 instead of 0, while z2 and i3 keep 7 and 11.
    chain.view("1DSIMPLE", 10, u"spectrum");
    chain.bricklet(z1, 7).bricklet(z2, 8).bricklet(i3, 9);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    std::vector<int> types;
    // The types are read after the whole chain was fed, so a bricklet that looked at the current
    // views late would show the last ones.
    for (const BrickletDescriptor* bricklet : getBricklets(result)) {
        types.push_back(bricklet->getBrickletType());
    }
    EXPECT_EQ(types, (std::vector<int>{0, 7, -1, 0, 11, 0, 6, 7, 11}));
}

// The set lists a group once, noted by its shared text: after a listed descriptor took another group
// and the names were built again without the first one, a bricklet of the first group brings it back.
TEST(BrickletBinding, ChannelNamesAfterAGroupLeftAndCameBack)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    const int64_t i = dataId('I', 1);
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}, Channel{11, 1, u"I"}},
                             {ChannelData{z, 10, u"Z", 1}, ChannelData{i, 11, u"I", 1}});
    chain.bricklet(z, 1).bricklet(i, 2);
    // Marks the step between the second and third bricklet, so that the chain can be fed in two
    // parts.
    const size_t firstTwo = chain.getStepCount();
    chain.bricklet(z, 3);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result, 0, firstTwo);
    EXPECT_EQ(result.getChannelNames(), (std::vector<Base::String>{L"I", L"Z"}));
    auto bricklets = getBricklets(result);
    ASSERT_EQ(bricklets.size(), 2u);
    // The first descriptor's own chunk is kept here, so that it can be put back at the end.
    Store::DSPFInChunkBricklet* const own = bricklets[0]->getChunkBricklet();
    // Both descriptors now point to the chunk of group I, so no listed bricklet belongs to Z any
    // more.
    bricklets[0]->setChunkBricklet(bricklets[1]->getChunkBricklet());
    // Asking for the names here matters: it makes the set build them again without Z before the
    // third bricklet arrives.
    EXPECT_EQ(result.getChannelNames(), (std::vector<Base::String>{L"I"}));
    chain.feed(result, firstTwo);
    EXPECT_EQ(result.getChannelNames(), (std::vector<Base::String>{L"I", L"Z"}));
    // Z now has two bricklets again and must still be listed once.
    bricklets[0]->setChunkBricklet(own);
    EXPECT_EQ(result.getChannelNames(), (std::vector<Base::String>{L"I", L"Z"}));
}

// The experiment set-ups of the type decision.
enum class Setup { Plain, ESp, ESpScanner, ESpDeflector };

// One input of the type decision and the type it must give; -1 stands for an unknown type. The
// master axis is the name of the first axis, and experimentType is used by the ESpScanner set-up
// only.
struct TypeCase {
    int dimensions;
    std::vector<const char*> viewTypes;
    Setup setup;
    std::u16string masterAxis;
    std::u16string experimentType;
    int expected;
};

// Builds a chain with a single bricklet. Whatever the decision looks at, experiment, instances,
// parameters, CCS and views, is added before that bricklet, because the type is settled when it is
// bound.
void buildTypeChain(Chain& chain, const TypeCase& test)
{
    const int64_t z = dataId('Z', 1);
    chain.meta(u"2.1.5").experiment(u"Topo");
    std::vector<Instance> instances;
    std::vector<Parameter> parameters{{u"Tip", u"Bias", u"V", u"1"}};
    // The three set-ups other than Plain share the spectroscopy instance; scanner and deflector
    // add one instance each to it.
    if (test.setup != Setup::Plain) {
        instances.push_back(Instance{u"Spec", u"Spectroscopy", {{u"Experiment_Technique", u"XPS"}}});
        parameters.push_back(Parameter{u"Spec", u"Experiment_Type", u"", u"Region"});
    }
    if (test.setup == Setup::ESpScanner) {
        instances.push_back(Instance{u"Lark", u"LarkspanScanner", {}});
        // The scanner's value stands under the same parameter name as the one of Spec, but at its
        // own instance.
        parameters.push_back(Parameter{u"Lark", u"Experiment_Type", u"", test.experimentType});
    }
    if (test.setup == Setup::ESpDeflector) {
        instances.push_back(Instance{u"Deflect", u"DeflectorScanner", {}});
    }
    instances.push_back(Instance{u"Tip", u"Probe", {}});
    chain.structure(instances).parameters(parameters);
    // Both axes are always there; the number of dimensions comes from the channel data entry
    // alone, so a case may ask for 0 or 5.
    chain.ccs({Axis{1, 0, test.masterAxis}, Axis{2, 1, u"Y"}}, {Channel{10, 1, u"Z"}},
              {ChannelData{z, 10, u"Z", test.dimensions}});
    int number = 0;
    for (const char* type : test.viewTypes) {
        // Each view gets a name of its own, view1, view2 and so on. With one name for all, a later
        // view would replace the earlier one and the cases with two views would test only the
        // last.
        chain.view(type, 10, u"view" + decimal(++number));
    }
    // A view of another channel counts for nothing.
    chain.view("2DSIMPLE", 11, u"other");
    chain.bricklet(z, 1);
}

// Runs each case on a fresh chain and checks the type together with the status text that goes with
// it.
TEST(BrickletBinding, TypeDecision)
{
    // Without a fitting view one dimension gives 6 and two give 7, or with spectroscopy 10. The
    // scanner turns 10 into 9 for M.L.S, L.L.S, L.P.S and M.P.S in either case of letters, but not
    // for M.L.X. For three dimensions DSCREMAP gives 12 when the axis is exactly Energy and 13
    // otherwise. With spectroscopy and no view, Kinetic Energy alone gives -1, yet 13 with .auger
    // or .areaScan behind it. Where two views are given, the second one listed here decides.
    const TypeCase cases[] = {
        {1, {}, Setup::Plain, u"X", u"", 6},
        {1, {"1DOF3DSC"}, Setup::Plain, u"X", u"", 0},
        {1, {"1DPROFIL"}, Setup::Plain, u"X", u"", 1},
        {1, {"1DSIMPLE"}, Setup::Plain, u"X", u"", 6},
        {1, {"CONTICRV"}, Setup::Plain, u"X", u"", 4},
        {1, {"FRCCURVE"}, Setup::Plain, u"X", u"", 2},
        {1, {"INTERFER"}, Setup::Plain, u"X", u"", 5},
        {1, {"PHASEAMP"}, Setup::Plain, u"X", u"", 3},
        {1, {"FRCCURVE", "1DPROFIL"}, Setup::Plain, u"X", u"", 1},
        {1, {"2DSIMPLE"}, Setup::Plain, u"X", u"", 6},
        {2, {"2DSELDIR"}, Setup::Plain, u"X", u"", 7},
        {2, {"2DSIMPLE"}, Setup::Plain, u"X", u"", 7},
        {2, {"2DDOWNWD"}, Setup::Plain, u"X", u"", 8},
        {2, {"CONCRVST"}, Setup::Plain, u"X", u"", 10},
        {2, {"DSCREMAP"}, Setup::Plain, u"X", u"", 9},
        {2, {"CONCRVST", "2DSIMPLE"}, Setup::Plain, u"X", u"", 7},
        {2, {"CONCRVST", "2DDOWNWD"}, Setup::Plain, u"X", u"", 8},
        {2, {}, Setup::Plain, u"X", u"", 7},
        {2, {}, Setup::ESp, u"X", u"", 10},
        {2, {}, Setup::ESpScanner, u"X", u"m.l.s", 9},
        {2, {}, Setup::ESpScanner, u"X", u"L.L.S", 9},
        {2, {}, Setup::ESpScanner, u"X", u"l.p.s", 9},
        {2, {}, Setup::ESpScanner, u"X", u"M.P.S", 9},
        {2, {}, Setup::ESpScanner, u"X", u"M.L.X", 10},
        {2, {}, Setup::ESpDeflector, u"X", u"", -1},
        {3, {"1DOF3DSC"}, Setup::Plain, u"X", u"", 11},
        {3, {"2DOF3DSP"}, Setup::Plain, u"X", u"", 11},
        {3, {"CONCRVST"}, Setup::Plain, u"X", u"", 14},
        {3, {"DSCREMAP"}, Setup::Plain, u"Kinetic Energy", u"", 13},
        {3, {"DSCREMAP"}, Setup::Plain, u"X", u"", 13},
        {3, {"DSCREMAP"}, Setup::Plain, u"Energy", u"", 12},
        {3, {"DSCREM2D"}, Setup::Plain, u"Energy", u"", 13},
        {3, {"PARCRVST"}, Setup::Plain, u"X", u"", 14},
        {3, {"DSCREM2D", "CONCRVST"}, Setup::Plain, u"X", u"", 14},
        {3, {}, Setup::Plain, u"X", u"", -1},
        {3, {}, Setup::ESp, u"X", u"", 13},
        {3, {}, Setup::ESp, u"Kinetic Energy.auger", u"", 13},
        {3, {}, Setup::ESp, u"Kinetic Energy.areaScan", u"", 13},
        {3, {}, Setup::ESp, u"Kinetic Energy", u"", -1},
        {4, {"DSCREM2D"}, Setup::Plain, u"X", u"", 15},
        {4, {"2DSIMPLE"}, Setup::Plain, u"X", u"", -1},
        {5, {"DSCREM2D"}, Setup::Plain, u"X", u"", -1},
        {0, {"1DSIMPLE"}, Setup::Plain, u"X", u"", -1},
    };
    for (const TypeCase& test : cases) {
        std::string views;
        for (const char* type : test.viewTypes) {
            views += std::string(type) + " ";
        }
        // Names the case by its inputs, as the table has no titles. The axis name is copied
        // character by character, which is enough for the plain ASCII names used here.
        SCOPED_TRACE("D=" + std::to_string(test.dimensions) + " views: " + views +
                     " setup: " + std::to_string(static_cast<int>(test.setup)) +
                     " axis: " + narrow(Base::String(std::wstring(test.masterAxis.begin(), test.masterAxis.end()))));
        TemporaryFolder folder;
        Chain chain(folder);
        buildTypeChain(chain, test);
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        chain.feed(result);
        const auto bricklets = getBricklets(result);
        ASSERT_EQ(bricklets.size(), 1u);
        EXPECT_EQ(bricklets[0]->getBrickletType(), test.expected);
        const std::vector<std::string> status = getStatusTexts(result);
        // A bricklet of unknown type is still bound, as the count above shows; it only leaves a
        // status text with its dimension count.
        if (test.expected == -1) {
            EXPECT_THAT(status,
                        ElementsAre("Data object >Z 1-1<: Unknown object data type (dim=" +
                                    std::to_string(test.dimensions) + ")"));
        } else if (test.expected != 0 && test.expected != 1 && test.expected != 2) {
            // Types 0 and 1 are left out because the chain has no location marker, which gives
            // them a status text of their own. For type 2 the status is not checked here.
            EXPECT_THAT(status, IsEmpty());
        }
    }
}

// Every problem line is written with its own text, however many follow one another on a thread and
// however many threads write them at once.
TEST(BrickletBinding, ProblemLinesInARowAndOnTwoThreads)
{
    // One capture serves both threads, so it is set up before they start and read after they have
    // ended.
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Error);
    const int64_t z = dataId('Z', 1);
    // The chain is built from the folder, so the folder must be declared before it. The result
    // comes last and is destroyed first, while the files are still there.
    struct Set {
        TemporaryFolder folder;
        Chain chain{folder};
        std::unique_ptr<ExpResult> result;
    };
    // The sets are held by pointer, so they stay at their address when the vector grows.
    std::vector<std::unique_ptr<Set>> sets;
    for (int index = 0; index < 2; ++index) {
        auto set = std::make_unique<Set>();
        set->chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
        // This view makes the bricklets spectra, and with no location marker in the chain each of
        // them writes one problem line.
        set->chain.view("1DOF3DSC", 10, u"spectrum");
        for (int32_t sequence = 1; sequence <= 40; ++sequence) {
            // Sequence numbers run from 1 to 40 in the first set and from 101 to 140 in the
            // second. Without the offset both sets would write the same texts, and their lines
            // could not be told apart.
            set->chain.bricklet(z, sequence + 100 * index);
        }
        set->result = std::make_unique<ExpResult>(Base::String(set->chain.getFirstFilePath(), false));
        sets.push_back(std::move(set));
    }
    // One set alone first, then both at once.
    sets[0]->chain.feed(*sets[0]->result, 0, 12);
    std::vector<std::thread> feeders;
    // The first set goes on at step 12, where the main thread stopped. Each result is fed by one
    // thread at a time; what the two threads share is the logging.
    feeders.emplace_back([&] { sets[0]->chain.feed(*sets[0]->result, 12); });
    feeders.emplace_back([&] { sets[1]->chain.feed(*sets[1]->result); });
    for (std::thread& feeder : feeders) {
        // Both threads must be done before the captured lines and the status texts are read.
        feeder.join();
    }

    const std::vector<std::string> lines = capture.getTraceMessages(Base::Error);
    std::set<std::string> all;
    for (const auto& set : sets) {
        const std::vector<std::string> status = getStatusTexts(*set->result);
        // One status text for each of the 40 bricklets, the ones fed before the threads started
        // included.
        ASSERT_EQ(status.size(), 40u);
        const std::string prefix =
            "ExpResult >" + std::filesystem::path(set->chain.getFirstFilePath()).filename().string() + "<: ";
        std::set<std::string> expected;
        for (const std::string& text : status) {
            expected.insert(prefix + text);
        }
        // Each bricklet's line differs from the others.
        EXPECT_EQ(expected.size(), 40u);
        // The set's lines in the order of its bricklets.
        std::vector<std::string> own;
        // The lines of the two sets may be mixed in any order, so only those of this set are
        // picked out, without their prefix. Their order among themselves is fixed.
        for (const std::string& line : lines) {
            if (expected.count(line) != 0) {
                own.push_back(line.substr(prefix.size()));
            }
        }
        EXPECT_EQ(own, status);
        all.insert(expected.begin(), expected.end());
    }
    // 80 different texts and 80 lines together mean that no line was lost, written twice or made
    // up of two texts.
    EXPECT_EQ(all.size(), 80u);
    EXPECT_EQ(lines.size(), 80u);
}

TEST(BrickletBinding, LocationMarkersOfSpectraAndProfiles)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
    // With this view a bricklet of one dimension gets type 0, the type that needs an STS marker.
    chain.view("1DOF3DSC", 10, u"spectrum");
    chain.bricklet(z, 1);
    // The marker comes after the first bricklet, and binding does not go back to it: the first
    // stays without a marker.
    chain.marker(stsMarker(z, 1)).bricklet(z, 2).bricklet(z, 3);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Error);
    chain.feed(result);
    const auto bricklets = getBricklets(result);
    ASSERT_EQ(bricklets.size(), 3u);
    EXPECT_EQ(bricklets[0]->getChunkMarkerSTS(), nullptr);
    // The next comparison would also hold for two null pointers, so the marker has to be there
    // first.
    ASSERT_NE(bricklets[1]->getChunkMarkerSTS(), nullptr);
    // The marker stays current for later bricklets.
    EXPECT_EQ(bricklets[2]->getChunkMarkerSTS(), bricklets[1]->getChunkMarkerSTS());
    // Exactly one text, so the two bricklets behind the marker must not complain.
    EXPECT_THAT(getStatusTexts(result), ElementsAre("Data object >Z 1-1<: STS sample location is missing"));
    EXPECT_THAT(capture.getTraceMessages(Base::Error),
                Contains("ExpResult >B_0001.zelb<: Data object >Z 1-1<: STS sample location is missing"));

    TemporaryFolder otherFolder;
    Chain profiles(otherFolder);
    profiles.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
    // A profile needs other markers than a spectrum and has its own text when they are missing.
    profiles.view("1DPROFIL", 10, u"profile").bricklet(z, 1);
    ExpResult atomManipulation(Base::String(profiles.getFirstFilePath(), false));
    profiles.feed(atomManipulation);
    // A missing marker is a problem to report, not a reason to refuse: the bricklet is bound all
    // the same.
    EXPECT_EQ(atomManipulation.getBrickletCount(nullptr), 1);
    EXPECT_THAT(getStatusTexts(atomManipulation),
                ElementsAre("Data object >Z 1-1<: Atom manipulation sample locations are missing"));
}

// A bricklet's problem keeps the parts of its status text: the texts and log lines are those of the
// bricklets' display strings in both forms (run and cycle, or id code and sequence number when the
// run is 0), of data files too, with each of the two reasons, and the status texts stay the same
// after the bricklets' chunks took other channel names.
TEST(BrickletBinding, ProblemTextsOfBothDisplayForms)
{
    TemporaryFolder folder;
    Chain chain(folder);
    // Run 0 leads to the display form with code letter and sequence number, so sequence 5 reads
    // Z_0-5. The other id has run 2 and gives 2-6.
    const int64_t z = dataId('Z', 0);
    const int64_t i = dataId('I', 2);
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z.Forward"}, Channel{11, 1, u"I(V)"}},
                             {ChannelData{z, 10, u"Z", 1}, ChannelData{i, 11, u"I", 1}});
    // Each channel gets the view for one of the two reasons, so the channel of a bricklet decides
    // which text it gets.
    chain.view("1DOF3DSC", 10, u"spectrum").view("1DPROFIL", 11, u"profile");
    // The data file's body says run 2 and sequence 7, but its display string follows the name and
    // reads 4-9.
    chain.bricklet(z, 5).bricklet(i, 6).dataFile("B--4_9.I(V)_zelb", brickletBody(i, 7)).bricklet(z, 8);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Error);
    chain.feed(result);
    const auto bricklets = getBricklets(result);
    ASSERT_EQ(bricklets.size(), 4u);
    // In binding order: Z, I(V), the data file of I(V), and Z again.
    const char* const reasons[] = {"STS sample location is missing", "Atom manipulation sample locations are missing",
                                   "Atom manipulation sample locations are missing", "STS sample location is missing"};
    std::vector<std::string> expected;
    std::vector<std::string> lines;
    for (size_t index = 0; index < bricklets.size(); ++index) {
        expected.push_back("Data object >" + narrow(bricklets[index]->getDisplayString()) + "<: " + reasons[index]);
        lines.push_back("ExpResult >B_0001.zelb<: " + expected.back());
    }
    // The expected texts above are built from the display strings themselves. These literals pin
    // them down, so a wrong display string cannot agree with itself.
    EXPECT_EQ(expected[0], "Data object >Z Z_0-5<: STS sample location is missing");
    EXPECT_EQ(expected[1], "Data object >I(V) 2-6<: Atom manipulation sample locations are missing");
    EXPECT_EQ(expected[2], "Data object >I(V) 4-9<: Atom manipulation sample locations are missing");
    EXPECT_EQ(expected[3], "Data object >Z Z_0-8<: STS sample location is missing");
    EXPECT_EQ(getStatusTexts(result), expected);
    // The single status is the text of the last problem.
    EXPECT_EQ(narrow(result.getStatus()), expected.back());
    EXPECT_EQ(capture.getTraceMessages(Base::Error), lines);
    for (Store::BrickletDescriptor* bricklet : bricklets) {
        // A status text put together from the chunk only when asked for would now read Other.
        bricklet->getChunkBricklet()->setChannelName(L"Other");
    }
    // The expected texts were made before the rename and must still hold.
    EXPECT_EQ(getStatusTexts(result), expected);
}

TEST(BrickletBinding, CcsKeptOnlyWhenUsed)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    chain.meta(u"2.1.5");
    // The first of these CCS chunks is replaced before any bricklet used it and is removed. The
    // second is used by the first bricklet and stays. The same happens with the next two, which
    // makes two removals.
    addStandardCcs(chain);
    addStandardCcs(chain);
    chain.bricklet(z, 1);
    addStandardCcs(chain);
    addStandardCcs(chain);
    chain.bricklet(z, 2);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
    chain.feed(result);
    const std::string unused = "ExpResult >B_0001.zelb<: Remove unused CCS chunk";
    const auto traces = capture.getTraceMessages(Base::Info);
    EXPECT_EQ(std::count(traces.begin(), traces.end(), unused), 2);
    // Meta, the CCS of the first bricklet, both bricklets; the last CCS is still current.
    const auto chunks = result.getAllChunks();
    EXPECT_EQ(chunks.size(), 4u);
    const auto bricklets = getBricklets(result);
    ASSERT_EQ(bricklets.size(), 2u);
    EXPECT_THAT(chunks, Contains(static_cast<const Store::BaseChunk*>(bricklets[0]->getChunkCCS())));
    // Each bricklet points to the CCS chunk that was current when it was bound, even though the
    // contents are the same.
    EXPECT_NE(bricklets[0]->getChunkCCS(), bricklets[1]->getChunkCCS());
    EXPECT_NE(bricklets[0]->getChannelDescription(), nullptr);
}

// The parameter value that a bricklet sees.
std::string gainOf(const BrickletDescriptor* bricklet)
{
    // Gives a dash when the bricklet has no parameter copy at all, and none when there is a copy
    // without an active gain, so that a failed check tells the two apart.
    const Store::ExpParameters* parameters = bricklet->getExpElParameters();
    if (!parameters) {
        return "-";
    }
    const Store::ExpParameter* gain = parameters->getParameter(L"Amp", L"Gain");
    return gain && gain->isActive() ? narrow(gain->getValue()->toString()) : "none";
}

TEST(BrickletBinding, FrozenParameterCopiesFollowTheTimeStamp)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    // The steps below are timed in whole seconds from this base, since the time stamp decides
    // whether a new copy is made.
    const int32_t t = ResultImage::newYear2012;
    startChain(chain).parameters({{u"Amp", u"Gain", u"", u"1"}, {u"Amp", u"Taps", u"", u"4"}}, t + 100);
    // The same parameters with the same time stamp come twice; the first bricklet makes one copy
    // and the second shares it.
    chain.parameters({{u"Amp", u"Gain", u"", u"1"}, {u"Amp", u"Taps", u"", u"4"}}, t + 100);
    chain.bricklet(z, 1).bricklet(z, 2);
    // The stamp moves from 100 to 200, so the third bricklet gets a new copy with gain 2, while
    // the first keeps its copy with gain 1.
    chain.parameterChange({u"Amp", u"Gain", u"", u"2"}, t + 200).bricklet(z, 3);
    // A change within the second of the last copy is not seen (kept as designed).
    chain.parameterChange({u"Amp", u"Gain", u"", u"3"}, t + 200).bricklet(z, 4);
    // A marker can change the parameters too. This one adds Bias under -Foreign, and its later
    // stamp leads to a new copy for the fifth bricklet.
    chain.marker(u"ZELB$FOREIGN_PARAM_ADDITION-V;Double;1.5;Bias", t + 300).bricklet(z, 5);
    // The resize is given by a begin and an end marker, and the bricklet comes only after both.
    chain.marker(u"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-Gain%Amp%x%1%5%2", t + 400);
    chain.marker(u"ZELB$PARAMETER_ARRAY_RESIZE_END-Gain%Amp%x%1%5%2", t + 500).bricklet(z, 6);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
    chain.feed(result);
    const auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 6u);
    // Copies are compared by address: equal pointers mean a shared copy, different ones a new
    // copy.
    EXPECT_EQ(b[0]->getExpElParameters(), b[1]->getExpElParameters());
    EXPECT_NE(b[1]->getExpElParameters(), b[2]->getExpElParameters());
    EXPECT_EQ(b[2]->getExpElParameters(), b[3]->getExpElParameters());
    EXPECT_NE(b[3]->getExpElParameters(), b[4]->getExpElParameters());
    EXPECT_NE(b[4]->getExpElParameters(), b[5]->getExpElParameters());
    EXPECT_EQ(gainOf(b[0]), "1");
    EXPECT_EQ(gainOf(b[2]), "2");
    // The change to 3 has the stamp 200 of the last copy, so the fourth bricklet still sees 2.
    EXPECT_EQ(gainOf(b[3]), "2");
    // The added parameter shows in the copy made after the marker and not in the one before, which
    // would fail if both looked at the live parameters.
    ASSERT_NE(b[4]->getExpElParameters()->getParameter(L"-Foreign", L"Bias"), nullptr);
    EXPECT_EQ(b[3]->getExpElParameters()->getParameter(L"-Foreign", L"Bias"), nullptr);
    const auto traces = capture.getTraceMessages(Base::Info);
    EXPECT_THAT(traces, Contains("ExpResult >B_0001.zelb<: Data object >Z 1-1<: New parameter snapshot needed"));
    EXPECT_THAT(traces, Contains("ExpResult >B_0001.zelb<: Data object >Z 1-2<: No new parameter snapshot needed"));

    TemporaryFolder otherFolder;
    Chain withoutParameters(otherFolder);
    // A change alone, with no parameter chunk before it, gives nothing to copy. The bricklet is
    // bound and its parameters are null, so callers have to check for that, as gainOf does.
    startChain(withoutParameters).parameterChange({u"Amp", u"Gain", u"", u"2"}).bricklet(z, 1);
    ExpResult plain(Base::String(withoutParameters.getFirstFilePath(), false));
    withoutParameters.feed(plain);
    ASSERT_EQ(plain.getBrickletCount(nullptr), 1);
    EXPECT_EQ(getBricklets(plain)[0]->getExpElParameters(), nullptr);
}

}  // namespace
