// The bricklet manager reads the selection through the session and files every record into exactly
// one group; a bricklet it cannot describe or file costs only that bricklet.
#include "PlugIns/Utilities/Manager/BrickletManager.h"

#include "Base/Names/UserManager.h"
#include "Support/FakeSession.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PlugIn::BrickletGroups;
using PlugIn::BrickletInfo;
using PlugIn::BrickletManager;
using Session = Kestrelle::Session;
using testing::ElementsAre;
using testing::MatchesRegex;

// Put in front of the marker texts in `Records::add`, so the tests can write just the part that
// differs, such as `type=multipoint|mcycle1`.
const std::wstring markerPrefix = PlugIn::SupplementaryData::markerPrefix;

// The names of the groups that hold the record.
std::vector<std::string> groupsHolding(const BrickletGroups& groups, const BrickletInfo* info)
{
    // Names are collected rather than a yes or no, so a failure tells a record in no group (empty
    // list) from one in several, and names the groups.
    std::vector<std::string> names;
    const auto note = [&](bool held, const char* name) {
        if (held) {
            names.emplace_back(name);
        }
    };
    note(groups.sweepSpectras.contains(info), "sweepSpectras");
    note(groups.snapshotSpectras.contains(info), "snapshotSpectras");
    note(groups.espImages.contains(info), "espImages");
    note(groups.esp2DImages.contains(info), "esp2DImages");
    note(groups.pbMultiPoints.contains(info), "pbMultiPoints");
    note(groups.sweepMultiPointSets.contains(info), "sweepMultiPointSets");
    note(groups.snapshotMultiPointSets.contains(info), "snapshotMultiPointSets");
    note(groups.spsCurves.containsBrickletInfo(info), "spsCurves");
    note(groups.atmaCurves.containsBrickletInfo(info), "atmaCurves");
    note(groups.signalOverTimeCurves.containsBrickletInfo(info), "signalOverTimeCurves");
    note(groups.phaseAmplitudeCurves.containsBrickletInfo(info), "phaseAmplitudeCurves");
    note(groups.unspecificCurves.containsBrickletInfo(info), "unspecificCurves");
    note(groups.spmImages.contains(info), "spmImages");
    note(groups.volumeCitsData.contains(info), "volumeCitsData");
    note(groups.unsupportedBricklets.contains(info), "unsupportedBricklets");
    return names;
}

void expectNoEmptySpectra(const PlugIn::Spectras& spectras)
{
    for (const PlugIn::Spectra& spectra : spectras) {
        // A spectra without bricklets would also break callers that read `getBrickletInfo(0)`, as
        // the helper below does.
        EXPECT_GT(spectra.getBrickletCount(), 0);
    }
}

void expectDistinctSets(const PlugIn::RegionMultiPointSets& sets)
{
    // A set is identified by its id together with its result file, so id 1 may occur once for each
    // file. The file is read from the first bricklet of the first spectra, which takes for granted
    // that no set is empty.
    std::set<std::pair<int, std::wstring>> keys;
    for (const PlugIn::RegionMultiPointSet& set : sets) {
        EXPECT_TRUE(keys.emplace(set.getSetId(), set.getSpectras()[0].getBrickletInfo(0)->getParentResultFileSpec()).second)
            << "set id " << set.getSetId() << " twice for one file";
        expectNoEmptySpectra(set.getSpectras());
    }
}

// What holds after every classification.
void expectInvariants(const BrickletGroups& groups, const std::vector<BrickletInfo>& records)
{
    for (const BrickletInfo& record : records) {
        // The lookup is by the address of the record inside the vector, so the vector must be the
        // one that was classified and must not have been moved or changed since.
        EXPECT_EQ(groupsHolding(groups, &record).size(), 1u) << "type " << record.getType();
    }
    // Each record in one group and the counts adding up to the records: no record twice.
    EXPECT_EQ(groups.getBrickletCount(), static_cast<int>(records.size()));
    expectDistinctSets(groups.sweepMultiPointSets);
    expectDistinctSets(groups.snapshotMultiPointSets);
    expectNoEmptySpectra(groups.sweepSpectras);
    expectNoEmptySpectra(groups.snapshotSpectras);
}

