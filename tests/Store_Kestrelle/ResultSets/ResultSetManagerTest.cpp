// The registry of result sets: creation, removal and clearing as listeners hear them, counts and
// enumerations through filters, and the filter options with the saved range.
#include "ResultSetFixtures.h"

#include "Support/LogCapture.h"
#include "Support/ThreadWaits.h"

#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using namespace ResultSetFixtures;
using Store::BrickletDescriptor;
using Store::ExpResult;
using Store::ExpResultManager;
using Store::ExpResultsEvent;
using Store::FilterDescriptor;
using testing::ElementsAre;
using testing::IsEmpty;
using Entry = RecordingListener::Entry;

// Three chains in one folder: "A" with bricklets of Z, "B" with bricklets of I only, "C" with Z
// and I; each with its own experiment and account, and bricklets at the given times.
struct ThreeChains {
    // The members below are initialised before this body runs, so the folder and the three chains
    // already exist here. The last number of each call is a base time: A's bricklets are saved at
    // 1500000001 and 1500000002, B's at 1400000001, C's at 1600000001 and 1600000002.
    ThreeChains()
    {
        build(a, u"Topo", u"DOM\\ann", {{'Z', 1}, {'Z', 2}}, 1500000000);
        build(b, u"Spectra", u"DOM\\bob", {{'I', 1}}, 1400000000);
        build(c, u"Topo", u"DOM\\ann", {{'Z', 1}, {'I', 2}}, 1600000000);
    }

    // Each pair names a channel letter and a sequence number. The run count is fixed at 1, so
    // {'I', 2} becomes the bricklet displayed as "I 1-2".
    void build(Chain& chain, const std::u16string& experiment, const std::u16string& account,
               const std::vector<std::pair<char, int32_t>>& bricklets, int32_t time)
    {
        chain.meta(u"2.1.5", account).experiment(experiment);
        addStandardCcs(chain, 2).view("2DSIMPLE", 10, u"image").view("2DDOWNWD", 11, u"esp");
        for (const auto& bricklet : bricklets) {
            // The sequence number is added to the base time, so bricklets of one chain differ in
            // time and the saved range has two distinct ends to check.
            chain.bricklet(dataId(bricklet.first, 1), bricklet.second, 4, time + bricklet.second);
        }
    }

    // Creates the three sets in the manager, fills them and ends their reading.
    void load(ExpResultManager& manager, bool finish = true)
    {
        // The sets are created in the order A, B, C, the order in which the enumerations below
        // expect them.
        for (Chain* chain : {&a, &b, &c}) {
            ExpResult* result = manager.createExperimentResult(wide(chain->getFirstFilePath()));
            result->setReadStatus(ExpResult::rs_InProgress);
            chain->feed(*result);
            // With finish false the sets stay in progress, so that no end of reading updates the
            // filter options. LockedOptionsHoldBackAnUpdate needs them still empty.
            if (finish) {
                result->setReadStatus(ExpResult::rs_FinishedSuccessfully);
            }
        }
    }

    // The folder must stay declared before the chains: their initialisers take it, and it is
    // destroyed after them.
    TemporaryFolder folder;
    Chain a{folder, "A_0001.zelb"};
    Chain b{folder, "B_0001.zelb"};
    Chain c{folder, "C_0001.zelb"};
};

// A filter that takes channel Z.
FilterDescriptor channelFilter(const wchar_t* channel)
{
    // The channel is the one passed in, so the tests also use this for "I" and for "Q", which no
    // bricklet has. The list needs both an item and the active flag, as an active list without
    // items does not restrict anything.
    FilterDescriptor filter;
    Store::FilterItemString item;
    item.setValue(channel);
    filter.getChannelFilterItems().addItem(item);
    filter.getChannelFilterItems().setActive(true);
    return filter;
}

// Walks the find-first, find-next, close protocol of the manager. The context is an opaque handle
// that find-first fills in, find-next continues and close releases, also after the walk has run to
// its end.
std::vector<std::string> enumerate(const ExpResultManager& manager, const FilterDescriptor* filter)
{
    std::vector<std::string> names;
    void* context = nullptr;
    BrickletDescriptor* bricklet = nullptr;
    for (bool found = manager.findFirstBricklet(&context, filter, &bricklet); found;
         found = manager.findNextBricklet(context, &bricklet)) {
        // The file name goes in front because display strings repeat between sets: A and C both
        // have a "Z 1-1".
        names.push_back(narrow(bricklet->getExpResult()->getFileName()) + ":" + narrow(bricklet->getDisplayString()));
    }
    // Close takes the address of the context so that it can reset it to null, which the next line
    // checks.
    EXPECT_TRUE(manager.findCloseBricklet(&context));
    EXPECT_EQ(context, nullptr);
    return names;
}

