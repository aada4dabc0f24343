// The filter matches of a result set read the match keys it keeps beside its descriptors: every
// count and enumeration must give what each descriptor's own match gives, over a varied set, for
// single conditions and for pairs under every mode, also after ratings and image comments changed
// once the bricklets were bound, and after bricklets left the set.
#include "ResultSetFixtures.h"

#include "Base/Values/Integer.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ResultSetFixtures;
using Store::BrickletDescriptor;
using Store::ExpResult;
using Store::FilterDescriptor;

// A bricklet of `items` of `planned` data items.
Fields partialBricklet(int64_t channelDataId, int32_t sequenceNumber, int32_t items, int32_t planned)
{
    Fields description;
    description.addInt64(channelDataId).addInt32(sequenceNumber).addInt64(0).addInt32(planned).addInt32(items);
    description.addString(u"SI32").addInt32(4).addInt32(0);
    Fields body;
    body.addSignature().addBytes(part("DESC", description).getData());
    body.addInt32(fourLetters("DATA")).addInt32(4 * items);
    for (int32_t i = 0; i < items; ++i) {
        body.addInt32(i);
    }
    return body;
}

// The chain's clock: its chunks are stamped one second apart from this one on.
const int64_t firstSaved = ResultImage::newYear2012;

struct Condition {
    const char* name;
    std::function<void(FilterDescriptor&)> add;
};

template <class Item, class Lists> void addTo(Lists& lists, const Item& item)
{
    lists.setActive(true);
    lists.addItem(item);
}

Store::FilterItemString text(const wchar_t* value)
{
    Store::FilterItemString item;
    item.setValue(value);
    return item;
}

Store::FilterItemInt32 int32(Store::enComparisonOperator op, int32_t left)
{
    Store::FilterItemInt32 item;
    item.setOp(op);
    item.setLeftValue(left);
    return item;
}

Store::FilterItemRating rating(Store::enComparisonOperator op, int32_t left, bool related)
{
    Store::FilterItemRating item;
    item.setOp(op);
    item.setLeftValue(left);
    item.setIncludeRelated(related);
    return item;
}

Store::FilterItemDateTime saved(Store::enComparisonOperator op, int64_t left, int64_t right)
{
    Store::FilterItemDateTime item;
    item.setOp(op);
    item.setLeftValue(left);
    item.setRightValue(right);
    return item;
}

Store::FilterItemEnum type(int32_t value)
{
    Store::FilterItemEnum item;
    item.setLeftValue(value);
    return item;
}