// Records made without the session's store, with a fake bricklet each for the messages.
class Records {
public:
    // The records stay where they are while a test adds them.
    Records() { records.reserve(128); }

    // Returns a reference into the vector. It stays valid as long as no more than the 128 reserved
    // records are added; beyond that a reallocation would leave it dangling.
    BrickletInfo& add(Session::BrickletTypeCode type, const std::wstring& tag, int run = 1, int scan = 1,
                      const std::wstring& file = L"/data/A_0001.zelb", const std::wstring& marker = std::wstring())
    {
        FakeSession::Bricklet bricklet;
        // The index is taken before the record is appended and makes the data file unique: the
        // third record of `/data/A_0001.zelb` gets `/data/A_0001.zelb.2`. A message can so be
        // traced to one record.
        bricklet.dataFile = file + L"." + std::to_wstring(records.size());
        records.emplace_back();
        BrickletInfo& info = records.back();
        info.setBricklet(session.add(bricklet));
        // From here on the values are set on the record itself. The fake bricklet keeps its
        // defaults for them, since classification is given finished records.
        info.setType(type);
        info.setTechnique(tag);
        info.setRunCycleCount(run);
        info.setScanCycleCount(scan);
        info.setParentResultFileSpec(file);
        // With no marker the supplementary data is left unparsed, as for a plain bricklet.
        if (!marker.empty()) {
            info.getSupplementaryData().parse(markerPrefix + marker);
        }
        return info;
    }
    // The records follow each other in this order, all selected.
    void chain(const std::vector<size_t>& indices)
    {
        for (size_t i = 0; i < indices.size(); ++i) {
            BrickletInfo::Chain predecessors, successors;
            // Predecessors are listed nearest first: for the indices 0, 1, 2 the last record gets
            // 1, then 0. The condition decrements after comparing, so the unsigned index does not
            // wrap when `i` is 0.
            for (size_t p = i; p-- > 0;) {
                predecessors.push_back(records[indices[p]].getBricklet());
            }
            for (size_t s = i + 1; s < indices.size(); ++s) {
                successors.push_back(records[indices[s]].getBricklet());
            }
            records[indices[i]].setChainsInSelection(predecessors, successors);
        }
    }
    // The records are handed over for change: one that cannot be filed is removed from the vector.
    // Indices taken before the call may therefore name another record afterwards.
    void classify() { BrickletManager::classifyBricklets(records, groups, &session); }

    // The order of the members matters. They are destroyed in reverse, so the groups go before the
    // records they point into, and the records before the session that holds their bricklets.
    FakeSession session;
    std::vector<BrickletInfo> records;
    BrickletGroups groups;
};

class BrickletManagerTest : public testing::Test {
protected:
    BrickletManagerTest()
    {
        // A user may remain logged in from an earlier test in the same process, so the login
        // happens once.
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
    }

    // An electron-spectroscopy bricklet that the record reader can describe.
    static FakeSession::Bricklet esp(Session::BrickletTypeCode type, int run, int scan, const std::wstring& file)
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = type;
        bricklet.runCycle = run;
        bricklet.scanCycle = scan;
        bricklet.file = file;
        // Exactly one Spectroscopy instance is required. With none or several the record cannot be
        // made, which the test of failing bricklets uses.
        bricklet.instances[L"Spectroscopy"] = {L"Spectro"};
        bricklet.deployment[{L"Spectro", L"Experiment_Technique"}] = L"XPS";
        return bricklet;
    }
};

TEST_F(BrickletManagerTest, AnEmptySelectionGivesEmptyGroupsAndReleasesTheWalk)
{
    FakeSession session;
    // The bricklet is complete and would be filed if it were selected, so the empty groups come
    // from the selection alone.
    FakeSession::Bricklet unselected = esp(Session::BTC_ESpRegion, 1, 1, L"/data/A_0001.zelb");
    unselected.selected = false;
    session.add(unselected);
    BrickletManager manager(&session, session.selection());
    const BrickletGroups* groups = manager.run();
    EXPECT_EQ(groups->getBrickletCount(), 0);
    EXPECT_TRUE(groups->sweepSpectras.empty());
    EXPECT_TRUE(groups->unsupportedBricklets.empty());
    EXPECT_TRUE(session.getRecordedMessages().empty());
    // Even a walk that yields nothing opens a context that has to be given back.
    EXPECT_EQ(session.getOpenContextCount(), 0);
}