// The same protocol one level up: it yields whole sets, and a filter decides for each set whether
// it is visited.
std::vector<std::string> enumerateSets(const ExpResultManager& manager, const FilterDescriptor* filter)
{
    std::vector<std::string> names;
    void* context = nullptr;
    ExpResult* result = nullptr;
    for (bool found = manager.findFirstExpResult(&context, filter, &result); found;
         found = manager.findNextExpResult(context, &result)) {
        names.push_back(narrow(result->getFileName()));
    }
    EXPECT_TRUE(manager.findCloseExpResult(&context));
    return names;
}

// The key of a set is its full path, whether it is passed in one piece or as folder and file name.
// The test mixes both forms for creation and look-up and expects one and the same object.
TEST(ResultSetManager, CreatingAKeyTwiceGivesTheSameSet)
{
    ExpResultManager manager;
    RecordingListener listener;
    manager.addListener(listener);
    ExpResult* first = manager.createExperimentResult(L"/data/run/B_0001.zelb");
    ExpResult* second = manager.createExperimentResult(L"/data/run/", L"B_0001.zelb");
    EXPECT_EQ(first, second);
    EXPECT_EQ(manager.getExperimentResult(L"/data/run/B_0001.zelb"), first);
    EXPECT_EQ(manager.getExperimentResult(L"/data/run/", L"B_0001.zelb"), first);
    EXPECT_EQ(manager.getExperimentResult(L"/data/run/C_0001.zelb"), nullptr);
    // Two creations give a single hint 0: the second call only finds the existing set, and the
    // look-ups announce nothing.
    EXPECT_EQ(listener.getHints(), (std::vector<int>{0}));
    // The manager passes its sets' events on.
    first->setReadStatus(ExpResult::rs_InProgress);
    EXPECT_EQ(listener.getHints(), (std::vector<int>{0, 1}));
    // Removing a key that is not registered is silent: the recorded hints stay as they were.
    manager.removeExperimentResult(L"/data/run/unknown_0001.zelb");
    EXPECT_EQ(listener.getHints(), (std::vector<int>{0, 1}));
    // The listener is declared after the manager and therefore destroyed first, so it is taken off
    // the manager's list while it still exists.
    manager.removeListener(listener);
}

TEST(ResultSetManager, CountsAndEnumerationsThroughFilters)
{
    ThreeChains chains;
    ExpResultManager manager;
    chains.load(manager);

    // A has two bricklets, B one and C two, which makes 5 in 3 sets.
    EXPECT_EQ(manager.getExpResultCount(nullptr), 3);
    EXPECT_EQ(manager.getBrickletCount(nullptr), 5);
    // Bricklets come set by set and, within a set, in the order they were read, not by name: in C
    // the "Z 1-1" stands before "I 1-2".
    EXPECT_THAT(enumerate(manager, nullptr),
                ElementsAre("A_0001.zelb:Z 1-1", "A_0001.zelb:Z 1-2", "B_0001.zelb:I 1-1", "C_0001.zelb:Z 1-1",
                            "C_0001.zelb:I 1-2"));

    // A list that is active but empty is no active entry.
    FilterDescriptor inactive;
    inactive.getChannelFilterItems().setActive(true);
    EXPECT_EQ(manager.getExpResultCount(&inactive), 3);
    EXPECT_EQ(manager.getBrickletCount(&inactive), 5);

    // Only A (two bricklets) and C (one of its two) have Z, hence 2 sets and 3 bricklets. B drops
    // out of both the count and the enumeration of sets.
    const FilterDescriptor z = channelFilter(L"Z");
    EXPECT_EQ(manager.getExpResultCount(&z), 2);
    EXPECT_EQ(manager.getBrickletCount(&z), 3);
    EXPECT_THAT(enumerateSets(manager, &z), ElementsAre("A_0001.zelb", "C_0001.zelb"));
    EXPECT_THAT(enumerate(manager, &z), ElementsAre("A_0001.zelb:Z 1-1", "A_0001.zelb:Z 1-2", "C_0001.zelb:Z 1-1"));

    // OR: channel Z, or type "2D ESp".
    FilterDescriptor either = channelFilter(L"Z");
    either.setMatchMode(static_cast<FilterDescriptor::enMatchMode>(1));
    Store::FilterItemEnum esp;
    esp.setLeftValue(8);
    either.getBrickletTypeFilterItems().addItem(esp);
    either.getBrickletTypeFilterItems().setActive(true);
    EXPECT_EQ(manager.getBrickletCount(&either), 5);
    EXPECT_EQ(manager.getExpResultCount(&either), 3);

    // A selection decides alone.
    std::vector<BrickletDescriptor*> all;
    // This walk is written out because the selection needs the descriptor pointers themselves,
    // while enumerate() returns only names.
    void* context = nullptr;
    BrickletDescriptor* bricklet = nullptr;
    for (bool found = manager.findFirstBricklet(&context, nullptr, &bricklet); found;
         found = manager.findNextBricklet(context, &bricklet)) {
        all.push_back(bricklet);
    }
    manager.findCloseBricklet(&context);
    // No bricklet has channel "Q", so the channel item alone would give a count of 0. The 2
    // expected below can only come from the selection.
    FilterDescriptor selection = channelFilter(L"Q");
    // Indices follow the enumeration order above: all[2] is B's "I 1-1" and all[4] is C's "I 1-2".
    // The selection holds plain pointers, which stay usable here because the manager keeps its
    // sets unchanged to the end of the test.
    selection._selection.push_back(all[2]);
    selection._selection.push_back(all[4]);
    EXPECT_EQ(manager.getBrickletCount(&selection), 2);
    EXPECT_THAT(enumerate(manager, &selection), ElementsAre("B_0001.zelb:I 1-1", "C_0001.zelb:I 1-2"));
}

