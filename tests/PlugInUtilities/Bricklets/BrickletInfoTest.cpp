// The bricklet record read from a session that answers from tables and notes what it was asked.
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"

#include "Support/FakeSession.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PlugIn::BrickletInfo;
using Session = Kestrelle::Session;
using testing::ElementsAre;
using testing::IsEmpty;

// An electron-spectroscopy bricklet of one spectroscopy element ("Spectro", technique "XPS") and
// one scanner of each kind.
FakeSession::Bricklet espBricklet(Session::BrickletTypeCode type = Session::BTC_ESpRegion)
{
    // With one instance per element kind the lookup has nothing to choose, and Spectro answers the
    // technique question. Tests that need another answer overwrite a single entry before they add
    // the bricklet.
    FakeSession::Bricklet bricklet;
    bricklet.type = type;
    bricklet.channel = L"Channeltron";
    bricklet.channelGroup = L"Group_A_1";
    bricklet.instances[L"Spectroscopy"] = {L"Spectro"};
    bricklet.instances[L"DeflectorScanner"] = {L"Deflector"};
    bricklet.instances[L"LarkspanScanner"] = {L"Larkspan"};
    bricklet.deployment[{L"Spectro", L"Experiment_Technique"}] = L"XPS";
    bricklet.triggerAxis = L"Energy";
    // The walk along the axes starts at the trigger axis, so the first name of the chain has to be
    // the same as triggerAxis. "Energy" is not "Kinetic Energy", so this chain gives no multiplex
    // technique.
    bricklet.axes = FakeSession::axisChain({{L"Energy", 100}});
    return bricklet;
}

Session::Parameter textParameter(const std::wstring& value)
{
    Session::Parameter parameter;
    // The type code counts as well as the value: "12.5" with this type is not taken as a scan
    // length and gives scan type 2, while doubleParameter's "12.5" gives 1.
    parameter.type = 5;
    parameter.value = value;
    return parameter;
}

Session::Parameter doubleParameter(const std::wstring& value)
{
    Session::Parameter parameter;
    parameter.type = 2;
    // The number travels as text, which lets a case spell out a value such as 1e-323.
    parameter.value = value;
    return parameter;
}

// Compared as a whole sequence, so an added, dropped or moved question in readFromSession fails
// the tests that use it. The questions that depend on the type can only follow getType, the last
// of these.
const std::vector<std::string> basicCalls = {"getParentResultFileSpec", "getRunCycleCount", "getScanCycleCount",
                                             "getDimensionCount",       "getChannelName",   "getChannelGroupName",
                                             "getType"};

// The basic calls, then the four chains of a bricklet without neighbours.
std::vector<std::string> callsWithoutNeighbours()
{
    std::vector<std::string> calls = basicCalls;
    // A walk without a neighbour ends after its first question, hence one entry for each of the
    // four. In both directions the form limited to the selection is asked before the whole chain.
    calls.insert(calls.end(), {"getPredecessorBricklet selection", "getPredecessorBricklet",
                               "getSuccessorBricklet selection", "getSuccessorBricklet"});
    return calls;
}

// The values before a read. A count of -1 does not prove that a record is unread, because a
// session may give negative counts too and they are kept as they are. Multiplex technique 3 is
// also what a read gives when no energy axis fits, and scan type 0 is what remains when the type
// is one that is not asked.
TEST(BrickletInfoTest, AnEmptyRecord)
{
    const BrickletInfo info;
    EXPECT_EQ(info.getType(), Session::BTC_Unset);
    EXPECT_EQ(info.getRunCycleCount(), -1);
    EXPECT_EQ(info.getScanCycleCount(), -1);
    EXPECT_EQ(info.getDimensionCount(), -1);
    EXPECT_EQ(info.getMultiplexTechnique(), 3);
    EXPECT_EQ(info.getMultiPointScanType(), 0);
    EXPECT_EQ(info.getBricklet(), nullptr);
    EXPECT_EQ(info.getSession(), nullptr);
    EXPECT_FALSE(info.getSupplementaryData().isValid());
    EXPECT_FALSE(info.getPointLocation().reference.hasReference);
}