TEST_F(BrickletManagerTest, EveryFailingBrickletBecomesOneMessageInSelectionOrder)
{
    FakeSession session;
    std::vector<std::wstring> expected;
    for (int i = 0; i < 3; ++i) {
        FakeSession::Bricklet bricklet;  // no Spectroscopy element: the record cannot be made
        // The middle bricklet has another type, so messages grouped by type would come out in a
        // different order from the expected one.
        bricklet.type = i == 1 ? Session::BTC_ESpSnapshotSequence : Session::BTC_ESpRegion;
        bricklet.dataFile = L"/data/A--1_" + std::to_wstring(i + 1) + L".Izelb";
        session.add(bricklet);
        // The text has two parts: the reason with the data file in front, then a closing line that
        // names the file again. Both come as one message, so three bricklets give three entries.
        expected.push_back(L"Error when trying to export >" + bricklet.dataFile +
                           L"<: None or multiple Spectroscopy experiment element instances found.\nCannot export >" +
                           bricklet.dataFile + L"<.");
    }
    BrickletManager manager(&session, session.selection());
    const BrickletGroups* groups = manager.run();
    EXPECT_EQ(session.getRecordedMessages(), expected);
    EXPECT_EQ(groups->getBrickletCount(), 0);
    // A bricklet whose record fails leaves no half-filled record behind.
    EXPECT_TRUE(manager.getBrickletInfos().empty());
    EXPECT_EQ(session.getOpenContextCount(), 0);
}

// Another exception leaves run, and the walk is still released.
class ThrowingSession : public FakeSession {
public:
    BrickletTypeCode getType(void*) override { throw std::runtime_error("store gone"); }
};

TEST_F(BrickletManagerTest, AnUnexpectedExceptionLeavesRunAndReleasesTheWalk)
{
    ThrowingSession session;
    // One selected bricklet is needed for the walk to reach `getType`, where the exception is
    // thrown while the context is open.
    session.add(esp(Session::BTC_ESpRegion, 1, 1, L"/data/A_0001.zelb"));
    BrickletManager manager(&session, session.selection());
    // Unlike a bricklet that cannot be described, this exception is not turned into a message; it
    // reaches the caller.
    EXPECT_THROW(manager.run(), std::runtime_error);
    EXPECT_EQ(session.getOpenContextCount(), 0);
}

TEST_F(BrickletManagerTest, LinkedSweepsOfOneRunCycleAndFileMakeOneSpectraAndASecondRunRebuilds)
{
    FakeSession session;
    // Collection order: scan 2 before scan 1; run cycle 2 first; an unlinked sweep of run cycle 1.
    void* later = session.add(esp(Session::BTC_ESpRegion, 1, 2, L"/data/A_0001.zelb"));
    void* first = session.add(esp(Session::BTC_ESpRegion, 1, 1, L"/data/A_0001.zelb"));
    // The link runs from scan 1 to scan 2, against the order in which the two were added.
    session.link(first, later);
    void* otherRun = session.add(esp(Session::BTC_ESpRegion, 0, 1, L"/data/A_0001.zelb"));
    session.add(esp(Session::BTC_ESpRegion, 1, 3, L"/data/A_0001.zelb"));
    BrickletManager manager(&session, session.selection());
    // The second pass shows that `run` starts afresh. If it added to the earlier result, there
    // would be eight records and six spectra instead of four and three.
    for (int run = 0; run < 2; ++run) {
        const BrickletGroups* groups = manager.run();
        ASSERT_EQ(groups->sweepSpectras.size(), 3u);
        // Run cycle 0 sorts to the front although it was added third.
        EXPECT_EQ(groups->sweepSpectras[0].getBrickletInfo(0)->getBricklet(), otherRun);
        const PlugIn::Spectra& linked = groups->sweepSpectras[1];
        ASSERT_EQ(linked.getBrickletCount(), 2);
        // Inside the linked spectra the scan cycles ascend, so the bricklet added second comes
        // first.
        EXPECT_EQ(linked.getBrickletInfo(0)->getBricklet(), first);
        EXPECT_EQ(linked.getBrickletInfo(1)->getBricklet(), later);
        // Scan 3 shares run cycle and file with the linked pair but has no link to it, and so
        // makes a spectra of its own.
        EXPECT_EQ(groups->sweepSpectras[2].getBrickletCount(), 1);
        expectInvariants(*groups, manager.getBrickletInfos());
        EXPECT_EQ(manager.getBrickletInfos().size(), 4u);
    }
    EXPECT_EQ(session.getOpenContextCount(), 0);
}

