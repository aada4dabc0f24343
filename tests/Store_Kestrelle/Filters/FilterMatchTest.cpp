/*
 * Builds one bricklet descriptor in a fixture and asks BrickletDescriptor::matches whether it
 * passes filters that the tests put together. A test fills the typed lists of a FilterDescriptor,
 * switches them active and compares the answer, so the path runs from the descriptor through its
 * lists down to the single condition. The descriptors are given pointers to the fixture's
 * structure, parameter tables and parts, which therefore have to live as long as they do. Further
 * tests cover match modes, explicit selections, copying and clearing, ratings found along linked
 * repetitions, and parameters looked up by kind, axis or region.
 */
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "Base/Values/Integer.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Markup/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/StoreBrickletFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Store;
using namespace StoreChunks;
using LogTexts::traced;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A descriptor whose repetitions a test may link, as the result set does.
class LinkedDescriptor : public BrickletDescriptor {
public:
    using BrickletDescriptor::BrickletDescriptor;
    using BrickletDescriptor::setPredecessor;
    using BrickletDescriptor::setSuccessor;
};

// The list that receives the condition decides how the text is compared: "STM" is refused by the
// experiment list, which wants the whole name, while "fresh" is found inside "Fresh tip" by the
// comment list.
FilterItemString text(const wchar_t* value)
{
    FilterItemString item;
    item.setValue(value);
    return item;
}

// Makes a comparison with a single bound. With opEqual and 5 it accepts run cycle 5; with
// opGreater and 3 it refuses scan cycle 3, because the bound itself is left out.
FilterItemInt32 int32(enComparisonOperator op, int32_t left)
{
    FilterItemInt32 item;
    item.setOp(op);
    item.setLeftValue(left);
    return item;
}

// Bricklet "Z 5-3" of experiment "STM Topography", account "DOM\jdoe", a 2D SPM image of 4 of 4
// items, with an element parameter Amp.Gain = 5 of an "Amplifier" and an axis parameter Speed of
// axis "Scan::X".
class FilterMatchTest : public testing::Test {
protected:
    FilterMatchTest()
    {
        // Two instances of the same kind, with gains 5 and 8, show that a condition keyed by
        // "Amplifier" looks at both instances and not just at the first.
        structure.addNewExperimentElementInstance(L"Amp", L"Amplifier", L"Cat");
        structure.addNewExperimentElementInstance(L"Amp2", L"Amplifier", L"Cat");
        elementParameters.addParameter(L"Amp", L"Gain", L"", Base::Integer(5));
        elementParameters.addParameter(L"Amp2", L"Gain", L"", Base::Integer(8));
        // This name has no instance in the structure. The parameter test still reaches it with the
        // key "Foreign", written without the leading dash.
        elementParameters.addParameter(L"-Foreign", L"Bias", L"", Base::Integer(2));
        axisParameters.addParameter(L"Scan::X", L"Speed", L"", Base::Integer(3));
        // Axis parameters reach the bricklet by way of the ccs part, whereas the element
        // parameters are passed straight to the constructor in make().
        parts.ccs->setExperimentParameters(&axisParameters);
        bricklet = make();
    }

    // Each call gives a new descriptor over the same parts and tables. Two of them differ only as
    // objects until a test links, rates or marks one, which is what the selection test relies on.
    std::unique_ptr<LinkedDescriptor> make()
    {
        auto descriptor =
            std::make_unique<LinkedDescriptor>(nullptr, parts.meta.get(), parts.experiment.get(), &structure,
                                               &elementParameters, parts.ccs.get(), parts.bricklet());
        descriptor->setBrickletType(BrickletDescriptor::SPM2D);
        return descriptor;
    }

    // Rates in the way the gallery does, through an action in which only the rating is filled in.
    void rate(BrickletDescriptor& descriptor, int rating)
    {
        GalleryAction action;
        action.rating = rating;
        descriptor.handleGalleryAction(action);
    }