// A 1D curve: its file, counts, channel, type and chains, and no question about experiment elements.
TEST(BrickletInfoTest, ACurveAsksTheBasicsInOrderAndNothingAboutElements)
{
    FakeSession session;
    FakeSession::Bricklet curve;
    curve.type = Session::BTC_1DCurve;
    curve.runCycle = 4;
    curve.scanCycle = 2;
    curve.dimensions = 1;
    curve.channel = L"Auxiliary";
    curve.channelGroup = L"Aux";
    curve.file = L"/data/Sample_0002.zelb";
    // The instance is there to be found, so the missing element questions follow from the curve's
    // type and not from an empty table.
    curve.instances[L"Spectroscopy"] = {L"Spectro"};
    void* bricklet = session.add(curve);

    BrickletInfo info;
    info.readFromSession(&session, session.selection(), bricklet);

    // Equality of the full list also proves what is absent: one lookup of an element would make it
    // longer.
    EXPECT_EQ(session.getCalls(), callsWithoutNeighbours());
    EXPECT_EQ(info.getBricklet(), bricklet);
    EXPECT_EQ(info.getSession(), &session);
    EXPECT_EQ(info.getType(), Session::BTC_1DCurve);
    EXPECT_EQ(info.getRunCycleCount(), 4);
    EXPECT_EQ(info.getScanCycleCount(), 2);
    EXPECT_EQ(info.getDimensionCount(), 1);
    EXPECT_EQ(info.getChannelName(), L"Auxiliary");
    EXPECT_EQ(info.getChannelGroupName(), L"Aux");
    EXPECT_EQ(info.getParentResultFileSpec(), L"/data/Sample_0002.zelb");
    EXPECT_EQ(info.getTechnique(), L"");
    EXPECT_EQ(info.getMultiplexTechnique(), 3);
    EXPECT_EQ(info.getMultiPointScanType(), 0);
    EXPECT_THAT(info.getAllPredecessors(), IsEmpty());
    EXPECT_THAT(info.getAllSuccessors(), IsEmpty());
    // The type test behind this holds for the codes 3, 9 and 15, see KindTests.
    EXPECT_TRUE(info.isUnspecificCurve());
}

// An electron-spectroscopy region: the element lookups, technique, marker, multiplex and scan type
// follow the basics and the chains.
TEST(BrickletInfoTest, AnElectronSpectroscopyRecordAsksItsElementsInOrder)
{
    FakeSession session;
    FakeSession::Bricklet region = espBricklet();
    // Set on the Larkspan scanner because technique xps is neither ixps nor sam_aes; the deflector
    // would not be asked here.
    region.parameters[{L"Larkspan", L"Experiment_Type"}] = textParameter(L"Multipoint");
    void* bricklet = session.add(region);

    BrickletInfo info;
    info.readFromSession(&session, session.selection(), bricklet);

    std::vector<std::string> expected = callsWithoutNeighbours();
    // Three instance lookups, one per element kind, then the technique from the deployment
    // parameter, then Experiment_Type. No axis question appears, since a region is not
    // multiplexed.
    expected.insert(expected.end(),
                    {"getExperimentElementInstanceNames", "getExperimentElementInstanceNames",
                     "getExperimentElementInstanceNames", "getExperimentElementDeploymentParameter",
                     "getExperimentElementParameter"});
    EXPECT_EQ(session.getCalls(), expected);
    // The deployment says "XPS" and the record holds it in lower case. The technique tests compare
    // with case, so without this step isXps() would be false.
    EXPECT_EQ(info.getTechnique(), L"xps");
    // "Multipoint" begins with M, which gives 2.
    EXPECT_EQ(info.getMultiPointScanType(), 2);
    EXPECT_TRUE(info.isMultiPoint());
    // No multipoint marker for these handles: the empty text's record.
    EXPECT_EQ(info.getSupplementaryData().getIText(), L"0-0-0-0");
    EXPECT_FALSE(info.getSupplementaryData().isValid());
}

// Chains list the nearest neighbour first; within the selection they stop at the first bricklet
// outside it, while the whole chain goes on.
TEST(BrickletInfoTest, ChainsWithinTheSelectionStopAtTheFirstUnselectedNeighbour)
{
    FakeSession session;
    std::vector<void*> run;
    for (int i = 0; i < 5; ++i) {
        FakeSession::Bricklet spectrum;
        spectrum.type = Session::BTC_SPMSpectroscopy;
        spectrum.scanCycle = i + 1;
        // Bricklet 2 is the gap in a run of five: 0 and 1 lie before it, 3 and 4 behind it, and
        // these four are selected.
        spectrum.selected = i != 2;
        run.push_back(session.add(spectrum));
        if (i > 0) {
            // One link serves both directions: run[i] becomes the successor of run[i - 1], and
            // run[i - 1] the predecessor of run[i].
            session.link(run[i - 1], run[i]);
        }
    }
    BrickletInfo second;
    second.readFromSession(&session, session.selection(), run[1]);
    EXPECT_THAT(second.getPredecessorsInSelection(), ElementsAre(run[0]));
    EXPECT_THAT(second.getAllPredecessors(), ElementsAre(run[0]));
    // The next neighbour of bricklet 1 is the unselected 2, so the walk ends at once. That 3 and 4
    // are selected again does not bring them in.
    EXPECT_THAT(second.getSuccessorsInSelection(), IsEmpty());
    EXPECT_THAT(second.getAllSuccessors(), ElementsAre(run[2], run[3], run[4]));

    BrickletInfo fourth;
    fourth.readFromSession(&session, session.selection(), run[3]);
    EXPECT_THAT(fourth.getPredecessorsInSelection(), IsEmpty());
    // Walking back from 3 meets 2, 1 and 0 in that order, so the list runs against the order of
    // measurement in the run.
    EXPECT_THAT(fourth.getAllPredecessors(), ElementsAre(run[2], run[1], run[0]));
    EXPECT_THAT(fourth.getSuccessorsInSelection(), ElementsAre(run[4]));
    EXPECT_TRUE(fourth.isSelectedNeighbour(run[4]));
    // A direct neighbour, but not one in the selection: the test goes by the chains within the
    // selection, not by the whole ones.
    EXPECT_FALSE(fourth.isSelectedNeighbour(run[2]));

    // Without a selection both forms are the whole chain.
    BrickletInfo whole;
    whole.readFromSession(&session, nullptr, run[3]);
    EXPECT_THAT(whole.getPredecessorsInSelection(), ElementsAre(run[2], run[1], run[0]));
}