// The member-function pointer chooses the list to fill, such as experiments or users. Its getter
// returns a reference, so the item and the active flag land in the filter itself and not in a
// copy.
FilterDescriptor stringFilter(Store::FilterItemsString& (FilterDescriptor::*list)(), const wchar_t* value)
{
    FilterDescriptor filter;
    Store::FilterItemString item;
    item.setValue(value);
    (filter.*list)().addItem(item);
    (filter.*list)().setActive(true);
    return filter;
}

// Adds to whatever the filter already holds, so that a type can be combined with another
// condition. Repeated calls would collect several types in the same list.
void addType(FilterDescriptor& filter, int32_t type)
{
    Store::FilterItemEnum item;
    item.setLeftValue(type);
    filter.getBrickletTypeFilterItems().addItem(item);
    filter.getBrickletTypeFilterItems().setActive(true);
}

TEST(ResultSetManager, ResultSetMatches)
{
    ThreeChains chains;
    ExpResultManager manager;
    chains.load(manager);
    const FilterDescriptor topo = stringFilter(&FilterDescriptor::getExperimentFilterItems, L"Topo");
    const FilterDescriptor bob = stringFilter(&FilterDescriptor::getUserFilterItems, L"DOM\\bob");
    const FilterDescriptor i = channelFilter(L"I");
    FilterDescriptor esp;
    addType(esp, 8);
    // In the "either" case B matches by its experiment "Spectra", while A and C match by their
    // bricklets of Z. No single condition would cover all three.
    FilterDescriptor spectraOrZ = stringFilter(&FilterDescriptor::getExperimentFilterItems, L"Spectra");
    // The assignment copies the list together with its active flag out of a temporary filter,
    // which is gone after this statement.
    spectraOrZ.getChannelFilterItems() = channelFilter(L"Z").getChannelFilterItems();
    spectraOrZ.setMatchMode(FilterDescriptor::MatchAny);
    FilterDescriptor notTopo = topo;
    // MatchNone turns the condition round: A and C have "Topo" and are refused, which leaves B.
    notTopo.setMatchMode(FilterDescriptor::MatchNone);
    FilterDescriptor topoAndEsp = topo;
    // The mode is left at its default, which demands both conditions. A has the experiment but
    // only bricklets of Z, B has type 8 but another experiment, so C alone remains.
    addType(topoAndEsp, 8);
    const struct {
        const char* name;
        const FilterDescriptor* filter;
        std::vector<const char*> sets;
    } cases[] = {
        {"experiment", &topo, {"A_0001.zelb", "C_0001.zelb"}},
        {"user", &bob, {"B_0001.zelb"}},
        {"channel", &i, {"B_0001.zelb", "C_0001.zelb"}},
        {"bricklet type", &esp, {"B_0001.zelb", "C_0001.zelb"}},
        {"either", &spectraOrZ, {"A_0001.zelb", "B_0001.zelb", "C_0001.zelb"}},
        {"none", &notTopo, {"B_0001.zelb"}},
        {"both", &topoAndEsp, {"C_0001.zelb"}},
    };
    for (const auto& test : cases) {
        // All rows share one expectation, so the trace is what tells in a failure message which
        // filter was being checked.
        SCOPED_TRACE(test.name);
        EXPECT_EQ(enumerateSets(manager, test.filter), std::vector<std::string>(test.sets.begin(), test.sets.end()));
    }

    // Without Experiment and Meta chunks a set still matches through its bricklets in OR mode; a
    // filter without active entries matches even an empty set.
    TemporaryFolder folder;
    Chain bare(folder);
    // The chain starts directly with the standard CCS, so the set gets neither creator data nor an
    // experiment and a match has to come from its one bricklet.
    addStandardCcs(bare, 2).view("2DSIMPLE", 10, u"image").bricklet(dataId('Z', 1), 1);
    ExpResult result(wide(bare.getFirstFilePath()));
    // Must come before the feed, as it checks the set while it is still empty.
    EXPECT_TRUE(result.matches(FilterDescriptor()));
    bare.feed(result);
    // "Other" cannot match a set without an experiment, so the type added next has to carry the
    // match: the bricklet of Z is of type 7.
    FilterDescriptor otherOrImage = stringFilter(&FilterDescriptor::getExperimentFilterItems, L"Other");
    addType(otherOrImage, 7);
    otherOrImage.setMatchMode(FilterDescriptor::MatchAny);
    EXPECT_TRUE(result.matches(otherOrImage));
    // Neither the experiment (there is none) nor a bricklet.
    otherOrImage.getBrickletTypeFilterItems().clear();
    // addType also sets the list active again, so the result does not depend on what clear() did
    // to the flag. Type 0 is not the type of the bricklet.
    addType(otherOrImage, 0);
    EXPECT_FALSE(result.matches(otherOrImage));
}