std::vector<Condition> conditions()
{
    using namespace Store;
    return {
        {"channel Z", [](FilterDescriptor& f) { addTo(f.getChannelFilterItems(), text(L"Z")); }},
        {"channel I or Phase",
         [](FilterDescriptor& f) {
             addTo(f.getChannelFilterItems(), text(L"Phase"));
             addTo(f.getChannelFilterItems(), text(L"I"));
         }},
        {"experiment Topo", [](FilterDescriptor& f) { addTo(f.getExperimentFilterItems(), text(L"Topo")); }},
        {"experiment Other", [](FilterDescriptor& f) { addTo(f.getExperimentFilterItems(), text(L"Other")); }},
        {"user asmith", [](FilterDescriptor& f) { addTo(f.getUserFilterItems(), text(L"DOM\\asmith")); }},
        {"saved early",
         [](FilterDescriptor& f) {
             addTo(f.getSavedDateTimeFilterItems(), saved(opBetween, firstSaved, firstSaved + 6));
         }},
        {"saved that day",
         [](FilterDescriptor& f) { addTo(f.getSavedDateTimeFilterItems(), saved(opEqual, firstSaved + 3, 0)); }},
        {"run 2", [](FilterDescriptor& f) { addTo(f.getRunCycleFilterItems(), int32(opEqual, 2)); }},
        {"cycle from 3", [](FilterDescriptor& f) { addTo(f.getScanCycleFilterItems(), int32(opGreaterOrEqual, 3)); }},
        {"rated 2 or more",
         [](FilterDescriptor& f) { addTo(f.getRatingFilterItems(), rating(opGreaterOrEqual, 2, false)); }},
        {"unrated", [](FilterDescriptor& f) { addTo(f.getRatingFilterItems(), rating(opLess, 0, false)); }},
        {"rated, repetitions too",
         [](FilterDescriptor& f) { addTo(f.getRatingFilterItems(), rating(opGreaterOrEqual, 0, true)); }},
        {"type 2D SPM", [](FilterDescriptor& f) { addTo(f.getBrickletTypeFilterItems(), type(7)); }},
        {"type 1D curve or unset",
         [](FilterDescriptor& f) {
             addTo(f.getBrickletTypeFilterItems(), type(6));
             addTo(f.getBrickletTypeFilterItems(), type(-1));
         }},
        {"not full",
         [](FilterDescriptor& f) {
             FilterItemFillLevel level;
             level.setOp(boolFalse);
             f.getFillLevelFilterItems().setActive(true);
             f.getFillLevelFilterItems().addItem(level);
         }},
        {"full",
         [](FilterDescriptor& f) {
             FilterItemFillLevel level;
             level.setOp(boolTrue);
             f.getFillLevelFilterItems().setActive(true);
             f.getFillLevelFilterItems().addItem(level);
         }},
        {"comment tip", [](FilterDescriptor& f) { addTo(f.getCommentFilterItems(), text(L"tip")); }},
        {"comment Scan", [](FilterDescriptor& f) { addTo(f.getCommentFilterItems(), text(L"Scan")); }},
        {"comment any", [](FilterDescriptor& f) { addTo(f.getCommentFilterItems(), text(L"*")); }},
        {"data set", [](FilterDescriptor& f) { addTo(f.getDataSetFilterItems(), text(L"set a")); }},
        {"sample Si", [](FilterDescriptor& f) { addTo(f.getSampleFilterItems(), text(L"Si")); }},
        {"gain 5",
         [](FilterDescriptor& f) {
             FilterItemParameter gain;
             gain.setParameterKeys({{L"Amplifier", L"Gain"}});
             gain.setParameterType(L"String");
             auto* five = new FilterItemString(text(L"5"));
             gain.setItemValue(five);
             addTo(f.getParameterFilterItems(), gain);
         }},
        {"inactive list",
         [](FilterDescriptor& f) {
             f.getSampleFilterItems().addItem(text(L"none"));
             f.getSampleFilterItems().setActive(false);
         }},
    };
}

// Every single condition under mode 0, and every pair under each mode; one case with an explicit
// selection.
std::vector<std::pair<std::string, FilterDescriptor>> filters(const std::vector<BrickletDescriptor*>& bricklets)
{
    std::vector<std::pair<std::string, FilterDescriptor>> all;
    const std::vector<Condition> list = conditions();
    for (const Condition& condition : list) {
        FilterDescriptor filter;
        condition.add(filter);
        all.emplace_back(condition.name, filter);
    }
    const FilterDescriptor::enMatchMode modes[] = {FilterDescriptor::MatchAll, FilterDescriptor::MatchAny,
                                                   FilterDescriptor::MatchNone, FilterDescriptor::MatchUndefined};
    for (size_t a = 0; a < list.size(); ++a) {
        for (size_t b = a + 1; b < list.size(); ++b) {
            for (FilterDescriptor::enMatchMode mode : modes) {
                FilterDescriptor filter;
                filter.setMatchMode(mode);
                list[a].add(filter);
                list[b].add(filter);
                all.emplace_back(std::string(list[a].name) + " / " + list[b].name + " mode " + std::to_string(mode),
                                 filter);
            }
        }
    }
    FilterDescriptor selection;
    list[0].add(selection);
    if (bricklets.size() > 2) {
        selection._selection.push_back(bricklets[2]);
    }
    all.emplace_back("selection", selection);
    return all;
}