// A chain that comes back to a bricklet it holds ends there instead of running for ever.
TEST(BrickletInfoTest, ChainsThatComeBackEnd)
{
    FakeSession session;
    FakeSession::Bricklet spectrum;
    spectrum.type = Session::BTC_SPMSpectroscopy;
    void* a = session.add(spectrum);
    void* b = session.add(spectrum);
    void* c = session.add(spectrum);
    session.link(a, b);
    session.link(b, c);
    // Closes the ring a, b, c, a. Without a check for repeats a walk in either direction would not
    // end.
    session.link(c, a);
    BrickletInfo info;
    info.readFromSession(&session, session.selection(), a);
    // The record's own bricklet counts as held although it is not in the list: from a the walk
    // takes b and c, then meets a and stops.
    EXPECT_THAT(info.getSuccessorsInSelection(), ElementsAre(b, c));
    EXPECT_THAT(info.getAllPredecessors(), ElementsAre(c, b));

    FakeSession::Bricklet self = spectrum;
    void* d = session.add(self);
    // The shortest ring. The first neighbour is the bricklet itself, so both chains stay empty
    // instead of listing d once.
    session.link(d, d);
    BrickletInfo own;
    own.readFromSession(&session, session.selection(), d);
    EXPECT_THAT(own.getAllSuccessors(), IsEmpty());
    EXPECT_THAT(own.getAllPredecessors(), IsEmpty());
}

// One choice of an instance. A case either names the expected instance or gives the failure's
// message; an empty message selects the first form.
struct InstanceCase {
    const char* name;
    std::wstring elementType;
    std::vector<std::wstring> names;
    std::wstring group;
    // Decides what an empty list means: an empty name when false, a failure when true.
    bool required;
    std::wstring expected;  // empty with a message: the failure's message
    std::wstring message;
};

// A single name is taken whatever the group. Among several, Spectroscopy and DeflectorScanner give
// the first if the channel group contains "_A_", with case, and otherwise the second, even when
// there are three. Several LarkspanScanner names fail although the element is not required, and
// the message then begins with "Multiple" instead of "None or multiple".
TEST(BrickletInfoTest, ChoosingAnElementInstance)
{
    // The common end of the messages. The data file set on the bricklet below has to match the
    // text between the angle brackets.
    const std::wstring cannot = L" experiment element instances found.\nCannot export >/data/Sample--3_2.Izelb<.";
    const std::vector<InstanceCase> cases = {
        {"one name", L"LarkspanScanner", {L"Only"}, L"G", false, L"Only", L""},
        {"one name, required", L"Spectroscopy", {L"Only"}, L"G", true, L"Only", L""},
        {"none, not required", L"LarkspanScanner", {}, L"G", false, L"", L""},
        {"two, _A_ gives the first", L"Spectroscopy", {L"First", L"Second"}, L"XPS_A_1", true, L"First", L""},
        {"two, _a_ gives the second", L"Spectroscopy", {L"First", L"Second"}, L"XPS_a_1", true, L"Second", L""},
        {"two, no marker gives the second", L"DeflectorScanner", {L"First", L"Second"}, L"G", false, L"Second", L""},
        {"three pick by _A_ as well", L"DeflectorScanner", {L"First", L"Second", L"Third"}, L"_A_", false, L"First", L""},
        {"two scanners", L"LarkspanScanner", {L"First", L"Second"}, L"_A_", false, L"",
         L"Multiple LarkspanScanner" + cannot},
        {"two of another kind, required", L"Other", {L"First", L"Second"}, L"G", true, L"",
         L"None or multiple Other" + cannot},
        {"no spectroscopy instance", L"Spectroscopy", {}, L"_A_", true, L"", L"None or multiple Spectroscopy" + cannot},
        {"no deflector, required", L"DeflectorScanner", {}, L"_A_", true, L"",
         L"None or multiple DeflectorScanner" + cannot},
    };
    for (const InstanceCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        FakeSession session;
        FakeSession::Bricklet bricklet;
        bricklet.type = Session::BTC_ESpRegion;
        bricklet.channelGroup = entry.group;
        bricklet.dataFile = L"/data/Sample--3_2.Izelb";
        bricklet.instances[entry.elementType] = entry.names;
        void* handle = session.add(bricklet);
        BrickletInfo info;
        // The lookup is called alone here, without the read that would bring the group name into
        // the record, so the record gets it by hand.
        info.setChannelGroupName(entry.group);
        if (entry.message.empty()) {
            EXPECT_EQ(info.getExperimentElementInstanceName(&session, handle, entry.elementType, entry.required),
                      entry.expected);
        } else {
            // The lambda delays the call, so the exception arises inside thrownMessage, which
            // gives back its text for the comparison.
            EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] {
                          info.getExperimentElementInstanceName(&session, handle, entry.elementType, entry.required);
                      }),
                      entry.message);
        }
    }
}