    // The key names the kind of element, not an instance, so the gain of Amp or of Amp2 may
    // satisfy it: 5 and 8 match, 6 does not.
    FilterItemParameter gainEquals(int value)
    {
        FilterItemParameter condition;
        condition.setParameterKeys({{L"Amplifier", L"Gain"}});
        condition.setParameterType(L"Integer");
        // The item lives on the heap because the condition leaves this function by value; the
        // address of a local item would be dead by the time the condition is tested.
        auto* item = new FilterItemInt32(int32(opEqual, value));
        condition.setItemValue(item);
        return condition;
    }

    BrickletParts parts;
    ExperimentStructureImpl structure;
    ExpParameters elementParameters;
    ExpParameters axisParameters;
    // Declared last so that it is destroyed first, while the parts, the structure and the tables
    // it points to still exist.
    std::unique_ptr<LinkedDescriptor> bricklet;
};

TEST_F(FilterMatchTest, AFilterWithoutActiveEntriesMatchesEverything)
{
    FilterDescriptor filter;
    EXPECT_FALSE(filter.hasActiveEntries());
    EXPECT_TRUE(bricklet->matches(filter));
    // An active list without conditions does not count.
    filter.getChannelFilterItems().setActive(true);
    EXPECT_FALSE(filter.hasActiveEntries());
    // A condition in an inactive list does not either.
    filter.getSampleFilterItems().addItem(text(L"none"));
    EXPECT_FALSE(filter.hasActiveEntries());
    // The bricklet has no sample name, so "none" would refuse it if the inactive list were
    // consulted.
    EXPECT_TRUE(bricklet->matches(filter));
}