TEST_F(BrickletManagerTest, RegionMultiPointSetsAreKeyedBySetIdAndFileAndSortedBySetId)
{
    Records records;
    // The ids are added out of order, so the ascending result cannot come from the collection
    // order.
    for (int id : {3, 1, 2}) {
        records.add(Session::BTC_ESpRegion, L"ixps", 1, 1, L"/data/A_0001.zelb",
                    L"type=multipoint|mcycle" + std::to_wstring(id));
    }
    // Id 1 occurs again in a second file and must open a new set instead of joining the one of the
    // first file.
    records.add(Session::BTC_ESpRegion, L"ixps", 1, 1, L"/data/B_0001.zelb", L"type=multipoint|mcycle1");
    // A line scan marker leads to a region multipoint set just as a multipoint marker does, and 0
    // is a valid set id.
    records.add(Session::BTC_ESpSnapshotSequence, L"sam_aes", 1, 1, L"/data/A_0001.zelb", L"type=linescan|mcycle0");
    records.add(Session::BTC_ESpSnapshotSequence, L"sam_aes", 1, 1, L"/data/B_0001.zelb", L"type=linescan|mcycle0");
    records.classify();
    std::vector<std::pair<int, std::wstring>> sets;
    for (const PlugIn::RegionMultiPointSet& set : records.groups.sweepMultiPointSets) {
        sets.emplace_back(set.getSetId(), set.getSpectra(0)->getParentResultFileSpec());
    }
    EXPECT_THAT(sets, ElementsAre(std::make_pair(1, std::wstring(L"/data/A_0001.zelb")),
                                  std::make_pair(1, std::wstring(L"/data/B_0001.zelb")),
                                  std::make_pair(2, std::wstring(L"/data/A_0001.zelb")),
                                  std::make_pair(3, std::wstring(L"/data/A_0001.zelb"))));
    ASSERT_EQ(records.groups.snapshotMultiPointSets.size(), 2u);
    // Both sets have id 0; they stay apart because their files differ.
    EXPECT_EQ(records.groups.snapshotMultiPointSets[0].getSetId(), 0);
    EXPECT_EQ(records.groups.snapshotMultiPointSets[1].getSetId(), 0);
    expectInvariants(records.groups, records.records);
}

TEST_F(BrickletManagerTest, ARecordWithoutSetIdCostsOnlyThatBricklet)
{
    LogCapture capture;
    Records records;
    records.add(Session::BTC_ESpRegion, L"ixps", 2, 1, L"/data/A_0001.zelb", L"type=multipoint|mcycle1");
    // A negative cycle in the marker counts as no set id. The record stands between two good ones,
    // so the test also covers going on after the failure.
    records.add(Session::BTC_ESpRegion, L"ixps", 1, 1, L"/data/A_0001.zelb", L"type=multipoint|mcycle-4");
    records.add(Session::BTC_ESpRegion, L"xps", 1, 1);
    // Has to be read before classification, which removes this record; afterwards index 1 holds
    // the `xps` record.
    const std::wstring dropped = records.session.getResultDataFileSpec(records.records[1].getBricklet());
    records.classify();
    EXPECT_THAT(records.session.getRecordedMessages(),
                ElementsAre(L"Error when trying to export >" + dropped + L"<: Internal classification error."));
    EXPECT_EQ(records.records.size(), 2u);
    EXPECT_EQ(records.groups.sweepMultiPointSets.size(), 1u);
    EXPECT_EQ(records.groups.sweepSpectras.size(), 1u);
    expectInvariants(records.groups, records.records);
    // The trace has the specific cause with its source position first, then the general text that
    // also reaches the user's message.
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre(MatchesRegex("Error: No set id has been set for the region multipoint bricklet info\\. - "
                                         "line [0-9]+ in BrickletManager\\.cpp"),
                            "Error: Internal classification error."));
}