// Two scanners of one kind stop the record where it stands: it is partly filled.
TEST(BrickletInfoTest, AFailedLookupLeavesAPartlyFilledRecord)
{
    FakeSession session;
    FakeSession::Bricklet region = espBricklet();
    // Replaces the single scanner of espBricklet by two, which no channel group can decide for
    // this kind.
    region.instances[L"LarkspanScanner"] = {L"One", L"Two"};
    void* handle = session.add(region);
    // Declared outside the lambda so that the record outlives the exception and can be looked at
    // afterwards.
    BrickletInfo info;
    EXPECT_THAT(thrownMessage<PlugIn::BrickletProcException>(
                    [&] { info.readFromSession(&session, session.selection(), handle); })
                    .getString(false),
                testing::StartsWith("Multiple LarkspanScanner experiment element instances found.\nCannot export >"));
    // The channel name belongs to the basic questions, which were answered before the lookup
    // failed. The technique is asked after the instance lookups, so it keeps its empty start
    // value. A caller that catches the exception must not take the record as complete.
    EXPECT_EQ(info.getChannelName(), L"Channeltron");
    EXPECT_EQ(info.getTechnique(), L"");
}

// The digits stand in the order of the comment below, 1 for true. "10100010" for ixps therefore
// means tolvik, xps and ixps.
struct TagCase {
    std::wstring tag;
    // tolvik, corvane, xps, ups, aes, iss, ixps, samAes
    std::string tests;
};

// The rows fix the less obvious answers. ixps counts as tolvik and as xps, even with the ending
// _corvane. Plain sam counts as corvane and aes, but sam_aes as neither corvane nor tolvik. The
// tests overlap, so code that branches on them depends on which it asks first.
TEST(BrickletInfoTest, TechniqueTests)
{
    // The last rows hold the limits of the matching: upper case matches nothing, issxps is iss but
    // not xps, sam_aes is found behind a prefix, and one character after _tolvik takes the tolvik
    // answer away while xps stays.
    const std::vector<TagCase> cases = {
        {L"ixps", "10100010"},       {L"ixps_corvane", "10100010"}, {L"xps_tolvik", "10100000"},
        {L"xps_corvane", "01100000"}, {L"xps", "00100000"},         {L"ups_tolvik", "10010000"},
        {L"ups_corvane", "01010000"}, {L"aes_tolvik", "10001000"},  {L"aes_corvane", "01001000"},
        {L"iss_tolvik", "10000100"},  {L"iss_corvane", "01000100"}, {L"sam", "01001000"},
        {L"sam_aes", "00001001"},    {L"x_sam_aes", "00001001"},   {L"XPS", "00000000"},
        {L"", "00000000"},           {L"issxps", "00000100"},       {L"xps_tolvik2", "00100000"},
    };
    for (const TagCase& entry : cases) {
        SCOPED_TRACE(Base::String(entry.tag).getString(false));
        BrickletInfo info;
        info.setTechnique(entry.tag);
        // The order of these calls is the order of the digits in TagCase; moving one changes the
        // meaning of the rows above.
        const std::string tests = std::string(info.isTolvikTechnique() ? "1" : "0") +
                                  (info.isCorvaneTechnique() ? "1" : "0") + (info.isXps() ? "1" : "0") +
                                  (info.isUps() ? "1" : "0") + (info.isAes() ? "1" : "0") + (info.isIss() ? "1" : "0") +
                                  (info.isIxps() ? "1" : "0") + (info.isSamAes() ? "1" : "0");
        EXPECT_EQ(tests, entry.tests);
    }
}

// Runs the 13 tests against the 17 codes from 0 to 16, so a test that also accepts a second code
// in this range fails, not just one that misses its own.
TEST(BrickletInfoTest, KindTests)
{
    using KindTest = bool (BrickletInfo::*)() const;
    const std::vector<std::pair<KindTest, int>> kinds = {
        {&BrickletInfo::isSpmSpectroscopy, 1},    {&BrickletInfo::isAtomManipulation, 2},
        {&BrickletInfo::is2DSpm, 4},              {&BrickletInfo::isPathSpectroscopy, 5},
        {&BrickletInfo::isESpRegion, 6},          {&BrickletInfo::isVolumeCits, 7},
        {&BrickletInfo::isESpSemSam, 8},          {&BrickletInfo::isPhaseAmplitudeCurve, 10},
        {&BrickletInfo::isSignalOverTime, 11},    {&BrickletInfo::isRawPathSpectroscopy, 12},
        {&BrickletInfo::isESpSnapshotSequence, 13}, {&BrickletInfo::isESpImageMap, 14},
        {&BrickletInfo::is2DESp, 16},
    };
    for (int code = 0; code <= 16; ++code) {
        SCOPED_TRACE(code);
        BrickletInfo info;
        // The codes are plain numbers on purpose of the comparison: renumbering the enumeration
        // shows up here, where names would follow the change unnoticed.
        info.setType(static_cast<Session::BrickletTypeCode>(code));
        for (const auto& kind : kinds) {
            EXPECT_EQ((info.*kind.first)(), kind.second == code);
        }
        // The three codes without a test of their own in the table, apart from 0. For 0 neither a
        // kind test nor this one holds.
        EXPECT_EQ(info.isUnspecificCurve(), code == 3 || code == 9 || code == 15);
    }
}

