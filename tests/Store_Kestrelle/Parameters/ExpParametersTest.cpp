// Experiment parameters: the natural name order, pattern queries, array shrinking, inactive
// parameters, updates and the lines they write.
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/Parameters/ArrayNameLess.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"
#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using LogTexts::errlogged;
using LogTexts::traced;
using Store::ArrayNameLess;
using Store::ExpParameter;
using Store::ExpParameters;
using Store::ExpParameterSet;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Keeps the order of the query result, so the callers check order as well as content.
std::vector<std::wstring> namesOf(const std::vector<const ExpParameter*>& parameters)
{
    std::vector<std::wstring> names;
    for (const ExpParameter* parameter : parameters) {
        names.push_back(parameter->getName());
    }
    return names;
}

// Walks the map itself, so the names come in key order and inactive parameters would be listed
// too.
std::vector<std::wstring> namesOf(const ExpParameterSet& set)
{
    std::vector<std::wstring> names;
    for (const auto& entry : set.getParameterMap()) {
        names.push_back(entry.second->getName());
    }
    return names;
}

// Unit and value are the same for all entries because the callers look only at names. The names
// are added in the order given, which lets a caller pass them unsorted.
std::unique_ptr<ExpParameterSet> setOf(const std::vector<const wchar_t*>& names)
{
    auto set = std::make_unique<ExpParameterSet>(L"S");
    for (const wchar_t* name : names) {
        set->addParameter(name, L"V", Base::Integer(1));
    }
    return set;
}

TEST(ArrayNameLessTest, OrdersDigitRunsAsNumbers)
{
    struct Row {
        const wchar_t* left;
        const wchar_t* right;
        int order;  // -1 left first, 0 one key, 1 right first
    };
    // Digit runs compare by value, other characters by code. "Gain.2" comes before "Gain.10"
    // because 2 < 10, though '1' sorts before '2'. In "T2b" against "T02a" the runs are equal, so
    // 'b' against 'a' decides and the right one comes first.
    const Row rows[] = {
        {L"Gain", L"Gain.2", -1},
        {L"Gain.2", L"Gain.10", -1},
        {L"Gain.10", L"Gain.9", 1},
        {L"X.1", L"X.01", 0},
        {L"X.0", L"X.000", 0},
        {L"X1", L"X1Y", -1},
        {L"X1Y", L"X2", -1},
        {L"a", L"B", 1},  // by code: capitals first
        {L"A.9", L"A.B", -1},
        {L"", L"A", -1},
        {L"", L"", 0},
        // Runs longer than any machine integer still compare exactly.
        {L"A.00000000000000000000000001", L"A.1", 0},
        {L"A.99999999999999999999999999", L"A.99999999999999999999999998", 1},
        {L"A.100000000000000000000", L"A.99999999999999999999", 1},
        {L"T2b", L"T02a", 1},
    };
    const ArrayNameLess less;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::wstring(row.left) + L" / " + row.right);
        // Both directions are checked because a map knows only "less". When neither side is less,
        // the two names are one key, which is how "X.1" and "X.01" come to share an entry.
        EXPECT_EQ(less(row.left, row.right), row.order < 0);
        EXPECT_EQ(less(row.right, row.left), row.order > 0);
    }
}

TEST(ExpParameterSetTest, KeepsNamesInNaturalOrder)
{
    // The names go in out of order, so the expected sequence can come only from the comparison of
    // the keys.
    EXPECT_THAT(namesOf(*setOf({L"Gain.10", L"Gain.2", L"Gain", L"X1Y", L"X1"})),
                ElementsAre(L"Gain", L"Gain.2", L"Gain.10", L"X1", L"X1Y"));
}