// An Experiment chunk whose name, once armed, cannot be read: the filter match throws.
class FailingExperiment : public Store::ChunkExperiment {
public:
    FailingExperiment() : ChunkExperiment(Store::ChunkCreationCause::cause_Mandatory) { }
    // The name is the only text that can fail. The flag lets the test first show a normal match on
    // "Topo" and then break the same object while the set is using it.
    const Base::String& getExperimentName() const override
    {
        if (armed) {
            throw std::runtime_error("experiment name unreadable");
        }
        return m_text;
    }
    const Base::String& getExperimentVersion() const override { return m_text; }
    const Base::String& getDescription() const override { return m_text; }
    const Base::String& getExperimentPath() const override { return m_text; }
    const Base::String& getProjectName() const override { return m_text; }
    const Base::String& getProjectVersion() const override { return m_text; }
    const Base::String& getProjectPath() const override { return m_text; }

    bool armed = false;

private:
    // The getters return references to this text, so it has to be a member that lives as long as
    // the chunk and not a local value.
    Base::String m_text = L"Topo";
};

TEST(ResultSetManager, ACountWhoseMatchFailsCountsEveryBricklet)
{
    TemporaryFolder folder;
    Chain chain(folder);
    chain.meta(u"2.1.5");
    addStandardCcs(chain, 2).view("2DSIMPLE", 10, u"image");
    chain.bricklet(dataId('Z', 1), 1).bricklet(dataId('Z', 1), 2).bricklet(dataId('Z', 1), 3);
    ExpResult result(wide(chain.getFirstFilePath()));
    // The plain pointer is kept so that the chunk can be armed after it has been handed to the
    // set. The chain itself writes no experiment, so this is the one the filter meets.
    auto* experiment = new FailingExperiment;
    result.addExperiment(experiment);
    chain.feed(result);
    const FilterDescriptor other = stringFilter(&FilterDescriptor::getExperimentFilterItems, L"Spectra");
    // Unarmed, "Topo" does not match "Spectra" and nothing is counted. This shows that the 3
    // further down comes from the failure and not from a match.
    EXPECT_EQ(result.getBrickletCount(&other), 0);

    // Created before the chunk is armed, so that the message of the failing count is caught.
    LogCapture capture;
    experiment->armed = true;
    // The exception does not reach the caller: the count logs it and falls back to the number
    // without a filter. The single expected message shows that it is reported once and not once
    // for each of the three bricklets.
    EXPECT_EQ(result.getBrickletCount(&other), 3);
    EXPECT_THAT(capture.getErrlogMessages(Base::Error), ElementsAre("ExpResult::getBrickletCount: Exception"));
    experiment->armed = false;
}

TEST(ResultSetManager, RatingOfRepetitionsThroughTheEnumeration)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 5);
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
    chain.view("CONTICRV", 10, u"signal");
    // Three data files that differ only in the cycle number form the repetitions 5-1, 5-2 and 5-3.
    for (int32_t cycle = 1; cycle <= 3; ++cycle) {
        chain.dataFile("B--5_" + std::to_string(cycle) + ".Z_zelb", brickletBody(z, cycle));
    }
    // Uses the same channel-data id but 6 instead of 5 in the file name. It is the control case
    // that must not be drawn in as related.
    chain.dataFile("B--6_1.Z_zelb", brickletBody(z, 4));
    // Rates only the bricklet with sequence 2, with the value 4. The other two repetitions stay
    // without a rating of their own.
    chain.marker(galleryMarker(u"ADDITION", z, 2, 4));
    ExpResult result(wide(chain.getFirstFilePath()));
    chain.feed(result);
    FilterDescriptor rated;
    Store::FilterItemRating item;
    item.setOp(Store::enComparisonOperator(4));
    item.setLeftValue(0);
    rated.getRatingFilterItems().addItem(item);
    rated.getRatingFilterItems().setActive(true);
    EXPECT_EQ(result.getBrickletCount(&rated), 1);
    FilterDescriptor related;
    // The item is reused with its comparison unchanged; only the inclusion of related bricklets
    // differs. The rated "Z 5-2" now brings "Z 5-1" and "Z 5-3" along, so the count goes from 1 to
    // 3.
    item.setIncludeRelated(true);
    related.getRatingFilterItems().addItem(item);
    related.getRatingFilterItems().setActive(true);
    EXPECT_EQ(result.getBrickletCount(&related), 3);
    // The set holds 4 bricklets in all, so a related count of 3 means that the file with 6 was
    // really left out.
    EXPECT_EQ(getDisplayStrings(result).size(), 4u);
    std::vector<std::string> names;
    // Counting and enumerating are separate calls, so the enumeration is checked with the same
    // filter and must name the same three.
    for (const BrickletDescriptor* bricklet : getBricklets(result, &related)) {
        names.push_back(narrow(bricklet->getDisplayString()));
    }
    EXPECT_THAT(names, ElementsAre("Z 5-1", "Z 5-2", "Z 5-3"));
}