// A region needs three things together: a fitting type (6 or 13 here), a marker of type multipoint
// and a fitting technique. The xps_tolvik row fails by its technique alone, the row without a
// marker by that alone. A path with type 12 and technique sam needs no marker, but with xps it is
// no multipoint path.
TEST(BrickletInfoTest, MultipointTests)
{
    const std::wstring pointSet = L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-type=multipoint";
    struct Case {
        std::wstring tag;
        int type;
        std::wstring marker;
        bool region;
        bool path;
    };
    const std::vector<Case> cases = {
        {L"ixps", 6, pointSet, true, false},
        {L"sam_aes", 13, pointSet, true, false},
        {L"xps_corvane", 6, pointSet, true, false},
        {L"xps_tolvik", 6, pointSet, false, false},
        {L"ixps", 6, L"", false, false},
        {L"ixps", 6, L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-redr(1;1;1;1)", false, false},
        {L"ixps", 5, pointSet, false, true},
        {L"sam", 12, L"", false, true},
        {L"xps", 12, L"", false, false},
    };
    for (const Case& entry : cases) {
        BrickletInfo info;
        info.setTechnique(entry.tag);
        info.setType(static_cast<Session::BrickletTypeCode>(entry.type));
        // Parses into the record's own data through the returned reference, in place of the marker
        // a session would supply. The empty text is accepted and leaves the data invalid.
        info.getSupplementaryData().parse(entry.marker);
        EXPECT_EQ(info.isRegionMultiPoint(), entry.region) << Base::String(entry.tag).getString(false) << entry.type;
        EXPECT_EQ(info.isPathMultiPoint(), entry.path) << Base::String(entry.tag).getString(false) << entry.type;
    }
}

// The first entry of axes is also the trigger axis, so the order of the list is the order in which
// the axes are walked.
struct MultiplexCase {
    const char* name;
    Session::BrickletTypeCode type;
    std::vector<std::pair<std::wstring, int>> axes;
    int expected;
};

// The result comes from the position of the energy axis, counted from 0. Raw path and image map
// take the position less one: "Kinetic Energy" fourth in an image map is position 3 and gives 2.
// Path and SEM/SAM take the position itself: "Kinetic Energy.auger" second gives 1. A missing axis
// or a position outside the type's range gives 3.
TEST(BrickletInfoTest, MultiplexTechniqueFromTheAxisChain)
{
    // The name matters as well as the place: "Energy" does not count as "Kinetic Energy". Where
    // auger and areaScan are both present the auger axis decides, though it stands later: position
    // 1 gives 1, not the 0 of areaScan.
    const std::vector<MultiplexCase> cases = {
        {"raw path, energy second", Session::BTC_RawPathSpectroscopy, {{L"Channel number", 2}, {L"Kinetic Energy", 9}}, 0},
        {"raw path, energy third", Session::BTC_RawPathSpectroscopy, {{L"A", 1}, {L"B", 1}, {L"Kinetic Energy", 1}}, 1},
        {"raw path, energy first", Session::BTC_RawPathSpectroscopy, {{L"Kinetic Energy", 9}, {L"Channel number", 2}}, 3},
        {"raw path, no energy", Session::BTC_RawPathSpectroscopy, {{L"Energy", 9}}, 3},
        {"path, energy first", Session::BTC_PathSpectroscopy, {{L"Kinetic Energy.auger", 9}, {L"P", 2}}, 0},
        {"path, energy second", Session::BTC_PathSpectroscopy, {{L"P", 2}, {L"Kinetic Energy.auger", 9}}, 1},
        {"path, energy third", Session::BTC_PathSpectroscopy, {{L"P", 2}, {L"Q", 2}, {L"Kinetic Energy.auger", 9}}, 3},
        {"SEM/SAM, area scan third", Session::BTC_ESpSEMSAM, {{L"P", 2}, {L"Q", 2}, {L"Kinetic Energy.areaScan", 9}}, 2},
        {"SEM/SAM, auger before area scan", Session::BTC_ESpSEMSAM,
         {{L"Kinetic Energy.areaScan", 2}, {L"Kinetic Energy.auger", 9}}, 1},
        {"image map, energy fourth", Session::BTC_ESpImageMap,
         {{L"P", 2}, {L"Y", 2}, {L"X", 2}, {L"Kinetic Energy", 9}}, 2},
        {"image map, area scan second", Session::BTC_ESpImageMap, {{L"P", 2}, {L"Kinetic Energy.areaScan", 9}}, 0},
        {"image map, energy fifth", Session::BTC_ESpImageMap,
         {{L"P", 2}, {L"Y", 2}, {L"X", 2}, {L"Z", 2}, {L"Kinetic Energy", 9}}, 3},
        {"region: not multiplexed", Session::BTC_ESpRegion, {{L"Kinetic Energy", 9}}, 3},
        {"empty trigger axis", Session::BTC_RawPathSpectroscopy, {}, 3},
    };
    for (const MultiplexCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        FakeSession session;
        FakeSession::Bricklet bricklet = espBricklet(entry.type);
        // front() on an empty list is undefined, so the case without axes gets an empty trigger
        // axis.
        bricklet.triggerAxis = entry.axes.empty() ? L"" : entry.axes.front().first;
        bricklet.axes = FakeSession::axisChain(entry.axes);
        void* handle = session.add(bricklet);
        BrickletInfo info;
        // Goes through the whole read, because the elements have to be found and the type set
        // before the axes are considered; espBricklet supplies what that takes.
        info.readFromSession(&session, nullptr, handle);
        EXPECT_EQ(info.getMultiplexTechnique(), entry.expected);
    }
}

// Positions count from 0 at the trigger axis, -1 means not found, and names are compared with
// case.
TEST(BrickletInfoTest, AxisPositions)
{
    FakeSession session;
    FakeSession::Bricklet bricklet = espBricklet();
    bricklet.triggerAxis = L"Channel number";
    bricklet.axes = FakeSession::axisChain({{L"Channel number", 2}, {L"Kinetic Energy", 9}, {L"Root", 1}});
    void* handle = session.add(bricklet);
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, handle, L"Channel number"), 0);
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, handle, L"Root"), 2);
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, handle, L"root"), -1);
    // The second name is a substitute for the first, not an equal alternative: here "None" is
    // missing, so "Kinetic Energy" at 1 answers.
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, handle, L"None", L"Kinetic Energy"), 1);
    // "Root" is found and wins although "Kinetic Energy" comes earlier in the chain, so the first
    // name is searched to the end before the second counts.
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, handle, L"Root", L"Kinetic Energy"), 2);
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, handle, L"None", L"Other"), -1);

    // A chain that names an axis again ends at the repetition.
    FakeSession::Bricklet looping = bricklet;
    // The chain now runs Channel number, Kinetic Energy, Root and back to Kinetic Energy. The
    // repetition is not the trigger axis, so a check against the start alone would miss it.
    looping.axes[L"Root"].triggerAxisName = L"Kinetic Energy";
    void* loop = session.add(looping);
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, loop, L"Root"), 2);
    // A missing name is the hard case for a loop: "Root" ends the search when it is met, but this
    // one ends only because the repetition is noticed.
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, loop, L"Missing"), -1);
    FakeSession::Bricklet self = bricklet;
    // Replaces the whole chain by one axis whose trigger is itself, the smallest loop.
    self.axes = {{L"Channel number", Session::AxisDescriptor()}};
    self.axes[L"Channel number"].triggerAxisName = L"Channel number";
    void* own = session.add(self);
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, own, L"Missing"), -1);
}