// A case switches on one list in a fresh filter, so the answer can only come from that list.
// Several lists get a hit and a near miss, which shows how strictly they compare.
TEST_F(FilterMatchTest, EachListTestsItsProperty)
{
    struct Case {
        const char* what;
        std::function<void(FilterDescriptor&)> fill;
        bool matches;
    };
    // Taking the base class lets the one lambda switch on lists of different item types.
    auto active = [](FilterItemsBase& list) { list.setActive(true); };
    const Case cases[] = {
        {"experiment",
         [&](FilterDescriptor& f) {
             active(f.getExperimentFilterItems());
             f.getExperimentFilterItems().addItem(text(L"STM Topography"));
         },
         true},
        {"experiment in part",
         [&](FilterDescriptor& f) {
             active(f.getExperimentFilterItems());
             f.getExperimentFilterItems().addItem(text(L"STM"));
         },
         false},
        {"channel group",
         [&](FilterDescriptor& f) {
             active(f.getChannelFilterItems());
             f.getChannelFilterItems().addItem(text(L"Z"));
         },
         true},
        {"channel name is not the group",
         [&](FilterDescriptor& f) {
             active(f.getChannelFilterItems());
             // The list compares with the group "Z" alone, so a name that goes on behind the dot
             // is refused.
             f.getChannelFilterItems().addItem(text(L"Z.Forward"));
         },
         false},
        {"user",
         [&](FilterDescriptor& f) {
             active(f.getUserFilterItems());
             f.getUserFilterItems().addItem(text(L"DOM\\jdoe"));
         },
         true},
        {"user in other case",
         [&](FilterDescriptor& f) {
             active(f.getUserFilterItems());
             // Accounts are compared with regard to case, unlike lower-case patterns in the
             // comment, data set and sample lists.
             f.getUserFilterItems().addItem(text(L"dom\\jdoe"));
         },
         false},
        {"run cycle",
         [&](FilterDescriptor& f) {
             active(f.getRunCycleFilterItems());
             f.getRunCycleFilterItems().addItem(int32(opEqual, 5));
         },
         true},
        {"scan cycle",
         [&](FilterDescriptor& f) {
             active(f.getScanCycleFilterItems());
             f.getScanCycleFilterItems().addItem(int32(opGreater, 3));
         },
         false},
        {"kind",
         [&](FilterDescriptor& f) {
             active(f.getBrickletTypeFilterItems());
             FilterItemEnum e;
             e.setLeftValue(7);
             f.getBrickletTypeFilterItems().addItem(e);
         },
         true},
        {"fill level full",
         [&](FilterDescriptor& f) {
             active(f.getFillLevelFilterItems());
             FilterItemFillLevel l;
             // All 4 of 4 items are there, so asking for a full bricklet succeeds and the next
             // case, asking for one that is not full, fails.
             l.setOp(boolTrue);
             f.getFillLevelFilterItems().addItem(l);
         },
         true},
        {"fill level not full",
         [&](FilterDescriptor& f) {
             active(f.getFillLevelFilterItems());
             FilterItemFillLevel l;
             l.setOp(boolFalse);
             f.getFillLevelFilterItems().addItem(l);
         },
         false},
        {"saved on the day",
         [&](FilterDescriptor& f) {
             active(f.getSavedDateTimeFilterItems());
             FilterItemDateTime d;
             d.setOp(opGreaterOrEqual);
             // This case and the next use the same bound with opposite operators, so exactly one
             // of them may accept the bricklet.
             d.setLeftValue(ResultImage::newYear2012);
             f.getSavedDateTimeFilterItems().addItem(d);
         },
         true},
        {"saved before",
         [&](FilterDescriptor& f) {
             active(f.getSavedDateTimeFilterItems());
             FilterItemDateTime d;
             d.setOp(opLess);
             d.setLeftValue(ResultImage::newYear2012);
             f.getSavedDateTimeFilterItems().addItem(d);
         },
         false},
        {"unrated",
         [&](FilterDescriptor& f) {
             active(f.getRatingFilterItems());
             FilterItemRating r;
             r.setOp(opGreaterOrEqual);
             // Even the bound 0 refuses a bricklet nobody has rated: a missing rating is not
             // treated as a rating of 0.
             r.setLeftValue(0);
             f.getRatingFilterItems().addItem(r);
         },
         false},
        {"no data set name: an empty pattern",
         [&](FilterDescriptor& f) {
             active(f.getDataSetFilterItems());
             f.getDataSetFilterItems().addItem(text(L""));
         },
         true},
        {"no sample name",
         [&](FilterDescriptor& f) {
             active(f.getSampleFilterItems());
             // A star does not stand for a missing name, in contrast to the empty pattern of the
             // case before.
             f.getSampleFilterItems().addItem(text(L"*"));
         },
         false},
        {"parameter",
         [&](FilterDescriptor& f) {
             active(f.getParameterFilterItems());
             f.getParameterFilterItems().addItem(gainEquals(5));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilterDescriptor filter;
        c.fill(filter);
        // Guards the cases that expect a match: a filter without active entries matches
        // everything, so a case that filled its list wrongly would otherwise pass unnoticed.
        EXPECT_TRUE(filter.hasActiveEntries());
        EXPECT_EQ(bricklet->matches(filter), c.matches);
    }
}

TEST_F(FilterMatchTest, CommentsSampleAndDataSetMatchInPart)
{
    bricklet->setChunkMarkerCreationComment(parts.marker(u"ZELB$CREATION_COMMENT-Fresh tip"));
    bricklet->addChunkMarkerImageComment(parts.marker(u"ZELB$IMAGE_COMMENT-Z.%Step edges visible"));
    bricklet->setChunkMarkerDataSetName(parts.marker(u"ZELB$DATA_SET_NAME-Gold run"));
    bricklet->setChunkMarkerSampleName(parts.marker(u"ZELB$SAMPLE_NAME-Au(111)"));
    // A pattern without capitals ignores case, so "fresh" finds "Fresh tip". A capital makes the
    // comparison exact: "Step" is found, but "Edges" does not find "edges". The hits come from
    // both the creation comment and the image comment, while "gold" occurs only in the data set
    // name, which this list does not search.
    const std::pair<const wchar_t*, bool> comments[] = {
        {L"fresh", true}, {L"edges", true}, {L"Edges", false}, {L"Step", true}, {L"gold", false}};
    for (const auto& c : comments) {
        FilterDescriptor filter;
        filter.getCommentFilterItems().setActive(true);
        filter.getCommentFilterItems().addItem(text(c.first));
        EXPECT_EQ(bricklet->matches(filter), c.second) << c.first;
    }
    FilterDescriptor filter;
    filter.getDataSetFilterItems().setActive(true);
    filter.getDataSetFilterItems().addItem(text(L"gold"));
    filter.getSampleFilterItems().setActive(true);
    // The open parenthesis is taken literally; as a regular expression this pattern would not even
    // be valid.
    filter.getSampleFilterItems().addItem(text(L"au("));
    EXPECT_TRUE(bricklet->matches(filter));
}

TEST_F(FilterMatchTest, ModesCombineTheListsAndStopEarly)
{
    // The parameter list, visited last, leaves trace lines when it is tested.
    struct Case {
        int mode;
        bool experimentMatches;
        bool parameterMatches;
        bool result;
        // False where the experiment list has already settled the result, so that the parameter
        // list must not be visited.
        bool parameterTested;
    };
    // Mode 0 wants both lists to match, mode 1 at least one, mode 2 neither. In mode 0 a failing
    // experiment list decides at once, in modes 1 and 2 a matching one does. For example, {2,
    // true, false} ends with false before the gain is looked at, while {2, false, true} has to
    // test the gain to find out. The values -1 and 5 are no modes: they refuse without testing the
    // parameter list, although both lists would match.
    const Case cases[] = {
        {0, true, true, true, true},    {0, true, false, false, true},  {0, false, true, false, false},
        {1, false, false, false, true}, {1, false, true, true, true},   {1, true, false, true, true},
        {2, false, false, true, true},  {2, true, false, false, false}, {2, false, true, false, true},
        {-1, true, true, false, false}, {5, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", lists " + std::to_string(c.experimentMatches) +
                     std::to_string(c.parameterMatches));
        // A capture per case keeps trace lines of an earlier case from counting as a test of this
        // one. Without the trace level the lines would be missing and each case would look as if
        // it had stopped early.
        LogCapture local;
        local.setLevel(Base::Trace, getPackageName(), Base::Info);
        FilterDescriptor filter;
        // The cast lets the table carry numbers that belong to no mode.
        filter.setMatchMode(static_cast<FilterDescriptor::enMatchMode>(c.mode));
        filter.getExperimentFilterItems().setActive(true);
        filter.getExperimentFilterItems().addItem(text(c.experimentMatches ? L"STM Topography" : L"Other"));
        filter.getParameterFilterItems().setActive(true);
        // Neither amplifier has gain 6, so this value makes the list fail for certain.
        filter.getParameterFilterItems().addItem(gainEquals(c.parameterMatches ? 5 : 6));
        EXPECT_EQ(bricklet->matches(filter), c.result);
        bool tested = false;
        for (const std::string& line : traced(local)) {
            tested = tested || line.find("filterItem={Amplifier.Gain}") != std::string::npos;
        }
        EXPECT_EQ(tested, c.parameterTested);
    }
}

TEST_F(FilterMatchTest, ASelectionDecidesAlone)
{
    // Built from the same parts as the fixture's bricklet, so a comparison by content could not
    // tell them apart. Its refusal below shows that the selection goes by the address of the
    // descriptor.
    const auto other = make();
    FilterDescriptor filter;
    filter._selection.push_back(bricklet.get());
    EXPECT_TRUE(filter.hasActiveEntries());
    // A list that would refuse both does not count.
    filter.getChannelFilterItems().setActive(true);
    filter.getChannelFilterItems().addItem(text(L"none"));
    EXPECT_TRUE(bricklet->matches(filter));
    EXPECT_FALSE(other->matches(filter));
}

TEST_F(FilterMatchTest, AssignmentKeepsTheTargetsSelectionAndCopyingCopiesIt)
{
    FilterDescriptor panel;
    panel._selection.push_back(bricklet.get());
    panel.setMatchMode(FilterDescriptor::MatchAny);
    panel.getChannelFilterItems().setActive(true);
    panel.getChannelFilterItems().addItem(text(L"Z"));

    FilterDescriptor copied(panel);
    // The copy constructor takes the selection along, unlike the assignment further down.
    EXPECT_EQ(copied._selection.size(), 1u);
    EXPECT_TRUE(copied == panel);

    FilterDescriptor exportSelection;
    // Clearing leaves the mode undefined, so the MatchAny found after the assignment can only come
    // from the panel.
    exportSelection.clear();
    exportSelection = panel;
    EXPECT_TRUE(exportSelection._selection.empty());
    // Equality leaves the selection out: one side has a selected bricklet and the other has none.
    EXPECT_TRUE(exportSelection == panel);
    EXPECT_EQ(exportSelection.getMatchMode(), FilterDescriptor::MatchAny);

    const auto other = make();
    EXPECT_TRUE(other->matches(exportSelection));
    // The panel's selection names only the fixture's bricklet and so refuses this one, whereas the
    // assigned filter has no selection and lets its channel list decide.
    EXPECT_FALSE(other->matches(panel));
    exportSelection.getChannelFilterItems().setActive(false);
    // The active flag takes part in the comparison, even though the conditions are still the same.
    EXPECT_FALSE(exportSelection == panel);
}

TEST_F(FilterMatchTest, AfterClearingEverythingMatchesUntilAConditionComesWithoutAMode)
{
    FilterDescriptor filter;
    filter._selection.push_back(bricklet.get());
    filter.getRunCycleFilterItems().setActive(true);
    filter.getRunCycleFilterItems().addItem(int32(opEqual, 5));
    filter.clear();
    EXPECT_EQ(filter.getMatchMode(), FilterDescriptor::MatchUndefined);
    EXPECT_TRUE(filter._selection.empty());
    // Clearing removes the conditions but leaves the list switched on, so the next condition added
    // counts at once.
    EXPECT_TRUE(filter.getRunCycleFilterItems().isActive());
    EXPECT_FALSE(filter.hasActiveEntries());
    EXPECT_TRUE(bricklet->matches(filter));
    filter.getRunCycleFilterItems().addItem(int32(opEqual, 5));
    // The condition itself holds, since the run cycle is 5; it is the undefined mode that refuses.
    // Whoever refills a cleared filter has to set a mode first, as the next step does.
    EXPECT_FALSE(bricklet->matches(filter));
    filter.setMatchMode(FilterDescriptor::MatchAll);
    EXPECT_TRUE(bricklet->matches(filter));
    EXPECT_TRUE(FilterDescriptor::evaluateMatch(true, true, FilterDescriptor::MatchAll));
    EXPECT_TRUE(FilterDescriptor::evaluateMatch(false, true, FilterDescriptor::MatchAny));
    EXPECT_TRUE(FilterDescriptor::evaluateMatch(true, false, FilterDescriptor::MatchNone));
    // An undefined mode yields false even from two true inputs, which is why the refilled filter
    // above refused the bricklet.
    EXPECT_FALSE(FilterDescriptor::evaluateMatch(true, true, FilterDescriptor::MatchUndefined));
}

TEST_F(FilterMatchTest, RatingsMayPassThroughARepetition)
{
    auto before = make();
    auto earliest = make();
    auto after = make();
    // The links form the chain earliest, before, bricklet, after. Each link takes two calls, one
    // for either direction.
    earliest->setSuccessor(before.get());
    before->setPredecessor(earliest.get());
    before->setSuccessor(bricklet.get());
    bricklet->setPredecessor(before.get());
    bricklet->setSuccessor(after.get());
    after->setPredecessor(bricklet.get());
    rate(*bricklet, 1);

    FilterItemRating good;
    good.setOp(opGreaterOrEqual);
    good.setLeftValue(3);
    EXPECT_FALSE(good.matches(bricklet.get()));
    good.setIncludeRelated(true);
    // Including related ratings does not help yet: the bricklet has 1, the others are unrated, and
    // the condition asks for at least 3.
    EXPECT_FALSE(good.matches(bricklet.get()));
    rate(*earliest, 4);
    // The rating of 4 lies two links back from the bricklet and, in the next check, three links
    // back from the last repetition, so the walk has to go beyond direct neighbours.
    EXPECT_TRUE(good.matches(bricklet.get()));
    EXPECT_TRUE(good.matches(after.get()));
    // A null descriptor is refused rather than followed; the cast gives the null pointer its type
    // for the call.
    EXPECT_FALSE(good.matches(static_cast<const BrickletDescriptor*>(nullptr)));

    // A chain that comes back to itself ends the walk.
    auto loopA = make();
    auto loopB = make();
    loopA->setPredecessor(loopB.get());
    loopB->setPredecessor(loopA.get());
    loopA->setSuccessor(loopB.get());
    loopB->setSuccessor(loopA.get());
    // No member of the loop is rated, so nothing but the check for coming back can stop the search
    // here.
    EXPECT_FALSE(good.matches(loopA.get()));

    FilterDescriptor filter;
    filter.getRatingFilterItems().setActive(true);
    filter.getRatingFilterItems().addItem(good);
    // The bricklet's own rating is 1; it passes through the list because of its earliest
    // repetition, as in the direct call.
    EXPECT_TRUE(bricklet->matches(filter));
}

TEST_F(FilterMatchTest, ParameterConditionsThroughTheTypeTables)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, getPackageName(), Base::Info);
    // A new filter per call keeps conditions apart, so an earlier one cannot influence the answer
    // to a later one.
    auto matchesWith = [&](const FilterItemParameter& condition) {
        FilterDescriptor filter;
        filter.getParameterFilterItems().setActive(true);
        filter.getParameterFilterItems().addItem(condition);
        return bricklet->matches(filter);
    };
    EXPECT_TRUE(matchesWith(gainEquals(5)));
    EXPECT_TRUE(matchesWith(gainEquals(8)));
    EXPECT_FALSE(matchesWith(gainEquals(6)));
    // The trace names the instance Amp although the condition only named its kind, which shows
    // that the key was resolved through the structure.
    EXPECT_THAT(traced(capture), testing::Contains("Info:     Parameter Amp.Gain matches"));

    FilterItemParameter axis;
    // One fitting key is enough: there is no axis Y, but "X" finds "Scan::X" by the part behind
    // the colons.
    axis.setParameterKeys({{L"Y", L"Speed"}, {L"X", L"Speed"}});
    axis.setParameterType(L"Integer");
    axis.setItemValue(new FilterItemInt32(int32(opEqual, 3)));
    EXPECT_TRUE(matchesWith(axis));

    FilterItemParameter foreign;
    foreign.setParameterKeys({{L"Foreign", L"Bias"}});
    EXPECT_TRUE(matchesWith(foreign));

    // Without item value: any active parameter found through the keys.
    FilterItemParameter present;
    present.setParameterKeys({{L"Amplifier", L"Missing"}});
    EXPECT_FALSE(matchesWith(present));
    present.setParameterKeys({{L"Amplifier", L"Gain"}});
    EXPECT_TRUE(matchesWith(present));
    elementParameters.removeParameter(L"Amp", L"Gain");
    elementParameters.removeParameter(L"Amp2", L"Gain");
    // Both instances have to lose their gain before this fails, because either one satisfies the
    // condition.
    EXPECT_FALSE(matchesWith(present));
    // A condition without keys never matches.
    EXPECT_FALSE(matchesWith(FilterItemParameter()));
}