TEST(ExpParameterSetTest, SameKeyReplacesWithWarningTrace)
{
    LogCapture capture;
    // The trace level must let Info and above through, or the warning would not reach the capture.
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
    ExpParameterSet set(L"S");
    set.addParameter(L"X.1", L"V", Base::Integer(1));
    // "X.01" is the same key as "X.1", so this replaces the first parameter as a whole: name, unit
    // and value type are all those of the newcomer. A lookup under the old spelling then finds the
    // new one.
    set.addParameter(L"X.01", L"m", Base::Double(2.5));
    ASSERT_EQ(set.getCount(), 1u);
    const ExpParameter* parameter = set.getParameter(L"X.1");
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->getName(), L"X.01");
    EXPECT_EQ(parameter->getUnit(), L"m");
    EXPECT_EQ(parameter->getType(), Base::ValueDouble);
    EXPECT_THAT(traced(capture),
                ElementsAre("Warning: ExpParameterSet::addParameter(): Parameter X.01 already exists"));
}

TEST(ExpParameterSetTest, PatternQueries)
{
    // The names are picked to sit at the edges of the patterns: "Gai" and "Gain" are shorter than
    // the prefix of "Gain.*", "Gains" differs from it only in the character before the '*', and
    // "Gain.?" is a real name holding the wildcard.
    const std::unique_ptr<ExpParameterSet> set =
        setOf({L"Gain", L"Gain.0", L"Gain.12", L"Gains", L"Gain.3", L"Gain.?", L"Gai", L"Offset", L"Gain.13"});
    struct Row {
        const wchar_t* pattern;
        int index;
        std::vector<std::wstring> expected;
    };
    // Text behind a '*' is ignored, and so is the index. With '?' an index of 0 or more takes its
    // place, so "Gain.?" with 12 finds "Gain.12", while -1 leaves the '?' to match as written.
    // Without a wildcard the spelling counts: "Gain.03" finds nothing although it is the same key
    // as "Gain.3".
    const Row rows[] = {
        {L"*", -1, {L"Gai", L"Gain", L"Gain.0", L"Gain.3", L"Gain.12", L"Gain.13", L"Gain.?", L"Gains", L"Offset"}},
        {L"*anything",
         7,
         {L"Gai", L"Gain", L"Gain.0", L"Gain.3", L"Gain.12", L"Gain.13", L"Gain.?", L"Gains", L"Offset"}},
        // The character before the '*' is not compared: Gains matches, Gain is too short.
        {L"Gain.*", -1, {L"Gain.0", L"Gain.3", L"Gain.12", L"Gain.13", L"Gain.?", L"Gains"}},
        {L"Gain.*.x", 5, {L"Gain.0", L"Gain.3", L"Gain.12", L"Gain.13", L"Gain.?", L"Gains"}},
        {L"Gain.?", 3, {L"Gain.3"}},
        {L"Gain.?", 12, {L"Gain.12"}},
        {L"Gain.?", 1, {}},
        {L"Gain.?", -1, {L"Gain.?"}},
        {L"Gain", -1, {L"Gain"}},
        {L"Gain", 3, {L"Gain"}},
        {L"Gain.03", -1, {}},
        {L"Nothing", -1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::wstring(row.pattern) + L" " + std::to_wstring(row.index));
        EXPECT_THAT(namesOf(set->getParameters(row.pattern, row.index)), ElementsAreArray(row.expected));
    }
}