// The parameters are name and value pairs that the test puts on the Larkspan scanner. The failure
// is marked by -1 because 0 is a real result, that of the types that are not asked.
struct ScanTypeCase {
    const char* name;
    Session::BrickletTypeCode type;
    std::wstring marker;
    std::vector<std::pair<std::wstring, Session::Parameter>> parameters;
    int expected;  // -1: fails with "Experiment type mismatch."
};

// A valid marker comes first and overrules the parameters, even an "Area" that would fail by
// itself. Without one, a region goes by the first letter of Experiment_Type, ignoring case: M or S
// gives 2, L gives 1, another letter or an empty text fails. For the path types a length of zero
// gives 2 and a real length 1. A missing parameter gives 2 and is no failure.
TEST(BrickletInfoTest, MultipointScanType)
{
    const std::wstring prefix = L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-";
    // The 1e-323 row shows that the length is not compared with exact zero: it is two of the
    // smallest steps a double has above 0.0 and still counts as no length.
    const std::vector<ScanTypeCase> cases = {
        {"M...", Session::BTC_ESpRegion, L"", {{L"Experiment_Type", textParameter(L"Multipoint")}}, 2},
        {"S...", Session::BTC_ESpRegion, L"", {{L"Experiment_Type", textParameter(L"single")}}, 2},
        {"L...", Session::BTC_ESpRegion, L"", {{L"Experiment_Type", textParameter(L"LineScan")}}, 1},
        {"A...", Session::BTC_ESpRegion, L"", {{L"Experiment_Type", textParameter(L"Area")}}, -1},
        {"empty text", Session::BTC_ESpRegion, L"", {{L"Experiment_Type", textParameter(L"")}}, -1},
        {"length 0.0", Session::BTC_RawPathSpectroscopy, L"", {{L"Line_Scan_Length", doubleParameter(L"0.0")}}, 2},
        {"length of two units in the last place", Session::BTC_RawPathSpectroscopy, L"",
         {{L"Line_Scan_Length", doubleParameter(L"1e-323")}}, 2},
        {"length 12.5", Session::BTC_PathSpectroscopy, L"", {{L"Line_Scan_Length", doubleParameter(L"12.5")}}, 1},
        {"length not a double", Session::BTC_ESpSnapshotSequence, L"", {{L"Line_Scan_Length", textParameter(L"12.5")}}, 2},
        {"no parameters", Session::BTC_ESpRegion, L"", {}, 2},
        {"marker decides", Session::BTC_ESpRegion, prefix + L"type=linescan",
         {{L"Experiment_Type", textParameter(L"Area")}}, 1},
        {"marker reduced raster", Session::BTC_ESpRegion, prefix + L"type=reducedraster", {}, 3},
        {"image map: not asked", Session::BTC_ESpImageMap, L"", {{L"Experiment_Type", textParameter(L"Multipoint")}}, 0},
        {"SEM/SAM: not asked", Session::BTC_ESpSEMSAM, L"", {{L"Experiment_Type", textParameter(L"Area")}}, 0},
    };
    for (const ScanTypeCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        FakeSession session;
        FakeSession::Bricklet bricklet = espBricklet(entry.type);
        for (const auto& parameter : entry.parameters) {
            // The key must carry the scanner name that is passed to findMultiPointScanType below,
            // or the parameter would count as missing and give 2.
            bricklet.parameters[{L"Larkspan", parameter.first}] = parameter.second;
        }
        void* handle = session.add(bricklet);
        BrickletInfo info;
        // The type and the marker steer the choice and normally come from the read, so a direct
        // call has to set both first.
        info.setType(entry.type);
        info.getSupplementaryData().parse(entry.marker);
        if (entry.expected < 0) {
            EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                          [&] { info.findMultiPointScanType(&session, handle, L"Larkspan"); }),
                      L"Experiment type mismatch.");
        } else {
            info.findMultiPointScanType(&session, handle, L"Larkspan");
            EXPECT_EQ(info.getMultiPointScanType(), entry.expected);
        }
    }
}