TEST_F(BrickletManagerTest, AccessOutsideASetIsTracedAndThrown)
{
    Records records;
    records.add(Session::BTC_ESpRegion, L"ixps", 1, 1, L"/data/A_0001.zelb", L"type=multipoint|mcycle1");
    records.classify();
    const PlugIn::RegionMultiPointSet& set = records.groups.sweepMultiPointSets[0];
    // The set holds one spectra, so 0 is the sole valid index, and -1 and 1 are its nearest
    // neighbours on either side.
    for (int index : {-1, 1}) {
        // A new capture for each index, so the traces of the first access are not counted with the
        // second.
        LogCapture capture;
        EXPECT_EQ(thrownMessage([&] { set.getSpectra(index); }), L"Internal access error.");
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre(MatchesRegex("Error: Invalid index\\. - line [0-9]+ in BrickletGroups\\.cpp"),
                                "Error: Internal access error."));
        // The error log gets just the general text, while the cause stays in the trace.
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: Internal access error."));
    }
    // The valid index still works after the refused ones.
    EXPECT_NE(set.getSpectra(0), nullptr);
}

TEST_F(BrickletManagerTest, DirectSetOperationsRefuseWhatDoesNotBelong)
{
    // Here the records are not classified; the set and group operations are called directly, to
    // show that each checks its own input.
    Records records;
    BrickletInfo& negative = records.add(Session::BTC_ESpRegion, L"ixps", 1, 1, L"/f", L"type=multipoint|mcycle-1");
    BrickletInfo& one = records.add(Session::BTC_ESpRegion, L"ixps", 1, 1, L"/f", L"type=multipoint|mcycle1");
    BrickletInfo& two = records.add(Session::BTC_ESpRegion, L"ixps", 1, 1, L"/f", L"type=multipoint|mcycle2");
    EXPECT_EQ(thrownMessage([&] { PlugIn::RegionMultiPointSet set(&negative); }), L"Internal classification error.");
    EXPECT_EQ(thrownMessage([&] { PlugIn::RegionMultiPointSet set(nullptr); }), L"Internal classification error.");
    PlugIn::RegionMultiPointSet set(&one);
    // Type, technique, file and run cycle agree. The set id alone, 2 against 1, is the reason for
    // the refusal.
    EXPECT_EQ(thrownMessage([&] { set.add(&two); }), L"Internal classification error.");
    EXPECT_EQ(thrownMessage([&] { records.groups.addBricklet(nullptr); }), L"Internal classification error.");
    EXPECT_EQ(thrownMessage([&] { records.groups.espImages.add(nullptr); }), L"Internal classification error.");
}