TEST(ExpParameterSetTest, ArrayElementsRemovedDownToTheNewSize)
{
    struct Row {
        int oldSize;
        int newSize;
        std::vector<std::wstring> kept;
    };
    // Indices from the new size up to, but not including, the old size are removed. For 5 to 2
    // these are 2, 3 and 4, so "A.5" stays. Equal or growing sizes remove nothing. The plain "A"
    // and the similar names "AB.3" and "B.3" are never touched.
    const Row rows[] = {
        {5, 2, {L"A", L"A.0", L"A.1", L"A.5", L"AB.3", L"B.3"}},
        {2, 5, {L"A", L"A.0", L"A.1", L"A.2", L"A.3", L"A.4", L"A.5", L"AB.3", L"B.3"}},
        {5, 5, {L"A", L"A.0", L"A.1", L"A.2", L"A.3", L"A.4", L"A.5", L"AB.3", L"B.3"}},
        // Sizes from a file may be anything; the work stays bounded by what the set holds.
        {INT_MAX, INT_MIN, {L"A", L"AB.3", L"B.3"}},
        {INT_MAX, 4, {L"A", L"A.0", L"A.1", L"A.2", L"A.3", L"AB.3", L"B.3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.oldSize) + " -> " + std::to_string(row.newSize));
        // Built anew for each row, because the removal changes the set.
        auto set = setOf({L"A", L"A.0", L"A.1", L"A.2", L"A.3", L"A.4", L"A.5", L"AB.3", L"B.3"});
        set->removeParameterArrayElements(L"A", 0, row.oldSize, row.newSize);
        EXPECT_THAT(namesOf(*set), ElementsAreArray(row.kept));
    }
    // An element written with leading zeros is the same key as its plain index.
    auto padded = setOf({L"A.02", L"A.1", L"A.-1"});
    // Shrinking from 3 to 2 removes index 2, which is stored here as "A.02".
    padded->removeParameterArrayElements(L"A", 0, 3, 2);
    EXPECT_THAT(namesOf(*padded), ElementsAre(L"A.-1", L"A.1"));
    // The range from -1 up to 0 holds just the index -1, so a negative new size reaches "A.-1" and
    // leaves "A.1" alone.
    padded->removeParameterArrayElements(L"A", 0, 0, -1);
    EXPECT_THAT(namesOf(*padded), ElementsAre(L"A.1"));
}

TEST(ExpParametersTest, InactiveParametersStayVisibleButAreNotCloned)
{
    ExpParameters tree;
    tree.addParameter(L"Scan", L"Gain", L"V", Base::Integer(3));
    tree.addParameter(L"Scan", L"Offset", L"V", Base::Integer(4));
    // Removal through the tree only marks the parameter inactive; it stays in its set and can
    // still be looked up, counted and listed.
    tree.removeParameter(L"Scan", L"Gain");

    const ExpParameter* gain = tree.getParameter(L"Scan", L"Gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_FALSE(gain->isActive());
    EXPECT_EQ(tree.getCountParameters(), 2);
    EXPECT_THAT(namesOf(tree.getParameters(L"Scan", L"*", -1)), ElementsAre(L"Gain", L"Offset"));
    // The text gives no hint that Gain is inactive. Code that needs to know has to ask isActive().
    EXPECT_EQ(tree.toString(), L"Instances:\n.  Scan:\n.  .  Gain = 3 V\n.  .  Offset = 4 V\n");

    // clone() hands over a plain pointer that the caller must delete, hence the unique_ptr. The
    // clone drops inactive parameters, so it can be smaller than its source.
    std::unique_ptr<ExpParameterSet> clone(tree.getParameterSet(L"Scan")->clone());
    EXPECT_THAT(namesOf(*clone), ElementsAre(L"Offset"));
    ExpParameters copy;
    // Adding a set from another tree drops inactive parameters in the same way as clone(), so only
    // Offset arrives.
    copy.addParameterSet(L"Copy", tree.getParameterSet(L"Scan"));
    EXPECT_EQ(copy.getParameter(L"Copy", L"Gain"), nullptr);
    EXPECT_EQ(copy.getCountParameters(), 1);

    // An update leaves it inactive; adding it again brings it back.
    const Base::Integer five(5);
    // The value changes from 3 to 5 while the inactive mark stays. Only addParameter clears it, so
    // code that wants a removed parameter back must add it, not update it.
    tree.updateParameter(L"Scan", L"Gain", L"V", &five);
    EXPECT_FALSE(tree.getParameter(L"Scan", L"Gain")->isActive());
    EXPECT_EQ(tree.getParameter(L"Scan", L"Gain")->getValue()->toInt(), 5);
    tree.addParameter(L"Scan", L"Gain", L"V", Base::Integer(6));
    EXPECT_TRUE(tree.getParameter(L"Scan", L"Gain")->isActive());
}

TEST(ExpParametersTest, CopiesAreIndependentOfTheirSource)
{
    ExpParameters tree;
    tree.addParameter(L"Scan", L"Gain", L"V", Base::Integer(3));
    ExpParameters copy;
    copy.addParameterSet(L"Scan", tree.getParameterSet(L"Scan"));
    const Base::Integer nine(9);
    tree.updateParameter(L"Scan", L"Gain", L"V", &nine);
    // Changing the source and then emptying it shows that the copy relies neither on the source's
    // values nor on their lifetime.
    tree.clear();
    ASSERT_NE(copy.getParameter(L"Scan", L"Gain"), nullptr);
    EXPECT_EQ(copy.getParameter(L"Scan", L"Gain")->getValue()->toInt(), 3);

    ExpParameter original(L"P", L"V", &nine);
    // Starts without a value, so the assignment has to create one and cannot just write into an
    // existing object.
    ExpParameter assigned(L"Q", L"m", nullptr);
    assigned = original;
    EXPECT_TRUE(assigned == original);
    // Equal content but separate value objects. With a shared one, an update of either parameter
    // would show up in the other.
    EXPECT_NE(assigned.getValue(), original.getValue());
    std::unique_ptr<ExpParameter> cloned(original.clone());
    const Base::Integer five(5);
    original.updateParameter(L"V", &five);
    // The clone was taken before the update to 5 and has to keep its 9.
    EXPECT_EQ(cloned->getValue()->toInt(), 9);
}

// Every parameter of the tree with its value and whether it is active.
std::wstring describe(const ExpParameters& tree)
{
    std::wstring text;
    for (const auto& set : tree.getParameterSets()) {
        for (const auto& parameter : set.second->getParameterMap()) {
            // The mark for inactive parameters is needed because toString() does not show that
            // state. Without it, a removal would give the same text before and after, and the
            // check that the changed tree differs would fail.
            text += set.first + L":" + parameter.second->toString() +
                (parameter.second->isActive() ? L";" : L" (inactive);");
        }
    }
    return text;
}

TEST(ExpParametersTest, SharedSetsAreCopiedBeforeEitherTreeChangesThem)
{
    // Scan is the set that the changes below touch, Tip the one they leave alone. Line.1 is also
    // left alone by all of them: shrinking Line from 3 to 2 affects only Line.2.
    const auto makeSource = [] {
        auto tree = std::make_unique<ExpParameters>();
        tree->addParameter(L"Scan", L"Gain", L"V", Base::Integer(3));
        tree->addParameter(L"Scan", L"Line.1", L"", Base::Integer(1));
        tree->addParameter(L"Scan", L"Line.2", L"", Base::Integer(2));
        tree->addParameter(L"Tip", L"Bias", L"V", Base::Double(0.5));
        return tree;
    };
    const Base::Integer nine(9);
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers; whatever a
        // change needs must come in through the two arguments.
        void (*change)(ExpParameters&, const Base::Value&);
    } changes[] = {
        {"update",
         [](ExpParameters& tree, const Base::Value& value) { tree.updateParameter(L"Scan", L"Gain", L"V", &value); }},
        {"update of a missing one",
         [](ExpParameters& tree, const Base::Value& value) { tree.updateParameter(L"Scan", L"New", L"V", &value); }},
        {"add",
         [](ExpParameters& tree, const Base::Value& value) { tree.addParameter(L"Scan", L"Gain", L"V", value); }},
        {"remove", [](ExpParameters& tree, const Base::Value&) { tree.removeParameter(L"Scan", L"Gain"); }},
        {"shrink an array",
         [](ExpParameters& tree, const Base::Value&) { tree.removeParameterArrayElements(L"Scan", L"Line", 0, 3, 2); }},
    };
    for (const auto& change : changes) {
        // Sharing has to hold in both directions, so each change is made once through the copy and
        // once through the source, on freshly shared trees.
        for (const bool changeTheCopy : {true, false}) {
            SCOPED_TRACE(std::string(change.name) + (changeTheCopy ? " of the copy" : " of the source"));
            const std::unique_ptr<ExpParameters> source = makeSource();
            ExpParameters copy;
            copy.shareSetsOf(*source);
            // Equal pointers show that nothing has been copied yet; both trees refer to one and
            // the same set.
            EXPECT_EQ(copy.getParameterSet(L"Scan"), source->getParameterSet(L"Scan"));
            // The two trees have the same content at this point, so this one text serves as the
            // expected state of whichever tree stays unchanged.
            const std::wstring before = describe(*source);
            ExpParameters& changed = changeTheCopy ? copy : *source;
            const ExpParameters& other = changeTheCopy ? *source : copy;
            // Taken before the change, so that the later comparison would also notice the Tip set
            // being replaced in both trees.
            const ExpParameterSet* tipBefore = other.getParameterSet(L"Tip");
            change.change(changed, nine);
            EXPECT_EQ(describe(other), before);
            EXPECT_NE(describe(changed), before);
            // The first change gives the changed tree a Scan set of its own. Writing into the
            // shared set would alter the other tree too.
            EXPECT_NE(changed.getParameterSet(L"Scan"), other.getParameterSet(L"Scan"));
            // The set that was not touched is still shared, and so are the parameters not touched.
            EXPECT_EQ(changed.getParameterSet(L"Tip"), tipBefore);
            // The separation goes down to single parameters: the new Scan set still refers to the
            // same Line.1 object. A shared parameter must therefore not be modified in place.
            EXPECT_EQ(changed.getParameter(L"Scan", L"Line.1"), other.getParameter(L"Scan", L"Line.1"));
            // Gain, Line.1, Line.2 and Bias.
            EXPECT_EQ(other.getCountParameters(), 4);
        }
    }

    // A set with an inactive parameter is not shared: the copy holds what a clone holds.
    ExpParameters withInactive;
    withInactive.addParameter(L"Scan", L"Gain", L"V", Base::Integer(3));
    withInactive.addParameter(L"Scan", L"Offset", L"V", Base::Integer(4));
    withInactive.removeParameter(L"Scan", L"Gain");
    ExpParameters copy;
    // A set that exists only in the receiving tree. The text expected below lists Scan alone, so
    // shareSetsOf replaces the former content and does not merge into it.
    copy.addParameter(L"Old", L"Gone", L"", Base::Integer(1));
    copy.shareSetsOf(withInactive);
    EXPECT_NE(copy.getParameterSet(L"Scan"), withInactive.getParameterSet(L"Scan"));
    EXPECT_EQ(copy.toString(), L"Instances:\n.  Scan:\n.  .  Offset = 4 V\n");
    // The copy must outlive its source, so Offset is read after the source has been emptied.
    withInactive.clear();
    EXPECT_EQ(copy.getParameter(L"Scan", L"Offset")->getValue()->toInt(), 4);
}

TEST(ExpParametersTest, UpdatesWriteUnitAndTypeChanges)
{
    ExpParameters tree;
    tree.addParameter(L"Scan", L"Gain", L"V", Base::Integer(3));
    // The address is kept to tell an assignment into the existing value object from a replacement
    // by a new one.
    const Base::Value* before = tree.getParameter(L"Scan", L"Gain")->getValue();

    LogCapture capture;
    // Error log and trace have separate levels and are read separately below, so both must be
    // opened.
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Info);
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Info);
    const Base::Integer seven(7);
    tree.updateParameter(L"Scan", L"Gain", L"m", &seven);
    // Same type: assigned in place.
    EXPECT_EQ(tree.getParameter(L"Scan", L"Gain")->getValue(), before);
    EXPECT_EQ(before->toInt(), 7);
    EXPECT_EQ(tree.getParameter(L"Scan", L"Gain")->getUnit(), L"m");

    const Base::VString text(L"seven");
    // The unit already is "m", so this update reports only the change of type. Unlike the first
    // one it cannot reuse the Integer, and the parameter holds a String afterwards.
    tree.updateParameter(L"Scan", L"Gain", L"m", &text);
    EXPECT_EQ(tree.getParameter(L"Scan", L"Gain")->getType(), Base::ValueString);
    EXPECT_EQ(tree.getParameter(L"Scan", L"Gain")->getValue()->toString(), L"seven");

    // Neither the set nor the parameter exists; the update creates both, and the new parameter is
    // active.
    tree.updateParameter(L"Other", L"New", L"V", &seven);
    tree.removeParameter(L"Other", L"Missing");
    // A missing set is passed over in silence: no exception, and no line in either log.
    tree.removeParameterArrayElements(L"Missing", L"A", 0, 5, 2);
    EXPECT_TRUE(tree.getParameter(L"Other", L"New")->isActive());

    // Changes of unit and type go to both logs. The two notes about unknown parameters are of
    // level Info and appear in the trace only.
    EXPECT_THAT(errlogged(capture),
                ElementsAre("Warning: ExpParameter::updateParameter(Gain): unit changed (V -> m)",
                            "Warning: ExpParameter::updateParameter(Gain): type changed "
                            "(Integer -> String)"));
    EXPECT_THAT(traced(capture),
                ElementsAre("Warning: ExpParameter::updateParameter(Gain): unit changed (V -> m)",
                            "Warning: ExpParameter::updateParameter(Gain): type changed (Integer -> String)",
                            "Info: ExpParameters::updateParameter(..): unknown parameter >Other:New< added",
                            "Info: ExpParameters::removeParameter(..): unknown parameter >Other:Missing<"));
}