TEST_F(FilterMatchTest, ParameterConditionsUseTheRegionIndex)
{
    ExpParameters regions;
    regions.addParameter(L"Amp", L"Gain.1", L"", Base::Integer(10));
    regions.addParameter(L"Amp", L"Gain.2", L"", Base::Integer(20));
    bricklet->setExpElParameters(&regions);
    FilterItemParameter condition;
    // The question mark is filled in with the bricklet's region index. With index 2 the condition
    // reads Gain.2, which is 20, and matches; with index 1 it reads Gain.1, which is 10, and
    // fails.
    condition.setParameterKeys({{L"Amplifier", L"Gain.?"}});
    condition.setParameterType(L"Integer");
    condition.setItemValue(new FilterItemInt32(int32(opEqual, 20)));
    FilterDescriptor filter;
    filter.getParameterFilterItems().setActive(true);
    filter.getParameterFilterItems().addItem(condition);
    bricklet->setChunkMarkerESpRegionIndex(parts.marker(u"ZELB$ESP_REGION_INDEX-2"));
    EXPECT_TRUE(bricklet->matches(filter));
    bricklet->setChunkMarkerESpRegionIndex(parts.marker(u"ZELB$ESP_REGION_INDEX-1"));
    EXPECT_FALSE(bricklet->matches(filter));
}

}  // namespace