TEST(ResultSetManager, ClosingAnEnumerationEarlyFreesIt)
{
    ThreeChains chains;
    ExpResultManager manager;
    chains.load(manager);
    const FilterDescriptor z = channelFilter(L"Z");
    // The filter lets three bricklets through. With 0, 1 and 2 steps the walk is closed on the
    // first, second and third of them; with 3 steps the last call finds nothing and an exhausted
    // walk is closed.
    for (int steps = 0; steps < 4; ++steps) {
        void* context = nullptr;
        BrickletDescriptor* bricklet = nullptr;
        bool found = manager.findFirstBricklet(&context, &z, &bricklet);
        // The check of found stops the stepping once the walk is at its end.
        for (int step = 0; step < steps && found; ++step) {
            found = manager.findNextBricklet(context, &bricklet);
        }
        EXPECT_TRUE(manager.findCloseBricklet(&context));
        EXPECT_EQ(context, nullptr);
        void* sets = nullptr;
        ExpResult* result = nullptr;
        // The walk over sets is always left after its first hit, although C would follow A.
        manager.findFirstExpResult(&sets, &z, &result);
        EXPECT_TRUE(manager.findCloseExpResult(&sets));
    }
    // Closing nothing is harmless.
    void* none = nullptr;
    // A null context, as it is before any find-first, is accepted and reported as success.
    EXPECT_TRUE(manager.findCloseBricklet(&none));
}

TEST(ResultSetManager, EnumerationSurvivesSetsLeavingBetweenSteps)
{
    ThreeChains chains;
    ExpResultManager manager;
    chains.load(manager);
    void* context = nullptr;
    BrickletDescriptor* bricklet = nullptr;
    // Stands on A's first bricklet, with A's "Z 1-2" still to come. That one must not appear once
    // A has been removed.
    ASSERT_TRUE(manager.findFirstBricklet(&context, nullptr, &bricklet));
    EXPECT_EQ(narrow(bricklet->getDisplayString()), "Z 1-1");
    // The set being enumerated goes: the next step starts with the next set.
    manager.removeExperimentResult(wide(chains.a.getFirstFilePath()));
    ASSERT_TRUE(manager.findNextBricklet(context, &bricklet));
    EXPECT_EQ(narrow(bricklet->getExpResult()->getFileName()), "B_0001.zelb");
    // A set that comes back under a key already passed is not visited again.
    chains.a.feed(*manager.createExperimentResult(wide(chains.a.getFirstFilePath())));
    // A is registered again at this point, yet the walk goes from B to C because it only moves
    // forward through the keys.
    ASSERT_TRUE(manager.findNextBricklet(context, &bricklet));
    EXPECT_EQ(narrow(bricklet->getExpResult()->getFileName()), "C_0001.zelb");
    // Takes away the set in which the walk currently stands and all others. The next step must
    // then report the end and null the output pointer instead of leaving the old descriptor in it.
    manager.clear();
    EXPECT_FALSE(manager.findNextBricklet(context, &bricklet));
    EXPECT_EQ(bricklet, nullptr);
    // The context belongs to the caller and outlives the cleared sets, so it still has to be
    // closed.
    manager.findCloseBricklet(&context);
}

