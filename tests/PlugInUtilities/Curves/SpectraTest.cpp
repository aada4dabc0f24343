// Sweep groups of electron-spectroscopy bricklets.
#include "PlugIns/Utilities/Curves/Spectra.h"

#include "CurveRecords.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using PlugIn::BrickletInfo;
using PlugIn::Spectra;
using testing::ElementsAre;
using testing::MatchesRegex;
using Values = CurveRecords::Values;

// Checks how a sweep group built from one record takes in, orders and refuses further records. The
// records and their neighbour chains come from a CurveRecords object, which owns them, so each
// test declares it before the groups that point to them. The helper here reads the members' scan
// cycles in stored order, so one comparison shows both who is a member and in which order. Refused
// calls are judged by the exception they throw and by the log lines they leave.
std::vector<int> scans(const Spectra& spectra)
{
    std::vector<int> cycles;
    for (int i = 0; i < spectra.getBrickletCount(); ++i) {
        cycles.push_back(spectra.getBrickletInfo(i)->getScanCycleCount());
    }
    return cycles;
}

TEST(SpectraTest, AnObjectOfOneRecord)
{
    CurveRecords records;
    BrickletInfo* first = records.make(Values{3, 1, L"Channeltron", L"/r_0001.zelb"});
    const Spectra spectra(first);
    EXPECT_EQ(spectra.getBrickletCount(), 1);
    EXPECT_EQ(spectra.getBrickletInfo(0), first);
    // An index past either end answers null instead of throwing.
    EXPECT_EQ(spectra.getBrickletInfo(1), nullptr);
    EXPECT_EQ(spectra.getBrickletInfo(-1), nullptr);
    EXPECT_EQ(spectra.getRunCycleCount(), 3);
    EXPECT_EQ(spectra.getParentResultFileSpec(), L"/r_0001.zelb");
    EXPECT_TRUE(spectra.containsBrickletInfo(first));
}

TEST(SpectraTest, Membership)
{
    CurveRecords records;
    // Index 2 is null for the unselected bricklet. The chain of sweeps[0] therefore ends at
    // sweeps[1], and sweeps[3], with scan cycle 4, has no selected neighbours at all.
    const std::vector<BrickletInfo*> sweeps = records.chain({true, true, false, true});
    const Spectra spectra(sweeps[0]);
    EXPECT_TRUE(spectra.belongs(sweeps[1]));
    // Separated from the first by an unselected bricklet: not linked.
    EXPECT_FALSE(spectra.isLinked(sweeps[3]));
    EXPECT_FALSE(spectra.belongs(sweeps[3]));
    // Of the same run and file, but on no chain of a member.
    EXPECT_FALSE(spectra.belongs(records.make(Values{})));

    // Linked, but another run cycle or another result file (case counts).
    CurveRecords others;
    // One value differs from the first record per pass: run cycle 1 against 0, then the small s in
    // the file name.
    for (const Values& values : {Values{1, 0, L"I(V)", L"/data/Sample_0001.zelb"},
                                 Values{0, 0, L"I(V)", L"/data/sample_0001.zelb"}}) {
        std::vector<BrickletInfo*> pair = others.chain({true, true}, Values{});
        // Changed only after the chains are set, so the pair stays linked and nothing but the key
        // values can make belongs() refuse.
        pair[1]->setRunCycleCount(values.run);
        pair[1]->setParentResultFileSpec(values.file);
        const Spectra own(pair[0]);
        EXPECT_TRUE(own.isLinked(pair[1]));
        EXPECT_FALSE(own.belongs(pair[1]));
    }
}

TEST(SpectraTest, MembersAreSortedByScanCycle)
{
    CurveRecords records;
    std::vector<BrickletInfo*> sweeps = records.chain({true, true, true});
    // The scan cycles deliberately disagree with the chain order: adding in chain order gives 3,
    // 1, 2, and only the sort gives 1, 2, 3.
    sweeps[0]->setScanCycleCount(3);
    sweeps[1]->setScanCycleCount(1);
    sweeps[2]->setScanCycleCount(2);
    Spectra spectra(sweeps[0]);
    spectra.addBrickletInfo(sweeps[1]);
    spectra.addBrickletInfo(sweeps[2]);
    EXPECT_THAT(scans(spectra), ElementsAre(3, 1, 2));
    spectra.sortBrickletInfos();
    EXPECT_THAT(scans(spectra), ElementsAre(1, 2, 3));
    // A member again changes nothing.
    spectra.addBrickletInfo(sweeps[1]);
    EXPECT_THAT(scans(spectra), ElementsAre(1, 2, 3));
}

TEST(SpectraTest, RefusalsAreReportedAndChangeNothing)
{
    CurveRecords records;
    const std::vector<BrickletInfo*> sweeps = records.chain({true, true, false, true});
    Spectra spectra(sweeps[0]);
    spectra.addBrickletInfo(sweeps[1]);

    struct Refusal {
        std::function<void()> call;
        // A regular expression, hence the escaped dots.
        std::string traced;
    };
    const std::vector<Refusal> refusals = {
        {[&] { spectra.addBrickletInfo(sweeps[3]); }, "Given BrickletInfo does not belong to this spectra object\\."},
        {[&] { spectra.addBrickletInfo(nullptr); }, "Invalid bricklet information pointer\\."},
        {[&] { spectra.belongs(nullptr); }, "Invalid bricklet information pointer\\."},
        {[&] { spectra.isLinked(nullptr); }, "Invalid bricklet information pointer\\."},
        {[&] { Spectra none(nullptr); }, "Invalid bricklet information pointer\\."},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.traced);
        // A new capture per pass, so that the lines of one refusal are compared alone.
        LogCapture capture;
        EXPECT_EQ(thrownMessage(refusal.call), L"Internal classification error.");
        // The trace holds the exact reason with its place in the source, then the general message;
        // the error log gets the general message alone.
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre(MatchesRegex("Error: " + refusal.traced + " - line [0-9]+ in [A-Za-z]+\\.cpp"),
                                "Error: Internal classification error."));
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: Internal classification error."));
        // The group still holds the two members it had before the loop.
        EXPECT_THAT(scans(spectra), ElementsAre(1, 2));
    }
}

}  // namespace