// Every type code with four technique tags, all with a multipoint marker: where each record lands.
TEST_F(BrickletManagerTest, AMixedSelectionLandsPerTheFilingRules)
{
    // 17 type codes with 4 tags make 68 records, within the 128 reserved, so the addresses hold.
    Records records;
    const std::vector<std::wstring> tags = {L"xps", L"ixps", L"sam_aes", L"xps_corvane"};
    int cycle = 0;
    for (int type = 0; type <= 16; ++type) {
        for (const std::wstring& tag : tags) {
            // Each type takes four steps of the counter, so the tags get the same cycles every
            // time: `xps` 0, `ixps` 1, `sam_aes` 0, `xps_corvane` 1. The three multi-technique
            // records of type 6 thus have ids 1, 0 and 1, which gives the two sets expected below.
            records.add(static_cast<Session::BrickletTypeCode>(type), tag, type % 3, 1, L"/data/A_0001.zelb",
                        L"type=multipoint|mcycle" + std::to_wstring(cycle++ % 2));
        }
    }
    records.classify();
    for (const BrickletInfo& record : records.records) {
        // All records have the marker, so the technique decides: plain `xps` is not taken for
        // multipoint data even with a marker.
        const bool multiTechnique = record.getTechnique() != L"xps";
        std::string expected;
        switch (record.getType()) {
        case 1: expected = "spsCurves"; break;
        case 2: expected = "atmaCurves"; break;
        case 3: case 9: case 15: expected = "unspecificCurves"; break;
        case 4: expected = "spmImages"; break;
        // Path spectroscopy has no group for single spectra to fall back on, so without a
        // multipoint technique it is unsupported. Types 6 and 13 do have one.
        case 5: case 12: expected = multiTechnique ? "pbMultiPoints" : "unsupportedBricklets"; break;
        case 6: expected = multiTechnique ? "sweepMultiPointSets" : "sweepSpectras"; break;
        case 7: expected = "volumeCitsData"; break;
        case 8: case 14: expected = "espImages"; break;
        case 10: expected = "phaseAmplitudeCurves"; break;
        case 11: expected = "signalOverTimeCurves"; break;
        case 13: expected = multiTechnique ? "snapshotMultiPointSets" : "snapshotSpectras"; break;
        case 16: expected = "esp2DImages"; break;
        // Type 0 is the one code in the loop that ends here.
        default: expected = "unsupportedBricklets"; break;
        }
        EXPECT_THAT(groupsHolding(records.groups, &record), ElementsAre(expected))
            << "type " << record.getType() << " tag " << record.getTechnique().getString(false);
    }
    expectInvariants(records.groups, records.records);
    // Region-multipoint records of cycles 0 and 1 of one file: two sets per group.
    EXPECT_EQ(records.groups.sweepMultiPointSets.size(), 2u);
    // Unsupported records keep collection order.
    std::vector<int> unsupported;
    for (const BrickletInfo* info : records.groups.unsupportedBricklets) {
        unsupported.push_back(info->getType());
    }
    // Type 0 is unsupported with all four tags; types 5 and 12 add one record each, the one with
    // the plain `xps` tag.
    EXPECT_THAT(unsupported, ElementsAre(0, 0, 0, 0, 5, 12));
}

TEST_F(BrickletManagerTest, ItemsAndSpectraSortStablyByRunCycle)
{
    Records records;
    // The run cycles are 2, 1, 2, and the third image has another type, yet all three share one
    // group and one order.
    records.add(Session::BTC_ESpSEMSAM, L"xps", 2);
    records.add(Session::BTC_ESpSEMSAM, L"xps", 1);
    records.add(Session::BTC_ESpImageMap, L"xps", 2);
    records.add(Session::BTC_ESpRegion, L"xps", 5, 2);
    records.add(Session::BTC_ESpRegion, L"xps", 5, 1);
    // Record 3 with scan 2 is given as the predecessor of record 4 with scan 1. The expectation at
    // the end puts record 4 first, so the scan cycle decides the order inside a spectra, not the
    // chain.
    records.chain({3, 4});
    records.classify();
    std::vector<const BrickletInfo*> images;
    for (const PlugIn::BrickletItem& item : records.groups.espImages) {
        images.push_back(item.getBrickletInfo());
    }
    // Run cycle 1 comes first. Records 0 and 2 tie at run cycle 2 and keep the order in which they
    // were added.
    EXPECT_THAT(images, ElementsAre(&records.records[1], &records.records[0], &records.records[2]));
    ASSERT_EQ(records.groups.sweepSpectras.size(), 1u);
    EXPECT_EQ(records.groups.sweepSpectras[0].getBrickletInfo(0), &records.records[4]);
    expectInvariants(records.groups, records.records);
}

}  // namespace