TEST(ResultSetManager, BrickletEnumerationSurvivesChangesOfTheList)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    startChain(chain).dataFile("B--1_1.Z_zelb", brickletBody(z, 1)).dataFile("B--1_2.Z_zelb", brickletBody(z, 2));
    // Remembers where the first part of the chain ends. Steps before this mark are the chain start
    // and two data files; those after it read the second file again and add a third.
    const size_t firstTwo = chain.getStepCount();
    chain.dataFile("B--1_2.Z_zelb", brickletBody(z, 2)).dataFile("B--1_3.Z_zelb", brickletBody(z, 3));
    ExpResult result(wide(chain.getFirstFilePath()));
    chain.feed(result, 0, firstTwo);
    void* context = nullptr;
    BrickletDescriptor* bricklet = nullptr;
    ASSERT_TRUE(result.findFirstBricklet(&context, nullptr, &bricklet));
    ASSERT_TRUE(result.findNextBricklet(context, &bricklet));
    // The walk now stands on exactly the descriptor that the next feed replaces, the hardest
    // position for it to continue from.
    EXPECT_EQ(narrow(bricklet->getDisplayString()), "Z 1-2");
    // The second is read again: its first copy, just returned, goes; the step goes on with what
    // joined since, without returning anything freed.
    chain.feed(result, firstTwo);
    std::vector<std::string> rest;
    while (result.findNextBricklet(context, &bricklet)) {
        rest.push_back(narrow(bricklet->getDisplayString()));
    }
    // "Z 1-2" appears again because the new copy joined the list behind the position of the walk.
    EXPECT_THAT(rest, ElementsAre("Z 1-2", "Z 1-3"));
    // Cleared and read again between two steps: the context goes on with the new list.
    result.clearData();
    // Reaching the end does not finish the context: the same one is used again after the next
    // feed.
    EXPECT_FALSE(result.findNextBricklet(context, &bricklet));
    chain.feed(result, 0, firstTwo);
    ASSERT_TRUE(result.findNextBricklet(context, &bricklet));
    EXPECT_EQ(narrow(bricklet->getDisplayString()), "Z 1-1");
    result.findCloseBricklet(&context);
}

TEST(ResultSetManager, RemovalAndClearingAsListenersHearThem)
{
    ThreeChains chains;
    ExpResultManager manager;
    chains.load(manager);
    RecordingListener listener;
    // The key is stored as a value of its own, as the action and the checks after the removal both
    // need it.
    const Base::String key = wide(chains.b.getFirstFilePath());
    bool validAtAnnouncement = false;
    // Runs inside the removal, on the hint that opens it. At that moment the set must still be
    // found under its key and still hold its bricklet, so that listeners can use it a last time.
    // The flag stays false if the hint does not come at all.
    listener.setAction([&](const ExpResultsEvent& event) {
        if (event.getHint() == ExpResultsEvent::ExpResultBeginRemove) {
            validAtAnnouncement = manager.getExperimentResult(key) == event.getExpResult() &&
                event.getExpResult()->getBrickletCount(nullptr) == 1;
        }
    });
    // Added only after the sets were loaded, so the record holds nothing but the events of the
    // removal.
    manager.addListener(listener);
    manager.removeExperimentResult(key);
    EXPECT_TRUE(validAtAnnouncement);
    // Hints 4 and 6 are recorded with this file spec, as their events bring no descriptor. Hint 3
    // does bring one and is recorded with the display string.
    const std::string file = chains.b.getFirstFilePath();
    // B alone had the experiment "Spectra": the options shrank.
    EXPECT_EQ(listener.getEntries(),
              (std::vector<Entry>{{5, ""}, {9, ""}, {3, "I 1-1"}, {4, file}, {10, ""}, {6, file}, {11, ""}}));
    EXPECT_EQ(manager.getExperimentFilterOptions(), (std::set<Base::String>{L"Topo"}));
    EXPECT_EQ(manager.getExperimentResult(key), nullptr);

    listener.reset();
    manager.clear();
    // Clearing announces no single sets or bricklets, only 7 and 8 around the whole. Hint 11
    // follows because the options of A and C disappear.
    EXPECT_EQ(listener.getHints(), (std::vector<int>{7, 8, 11}));
    EXPECT_EQ(manager.getExpResultCount(nullptr), 0);
    listener.reset();
    manager.clear();
    // The manager is already empty, so 7 and 8 still come but the options do not change and 11
    // stays away.
    EXPECT_EQ(listener.getHints(), (std::vector<int>{7, 8}));
    manager.removeListener(listener);
}