// For every filter: the set's count and enumeration against each descriptor's own match.
void expectSameAsDescriptors(const ExpResult& result, const std::string& when)
{
    const std::vector<BrickletDescriptor*> bricklets = getBricklets(result);
    ASSERT_FALSE(bricklets.empty());
    int compared = 0;
    for (const auto& entry : filters(bricklets)) {
        const FilterDescriptor& filter = entry.second;
        std::vector<BrickletDescriptor*> expected;
        for (BrickletDescriptor* bricklet : bricklets) {
            if (bricklet->matches(filter)) {
                expected.push_back(bricklet);
            }
        }
        EXPECT_EQ(getBricklets(result, &filter), expected) << when << ": " << entry.first;
        EXPECT_EQ(result.getBrickletCount(&filter), static_cast<int>(expected.size())) << when << ": " << entry.first;
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

// Two metas (accounts jdoe and asmith), experiment Topo, 2-D channels Z and I then 1-D ones;
// creation comments, data set and sample names, image comments, ratings before and after their
// bricklets, partly filled bricklets, repetitions from data files, and a data file read twice.
class MatchKeysTest : public testing::Test {
protected:
    MatchKeysTest() : chain(folder)
    {
        const int64_t z1 = dataId('Z', 1);
        const int64_t i1 = dataId('I', 1);
        const int64_t z2 = dataId('Z', 2);
        const int64_t i2 = dataId('I', 2);
        const int64_t z3 = dataId('Z', 3);
        const int64_t i3 = dataId('I', 3);
        startChain(chain, u"2.1.5", 2);
        chain.parameters({{u"Amp", u"Gain", u"", u"5"}});
        chain.bricklet(z1, 1).bricklet(i1, 1);
        chain.marker(u"ZELB$CREATION_COMMENT-tip change").marker(u"ZELB$DATA_SET_NAME-Set A");
        chain.marker(u"ZELB$SAMPLE_NAME-Si(111)");
        chain.bricklet(z1, 2).add("BKLT", partialBricklet(i1, 2, 2, 4));
        chain.marker(galleryMarker(u"ADDITION", z1, 2, 3));
        chain.marker(galleryMarker(u"ADDITION", i2, 3, 1));
        chain.marker(u"ZELB$CREATION_COMMENT-Scan of the step edge");
        chain.bricklet(z2, 3).bricklet(i2, 3).bricklet(z2, 4);
        chain.meta(u"2.1.5", u"DOM\\asmith");
        addStandardCcs(chain, 1);
        chain.dataFile("B--3_1.Z_zelb", brickletBody(z3, 1)).dataFile("B--3_2.I_zelb", brickletBody(i3, 2));
        chain.dataFile("B--3_3.I_zelb", partialBricklet(i3, 3, 1, 4));
        chain.marker(galleryMarker(u"ADDITION", i3, 2, 4));
        afterLoad = chain.getStepCount();
        // Later: an image comment and rating changes for bricklets bound long before, and the data
        // file of Z cycle 1 read again, which takes the older copy out of the middle of the list.
        chain.marker(imageCommentMarker(u"Z", z1, 1, u"nice tip"));
        chain.marker(galleryMarker(u"RATING_CHANGE", z1, 2, 0));
        chain.marker(galleryMarker(u"REMOVAL", i3, 2, 4));
        chain.marker(galleryMarker(u"ADDITION", z2, 4, 2));
        chain.dataFile("B--3_1.Z_zelb", brickletBody(z3, 1));
    }

    TemporaryFolder folder;
    Chain chain;
    size_t afterLoad = 0;
};

TEST_F(MatchKeysTest, CountsAndEnumerationsMatchEachDescriptor)
{
    ExpResult result(wide(chain.getFirstFilePath()));
    chain.feed(result, 0, afterLoad);
    ASSERT_EQ(getBricklets(result).size(), 10u);
    expectSameAsDescriptors(result, "loaded");
}

TEST_F(MatchKeysTest, ChangesAfterLoadingAndRemovalsAreSeen)
{
    ExpResult result(wide(chain.getFirstFilePath()));
    chain.feed(result, 0, afterLoad);
    const std::vector<std::string> before = getDisplayStrings(result);
    chain.feed(result, afterLoad);
    // The older copy of cycle 1 left; the new one came last.
    ASSERT_EQ(getBricklets(result).size(), before.size());
    EXPECT_THAT(getStatusTexts(result), testing::Contains(testing::HasSubstr("First occurrence")));
    EXPECT_EQ(getDisplayStrings(result).back(), "Z 3-1");
    expectSameAsDescriptors(result, "after markers and the removal");

    // A rating given to a descriptor directly, as the gallery view does.
    std::vector<BrickletDescriptor*> bricklets = getBricklets(result);
    Store::GalleryAction action;
    action.action = Store::GalleryAction::RatingChange;
    action.rating = 4;
    bricklets[1]->handleGalleryAction(action);
    expectSameAsDescriptors(result, "after a direct rating");
    FilterDescriptor top;
    addTo(top.getRatingFilterItems(), rating(Store::opEqual, 4, false));
    EXPECT_EQ(getBricklets(result, &top), (std::vector<BrickletDescriptor*>{bricklets[1]}));
    action.action = Store::GalleryAction::GalleryErased;
    bricklets[1]->handleGalleryAction(action);
    EXPECT_TRUE(getBricklets(result, &top).empty());
    expectSameAsDescriptors(result, "after the gallery was erased");
}

TEST_F(MatchKeysTest, AClearedSetMatchesNothingAndBindsAfresh)
{
    ExpResult result(wide(chain.getFirstFilePath()));
    chain.feed(result, 0, afterLoad);
    result.clearData();
    FilterDescriptor z;
    addTo(z.getChannelFilterItems(), text(L"Z"));
    EXPECT_EQ(result.getBrickletCount(&z), 0);
    EXPECT_TRUE(getBricklets(result, &z).empty());
    chain.feed(result);
    expectSameAsDescriptors(result, "bound again after clearing");
}

// The channel names a set keeps for its own matches: after every step of the chain (bricklets
// joining, the older copy of a data file leaving), after clearing and after binding again, they are
// those of the descriptors listed, and a channel condition on the set matches exactly those.
TEST_F(MatchKeysTest, ChannelNamesFollowTheListedBricklets)
{
    ExpResult result(wide(chain.getFirstFilePath()));
    auto expectNamesOfListed = [&result](const std::string& when) {
        std::set<Base::String> listed;
        for (const BrickletDescriptor* bricklet : getBricklets(result)) {
            if (!bricklet->getChannelGroupName().empty()) {
                listed.insert(bricklet->getChannelGroupName());
            }
        }
        EXPECT_EQ(result.getChannelNamesSet(), listed) << when;
        for (const wchar_t* channel : {L"Z", L"I", L"Phase"}) {
            FilterDescriptor filter;
            addTo(filter.getChannelFilterItems(), text(channel));
            EXPECT_EQ(result.matches(filter), listed.count(channel) != 0)
                << when << ": channel " << std::string(channel, channel + std::wcslen(channel));
        }
        return listed.size();
    };
    size_t most = 0;
    for (size_t step = 0; step < chain.getStepCount(); ++step) {
        chain.feed(result, step, step + 1);
        most = std::max(most, expectNamesOfListed("after step " + std::to_string(step)));
    }
    EXPECT_EQ(most, 2u);
    result.clearData();
    EXPECT_EQ(expectNamesOfListed("cleared"), 0u);
    chain.feed(result);
    EXPECT_EQ(expectNamesOfListed("bound again"), 2u);
}

// Ratings changed on one thread while others count: each count sees a rating whole, before or
// after its change (run under ThreadSanitizer too).
TEST_F(MatchKeysTest, RatingsChangedWhileOtherThreadsCount)
{
    ExpResult result(wide(chain.getFirstFilePath()));
    chain.feed(result, 0, afterLoad);
    const std::vector<BrickletDescriptor*> bricklets = getBricklets(result);
    FilterDescriptor rated;
    addTo(rated.getRatingFilterItems(), rating(Store::opEqual, 5, false));
    std::vector<std::thread> readers;
    std::vector<int> largest(3, 0);
    std::atomic<bool> done{false};
    for (int& seen : largest) {
        readers.emplace_back([&result, &rated, &done, &seen] {
            while (!done.load()) {
                seen = std::max(seen, result.getBrickletCount(&rated));
            }
        });
    }
    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        for (BrickletDescriptor* bricklet : bricklets) {
            Store::GalleryAction action;
            action.action = Store::GalleryAction::RatingChange;
            action.rating = round % 2 == 0 ? 5 : 1;
            bricklet->handleGalleryAction(action);
        }
    }
    done = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (int seen : largest) {
        EXPECT_LE(seen, static_cast<int>(bricklets.size()));
    }
    // The last round rated every bricklet 1 (their gallery entries are rated 4 at most).
    EXPECT_EQ(result.getBrickletCount(&rated), 0);
    expectSameAsDescriptors(result, "after the threads");
}

}  // namespace