TEST(ExpParametersTest, NullSetIsRefused)
{
    ExpParameters tree;
    tree.addParameter(L"Scan", L"Gain", L"V", Base::Integer(3));
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Info);
    // The exception text is compared in full, so the number inside it is part of what callers see
    // and has to stay as it is.
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { tree.addParameterSet(L"Scan", nullptr); }),
              L"Error in Axis Meta Information - line 495 in ExpElParameters");
    EXPECT_THAT(errlogged(capture), ElementsAre("Error: Error in Axis Meta Information - line 495 in ExpElParameters"));
    // The refused call leaves the existing Scan set with its one parameter as it was.
    EXPECT_EQ(tree.getCountParameters(), 1);
}

TEST(ExpParametersTest, EmptyTreeText)
{
    // The heading is written even when there are no sets.
    EXPECT_EQ(ExpParameters().toString(), L"Instances:\n");
}

TEST(ExpParameterTest, OrderAndEquality)
{
    struct Row {
        const wchar_t* left;
        const wchar_t* right;
        bool less;
    };
    // The part before the dot is compared first and the index only when that part is equal: "A.9"
    // comes before "B.1" in spite of the larger index, and "Gain.2" before "Gain.10" because 2 <
    // 10. A name without an index counts as index 0.
    const Row rows[] = {
        {L"Gain.2", L"Gain.10", true}, {L"Gain.10", L"Gain.2", false},
        {L"Gain", L"Gain.1", true},  // base "Gain" against base "Gain", index 0 against 1
        {L"A.9", L"B.1", true},        {L"Gain.3", L"Gain.3", false},
    };
    const Base::Integer one(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::wstring(row.left) + L" < " + row.right);
        EXPECT_EQ(ExpParameter(row.left, L"V", &one) < ExpParameter(row.right, L"V", &one), row.less);
    }
    // An index that is no integer cannot be ordered.
    EXPECT_THROW((void)(ExpParameter(L"A.x", L"", &one) < ExpParameter(L"A.1", L"", &one)), Base::Exception);

    const ExpParameter p(L"P", L"V", &one);
    // The spelling of the unit does not decide: "V" equals "volt" but not "m". Name, value and the
    // active flag must agree as well; each check below changes just one of them.
    EXPECT_TRUE(p == ExpParameter(L"P", L"volt", &one));
    EXPECT_FALSE(p == ExpParameter(L"P", L"m", &one));
    EXPECT_FALSE(p == ExpParameter(L"Q", L"V", &one));
    const Base::Integer two(2);
    EXPECT_FALSE(p == ExpParameter(L"P", L"V", &two));
    ExpParameter inactive(p);
    inactive.setActive(false);
    EXPECT_FALSE(p == inactive);
    EXPECT_EQ(p.toString(), L"P = 1 V");
}

}  // namespace