TEST(ResultSetManager, OptionsGrowAsSetsFinishAndShrinkAfterRemoval)
{
    ThreeChains chains;
    ExpResultManager manager;
    RecordingListener listener;
    manager.addListener(listener);
    ExpResult* a = manager.createExperimentResult(wide(chains.a.getFirstFilePath()));
    a->setReadStatus(ExpResult::rs_InProgress);
    chains.a.feed(*a);
    // Still reading: no options.
    EXPECT_THAT(manager.getChannelFilterOptions(), IsEmpty());
    int64_t from = 0;
    int64_t to = 0;
    // The return value tells whether there is a range at all; no set has ended its reading yet.
    EXPECT_FALSE(manager.getSavedRange(from, to));
    a->setReadStatus(ExpResult::rs_FinishedSuccessfully);
    EXPECT_EQ(manager.getChannelFilterOptions(), (std::set<Base::String>{L"Z"}));
    EXPECT_EQ(manager.getExperimentFilterOptions(), (std::set<Base::String>{L"Topo"}));
    EXPECT_EQ(manager.getUserFilterOptions(), (std::set<Base::String>{L"DOM\\ann"}));
    EXPECT_EQ(manager.getBrickletTypeFilterOptions(),
              (std::set<BrickletDescriptor::enBrickletType>{static_cast<BrickletDescriptor::enBrickletType>(7)}));
    EXPECT_TRUE(manager.getSavedRange(from, to));
    // The range runs from the earliest to the latest bricklet: 1500000000 + 1 and 1500000000 + 2.
    EXPECT_EQ(from, 1500000001);
    EXPECT_EQ(to, 1500000002);
    // In order: the creation (0), the start of reading (1), one 2 for each of the two bricklets,
    // the end of reading (1) and the changed options (11). The options thus change after the new
    // status has been announced.
    EXPECT_EQ(listener.getHints(), (std::vector<int>{0, 1, 2, 2, 1, 11}));

    // Another set widens the range and brings a channel; an aborted read counts as ended.
    ExpResult* b = manager.createExperimentResult(wide(chains.b.getFirstFilePath()));
    chains.b.feed(*b);
    b->setReadStatus(ExpResult::rs_Aborted);
    EXPECT_EQ(manager.getChannelFilterOptions(), (std::set<Base::String>{L"I", L"Z"}));
    EXPECT_TRUE(manager.getSavedRange(from, to));
    // B's only bricklet lies at 1400000000 + 1 and moves the lower end; the upper end is still
    // A's.
    EXPECT_EQ(from, 1400000001);
    EXPECT_EQ(to, 1500000002);
    // Ending again with nothing new: no FilterOptionsChanged.
    listener.reset();
    b->setReadStatus(ExpResult::rs_FinishedWithError);
    EXPECT_EQ(listener.getHints(), (std::vector<int>{1}));

    listener.reset();
    manager.removeExperimentResult(wide(chains.b.getFirstFilePath()));
    // Hint 11 comes last, when the set is already gone, so a listener that asks for the options
    // then gets the reduced ones.
    EXPECT_EQ(listener.getHints().back(), 11);
    EXPECT_EQ(manager.getChannelFilterOptions(), (std::set<Base::String>{L"Z"}));
    EXPECT_TRUE(manager.getSavedRange(from, to));
    // The lower end returns to A's first bricklet. The range is worked out from the remaining
    // sets, as a range that could only widen would keep 1400000001.
    EXPECT_EQ(from, 1500000001);
    manager.removeListener(listener);
}

TEST(ResultSetManager, SavedRangeOfSetsWithoutBricklets)
{
    TemporaryFolder folder;
    Chain empty(folder, "E_0001.zelb");
    // This set gets no Meta chunk and no bricklets, so it has no time to offer.
    empty.experiment(u"Nothing");
    Chain meta(folder, "M_0001.zelb");
    // Here the Meta chunk gives a time, although there is no bricklet either.
    meta.add("META", metaBody(u"2.1.5", u"DOM\\ann", 1450000000));
    ExpResultManager manager;
    // The order matters: the set without a time is finished first. If it counted as time 0, the
    // lower end below would be 0.
    for (Chain* chain : {&empty, &meta}) {
        ExpResult* result = manager.createExperimentResult(wide(chain->getFirstFilePath()));
        chain->feed(*result);
        result->setReadStatus(ExpResult::rs_FinishedSuccessfully);
    }
    // A first set without a range leaves the range to the first set that has one.
    int64_t from = 0;
    int64_t to = 0;
    EXPECT_TRUE(manager.getSavedRange(from, to));
    // With no bricklets the time of the Meta chunk serves as both ends of the range.
    EXPECT_EQ(from, 1450000000);
    EXPECT_EQ(to, 1450000000);
    EXPECT_EQ(manager.getExperimentFilterOptions(), (std::set<Base::String>{L"", L"Nothing"}));
}