// The scanner asked for the scan type: the deflector for ixps and sam_aes, else the other one.
TEST(BrickletInfoTest, TheTechniqueChoosesTheScanner)
{
    // The tags are given in upper or mixed case as a session may deliver them; they reach the
    // comparison with ixps and sam_aes in lower case.
    for (const auto& [tag, expected] : std::vector<std::pair<std::wstring, int>>{
             {L"IXPS", 1}, {L"SAM_AES", 1}, {L"XPS_Tolvik", 2}, {L"sam", 2}}) {
        SCOPED_TRACE(Base::String(tag).getString(false));
        FakeSession session;
        FakeSession::Bricklet region = espBricklet();
        region.deployment[{L"Spectro", L"Experiment_Technique"}] = tag;
        // The two scanners answer differently, so the result names the one that was asked: "Line"
        // on the deflector gives 1, "Multi" on the other gives 2.
        region.parameters[{L"Deflector", L"Experiment_Type"}] = textParameter(L"Line");
        region.parameters[{L"Larkspan", L"Experiment_Type"}] = textParameter(L"Multi");
        void* handle = session.add(region);
        BrickletInfo info;
        info.readFromSession(&session, nullptr, handle);
        EXPECT_EQ(info.getMultiPointScanType(), expected);
    }
}

TEST(BrickletInfoTest, PointAndLineLocations)
{
    FakeSession session;
    Session::SpatialInfo located;
    // The values differ from field to field, so two swapped coordinates or reference numbers
    // cannot pass unnoticed.
    located.xCoordinates = {1.5, 3.0};
    located.yCoordinates = {2.5, 4.0};
    located.hasReference = true;
    located.referenceChannelName = L"Z";
    located.referenceSequenceId = 7;
    located.referenceRunCycle = 3;
    located.referenceScanCycle = 1;
    located.referenceText = L"forward";
    located.referenceIndex = 5;
    located.referenceNumber = 6;
    Session::SpatialInfo onePoint = located;
    onePoint.xCoordinates = {1.5};
    onePoint.yCoordinates = {2.5};
    // Keeps the reference while the coordinates go. An empty reference in the record then shows
    // that it is taken only together with a location.
    Session::SpatialInfo noPoint = located;
    noPoint.xCoordinates.clear();
    noPoint.yCoordinates.clear();

    // Returns a fresh record for each call, so no location is left over from an earlier one. The
    // record keeps the session's address, which is why the session is declared outside and
    // outlives the results.
    auto read = [&](Session::BrickletTypeCode type, const Session::SpatialInfo& spatial) {
        FakeSession::Bricklet bricklet;
        bricklet.type = type;
        bricklet.spatial = spatial;
        BrickletInfo info;
        info.readFromSession(&session, nullptr, session.add(bricklet));
        return info;
    };

    const BrickletInfo point = read(Session::BTC_SPMSpectroscopy, located);
    // A point takes the first pair of coordinates; the second pair, 3.0 and 4.0, is ignored for
    // this type.
    EXPECT_EQ(point.getPointLocation().x, 1.5);
    EXPECT_EQ(point.getPointLocation().y, 2.5);
    EXPECT_TRUE(point.getPointLocation().reference.hasReference);
    EXPECT_EQ(point.getPointLocation().reference.channelName, L"Z");
    EXPECT_EQ(point.getPointLocation().reference.sequenceId, 7);
    EXPECT_EQ(point.getPointLocation().reference.runCycle, 3);
    EXPECT_EQ(point.getPointLocation().reference.scanCycle, 1);
    EXPECT_EQ(point.getPointLocation().reference.text, L"forward");
    EXPECT_EQ(point.getPointLocation().reference.index, 5);
    EXPECT_EQ(point.getPointLocation().reference.number, 6);
    // The line stays at its start values: a type fills one of the two locations, not both.
    EXPECT_EQ(point.getLineLocation().endX, 0.0);

    const BrickletInfo noPointRecord = read(Session::BTC_SPMSpectroscopy, noPoint);
    EXPECT_EQ(noPointRecord.getPointLocation().x, 0.0);
    EXPECT_FALSE(noPointRecord.getPointLocation().reference.hasReference);
    EXPECT_EQ(noPointRecord.getPointLocation().reference.channelName, L"");

    // The same coordinates read as a line: the first pair is the start and the second the end.
    const BrickletInfo line = read(Session::BTC_AtomManipulation, located);
    EXPECT_EQ(line.getLineLocation().startX, 1.5);
    EXPECT_EQ(line.getLineLocation().startY, 2.5);
    EXPECT_EQ(line.getLineLocation().endX, 3.0);
    EXPECT_EQ(line.getLineLocation().endY, 4.0);
    EXPECT_EQ(line.getLineLocation().reference.text, L"forward");
    EXPECT_EQ(line.getPointLocation().x, 0.0);

    // A line needs two pairs. With one pair the start is not filled either, so there is no half
    // line with an end at 0, and the reference stays empty as well.
    for (const Session::SpatialInfo& few : {onePoint, noPoint}) {
        const BrickletInfo shortLine = read(Session::BTC_AtomManipulation, few);
        EXPECT_EQ(shortLine.getLineLocation().startX, 0.0);
        EXPECT_EQ(shortLine.getLineLocation().endY, 0.0);
        EXPECT_FALSE(shortLine.getLineLocation().reference.hasReference);
        EXPECT_EQ(shortLine.getLineLocation().reference.index, 0);
    }
    // Two x values with one y value: no line rather than a read beyond the list.
    Session::SpatialInfo uneven = located;
    uneven.yCoordinates = {2.5};
    EXPECT_EQ(read(Session::BTC_AtomManipulation, uneven).getLineLocation().endX, 0.0);
    // Other kinds take no location.
    EXPECT_EQ(read(Session::BTC_1DCurve, located).getPointLocation().x, 0.0);
}