TEST(ResultSetManager, ParameterOptionsByElementTypeAndAxisKey)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    // Two instances share the element type "Amplifier" but have different parameters. The options
    // are grouped by type, so Gain of one and Offset of the other end up in the same parameter
    // set.
    chain.meta(u"2.1.5").structure({Instance{u"Amp1", u"Amplifier", {}}, Instance{u"Amp2", u"Amplifier", {}}});
    chain.parameters({{u"Amp1", u"Gain", u"", u"1"}, {u"Amp2", u"Offset", u"V", u"2"}});
    // The axis names exercise the derivation of the key: the part up to the last "::" is dropped,
    // then the part from the last dot on. "Scan::X.fast" gives "X", "A::B::C" gives "C", "Z.1.2"
    // gives "Z.1" and "Y" stays whole.
    chain.ccs({Axis{1, 0, u"Scan::X.fast"}, Axis{2, 1, u"Y"}, Axis{3, 2, u"A::B::C"}, Axis{4, 3, u"Z.1.2"}},
              {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
    // Each axis needs a marker with a parameter, here Speed, to have something to offer as an axis
    // option.
    for (const char16_t* axis : {u"Scan::X.fast", u"Y", u"A::B::C", u"Z.1.2"}) {
        chain.marker(u"ZELB$AXIS_META_INFORMATION-" + std::u16string(axis) + u";Speed,1.5,m/s,Double");
    }
    chain.bricklet(z, 1);
    ExpResultManager manager;
    ExpResult* result = manager.createExperimentResult(wide(chain.getFirstFilePath()));
    chain.feed(*result);
    result->setReadStatus(ExpResult::rs_FinishedSuccessfully);
    // The getters below return references to the manager's own options, so the lock is held for as
    // long as they are walked and keeps an update from changing them meanwhile.
    manager.lockFilterOptions();
    const Store::ExpParameters& elements = manager.getExpElParameterFilterOptions();
    std::vector<std::string> sets;
    for (const auto& set : elements.getParameterSets()) {
        for (const auto& parameter : set.second->getParameterMap()) {
            sets.push_back(narrow(set.first) + "." + narrow(parameter.first));
        }
    }
    EXPECT_THAT(sets, ElementsAre("Amplifier.Gain", "Amplifier.Offset"));
    std::vector<std::string> axes;
    for (const auto& set : manager.getAxisParameterFilterOptions().getParameterSets()) {
        axes.push_back(narrow(set.first));
    }
    // The names have been copied into local strings, so the last check no longer needs the lock.
    manager.unlockFilterOptions();
    EXPECT_THAT(axes, ElementsAre("C", "X", "Y", "Z.1"));
}

TEST(ResultSetManager, LockedOptionsHoldBackAnUpdate)
{
    ThreeChains chains;
    ExpResultManager manager;
    // The sets are left in progress, so no update has run yet and the options are still empty when
    // the lock is taken.
    chains.load(manager, false);
    std::atomic<bool> updated{false};
    // 0 means that the thread has not started yet; the wait below must not look for a thread of
    // that id.
    std::atomic<pid_t> updaterId{0};
    // Taken before the thread is started, so that the updater cannot get through first.
    manager.lockFilterOptions();
    std::thread updater([&] {
        // Published before the update is called, since the thread cannot report anything once it
        // waits for the lock.
        updaterId = ThreadWaits::currentThreadId();
        manager.updateFilterOptions();
        updated = true;
    });
    // The updater either finishes or comes to wait for a lock: the options' lock, as nothing else
    // on its way blocks. Had the lock not held it back, it would have finished instead of waiting.
    EXPECT_TRUE(
        ThreadWaits::waitUntil([&] { return updated || (updaterId != 0 && ThreadWaits::waitsInFutex(updaterId)); }));
    EXPECT_FALSE(updated);
    // Read by the thread that holds the lock. The options must still be the old ones, so the
    // update has not put in part of its result.
    EXPECT_THAT(manager.getChannelFilterOptions(), IsEmpty());
    // Has to come before the join: the updater waits for this lock, and joining first would block
    // both threads for good.
    manager.unlockFilterOptions();
    updater.join();
    EXPECT_TRUE(updated);
    // No set has ended its reading, yet all their channels are there: an explicit update does not
    // wait for the end of reading as the automatic one does.
    EXPECT_EQ(manager.getChannelFilterOptions(), (std::set<Base::String>{L"I", L"Z"}));
}

TEST(ResultSetManager, TraceDumps)
{
    ThreeChains chains;
    ExpResultManager manager;
    chains.load(manager);
    // Starts after the loading, so that traces written while the sets were read do not mix with
    // the dumps.
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
    const FilterDescriptor z = channelFilter(L"Z");
    // Writes one line for each matching bricklet: two from A and one from C, without naming the
    // set.
    manager.enumerateBricklets(&z);
    // Writes a line for each matching set and lets the set dump its own bricklets below it. The
    // filter is handed down, as C lists "Z 1-1" but not "I 1-2", and B does not appear at all.
    manager.enumerateExpResults(&z);
    const auto traces = capture.getTraceMessages(Base::Info);
    // The dump prints full paths, and the temporary folder is known only at run time, so the
    // expected lines are put together from it.
    const std::string folder = chains.folder.path().string() + "/";
    EXPECT_THAT(traces,
                ElementsAre("ExpResultManager::enumerateBricklets: Current read bricklet entries: ",
                            "+ Z 1-1 : Topo : ", "+ Z 1-2 : Topo : ", "+ Z 1-1 : Topo : ",
                            "ExpResultManager::enumerateExpResults: Current read experiment entries: ",
                            "- Topo : " + folder + "A_0001.zelb",
                            "ExpResult::enumerateBricklets: Current read bricklet entries: ", " - Topo : Z 1-1",
                            " - Topo : Z 1-2", "- Topo : " + folder + "C_0001.zelb",
                            "ExpResult::enumerateBricklets: Current read bricklet entries: ", " - Topo : Z 1-1"));
}

}  // namespace