// What a result file may make the session answer: odd counts, empty names, many instances and
// long chains give a record, without running away.
TEST(BrickletInfoTest, OddSessionAnswers)
{
    FakeSession session;
    FakeSession::Bricklet odd = espBricklet(Session::BTC_RawPathSpectroscopy);
    // Negative counts are passed on unchanged, neither refused nor set to 0; code that uses them
    // as sizes has to check them itself.
    odd.runCycle = -5;
    odd.scanCycle = -1;
    odd.dimensions = -3;
    odd.channel = L"";
    odd.channelGroup = L"";
    // With several deflector names and no "_A_" in the empty group the second is chosen, so the
    // length of the list is no failure.
    odd.instances[L"DeflectorScanner"] = std::vector<std::wstring>(10000, L"Deflector");
    // Without a trigger axis the walk has no start, which gives multiplex technique 3 although the
    // type is one that is multiplexed.
    odd.triggerAxis = L"";
    void* handle = session.add(odd);
    BrickletInfo info;
    info.readFromSession(&session, session.selection(), handle);
    EXPECT_EQ(info.getRunCycleCount(), -5);
    EXPECT_EQ(info.getDimensionCount(), -3);
    EXPECT_EQ(info.getMultiplexTechnique(), 3);

    FakeSession::Bricklet spectrum;
    spectrum.type = Session::BTC_SPMSpectroscopy;
    std::vector<void*> chain;
    // The length guards the way the chains are walked. A search through the list for repeats at
    // each step would need about five billion comparisons per chain, and a recursive walk could
    // exhaust the stack.
    for (int i = 0; i < 100000; ++i) {
        chain.push_back(session.add(spectrum));
        if (i > 0) {
            session.link(chain[i - 1], chain[i]);
        }
    }
    // The fake session notes each question, and two walks over this chain would add about 200,000
    // entries that nobody reads.
    session.setRecording(false);
    BrickletInfo first;
    first.readFromSession(&session, session.selection(), chain.front());
    // The first bricklet is not its own successor, hence one fewer than the 100,000 added.
    EXPECT_EQ(first.getSuccessorsInSelection().size(), 99999u);
    EXPECT_EQ(first.getAllSuccessors().size(), 99999u);
    EXPECT_TRUE(first.isSelectedNeighbour(chain.back()));

    // An axis chain of 100,000 names.
    FakeSession::Bricklet deep = espBricklet(Session::BTC_ESpImageMap);
    std::vector<std::pair<std::wstring, int>> axes;
    for (int i = 0; i < 100000; ++i) {
        // The names must differ, as the chain would end at the first repeated one.
        axes.emplace_back(L"A" + std::to_wstring(i), 1);
    }
    deep.triggerAxis = axes.front().first;
    deep.axes = FakeSession::axisChain(axes);
    void* deepHandle = session.add(deep);
    // The last name stands at the far end of the chain, so the lookup has to pass the 99,999
    // before it.
    EXPECT_EQ(BrickletInfo::getAxisPosition(&session, deepHandle, L"A99999"), 99999);
}

}  // namespace
