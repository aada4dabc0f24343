/*
 * Runs the filter conditions against small tables of values and expected answers, starting with
 * single conditions on numbers, booleans, texts and dates. The same probes and operator table
 * serve several number classes, so one row states what an operator must do whatever the value
 * type. Later tests put such conditions inside a parameter condition, which picks the comparison
 * by its type name, and then inside lists that accept a value when one entry does. The date test
 * changes the time zone of the whole process for its duration, and the parameter test captures the
 * log to pin the warning for an unknown type.
 */
#include "Store/Kestrelle/Filters/FilterItemLists.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"
#include "Store/Kestrelle/Parameters/ExpParameter.h"
#include "Store/Markup/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

using namespace Store;
using LogTexts::traced;
using testing::ElementsAre;

namespace {

// Whether the condition holds for v = 4, 5, 6, 10, 11 with left 5 and right 10; each row one operator.
struct OperatorCase {
    // Held as a plain int and cast at use, so that the table can also carry numbers such as 7 and
    // -2, which must match nothing.
    int op;
    // One answer per entry of probes, in the same order; a row of another length makes the vector
    // comparison fail.
    std::vector<bool> holds;
};

// With bounds 5 and 10 these lie below the left bound, on it, between the two, on the right bound
// and above it, so an operator that wrongly includes or excludes a bound gives a different row.
const std::vector<int> probes = {4, 5, 6, 10, 11};

// Operators 0 to 5 look at the left value alone: 1 accepts 4 and 5, 4 accepts 5 and up. Operator 6
// uses both bounds and includes them, hence 5, 6 and 10. Operator -1 accepts everything.
const OperatorCase operatorCases[] = {
    {-1, {true, true, true, true, true}},     {0, {true, false, false, false, false}},
    {1, {true, true, false, false, false}},   {2, {false, true, false, false, false}},
    {3, {true, false, true, true, true}},     {4, {false, true, true, true, true}},
    {5, {false, false, true, true, true}},    {6, {false, true, true, true, false}},
    {7, {false, false, false, false, false}}, {-2, {false, false, false, false, false}},
};

// Value cannot be deduced from a default argument, so callers that leave out the scale name both
// types. The probe is cast before it is multiplied, which keeps products such as 11 times 2^40 in
// 64 bits.
template <class Item, class Value> std::vector<bool> holdsFor(const Item& item, Value scale = 1)
{
    std::vector<bool> results;
    for (int v : probes) {
        results.push_back(item.matches(static_cast<Value>(v) * scale));
    }
    return results;
}

TEST(FilterConditionTest, ComparisonOperatorsOfEveryNumberCondition)
{
    for (const OperatorCase& c : operatorCases) {
        SCOPED_TRACE("operator " + std::to_string(c.op));
        const auto op = static_cast<enComparisonOperator>(c.op);
        FilterItemInt32 int32;
        int32.setOp(op);
        int32.setLeftValue(5);
        int32.setRightValue(10);
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((holdsFor<FilterItemInt32, int32_t>(int32)), c.holds);

        FilterItemRating rating;
        rating.setOp(op);
        rating.setLeftValue(5);
        rating.setRightValue(10);
        EXPECT_EQ((holdsFor<FilterItemRating, int32_t>(rating)), c.holds);

        // Beyond the Int32 range.
        const int64_t big = int64_t(1) << 40;
        FilterItemInt64 int64;
        int64.setOp(op);
        // Bounds and probes are all multiples of 2^40, so their low 32 bits are 0: a comparison
        // cut to 32 bits would see them all as equal and fail most rows.
        int64.setLeftValue(5 * big);
        int64.setRightValue(10 * big);
        EXPECT_EQ((holdsFor<FilterItemInt64, int64_t>(int64, big)), c.holds);

        FilterItemDateTime dateTime;
        dateTime.setOp(op == opEqual ? opNotEqual : op);
        // The equal row is left out because opEqual moves the left value to a local midnight, so 5
        // would not stay 5; the local-day test covers it.
        if (op != opEqual) {
            dateTime.setLeftValue(5);
            dateTime.setRightValue(10);
            EXPECT_EQ((holdsFor<FilterItemDateTime, int64_t>(dateTime)), c.holds);
        }

        FilterItemDouble real;
        real.setOp(op);
        real.setLeftValue(0.5);
        real.setRightValue(1.0);
        // Scaled by 0.1, the probes 5 and 10 round to exactly 0.5 and 1.0 in double arithmetic, so
        // they still fall on the bounds.
        EXPECT_EQ((holdsFor<FilterItemDouble, double>(real, 0.1)), c.holds);
        // A NaN value fails every operator but "not equal" (and "none").
        EXPECT_EQ(real.matches(std::nan("")), c.op == -1 || c.op == 3);
    }
    // Between takes its bounds in either order.
    FilterItemInt32 between;
    between.setOp(opBetween);
    between.setLeftValue(10);
    between.setRightValue(5);
    EXPECT_EQ((holdsFor<FilterItemInt32, int32_t>(between)), std::vector<bool>({false, true, true, true, false}));
}

TEST(FilterConditionTest, BooleanEnumAndFillLevelConditions)
{
    // Each row gives the answers for false and then true: -1 accepts both, 2 accepts neither. The
    // fill level shares the table, with "not full" in the place of false.
    const std::pair<int, std::vector<bool>> booleans[] = {
        {-1, {true, true}}, {0, {true, false}}, {1, {false, true}}, {2, {false, false}}};
    for (const auto& c : booleans) {
        FilterItemBoolean item;
        item.setValue(static_cast<enBooleanSpecifier>(c.first));
        EXPECT_EQ(std::vector<bool>({item.matches(false), item.matches(true)}), c.second) << c.first;

        FilterItemFillLevel level;
        level.setOp(static_cast<enBooleanSpecifier>(c.first));
        // (count, planned): not full, then full.
        EXPECT_EQ(std::vector<bool>({level.matches(3, 4), level.matches(4, 4)}), c.second) << c.first;
    }
    FilterItemEnum kind;
    EXPECT_EQ(kind.leftValue(), -1);
    EXPECT_TRUE(kind.matches(-1));
    kind.setLeftValue(7);
    EXPECT_TRUE(kind.matches(7));
    EXPECT_FALSE(kind.matches(8));
}

TEST(FilterConditionTest, StringConditionsWholeAndPartial)
{
    struct Case {
        const wchar_t* pattern;
        const wchar_t* value;
        bool partial;
        bool exact;
    };
    // In partial mode a lower-case pattern ignores case, so "scan" is found in "Z_Scan", while
    // "Scan" is not found in "z_scan". A lone "*" accepts any text but the empty one; within a
    // longer pattern the star is an ordinary character, so "a*" is found in "a*b" but not in "ab".
    // An empty pattern is found in every text, yet as a whole it equals only the empty one.
    const Case cases[] = {
        {L"scan", L"Z_Scan", true, false}, {L"Scan", L"z_scan", false, false}, {L"Scan", L"Z_Scan", true, false},
        {L"*", L"x", true, false},         {L"*", L"", false, false},          {L"", L"", true, true},
        {L"", L"anything", true, false},   {L"a*", L"a*b", true, false},       {L"a*", L"ab", false, false},
        {L"Z", L"Z_Fwd", true, false},     {L"Z_Fwd", L"Z_Fwd", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.pattern) + L" in " + c.value);
        FilterItemString item;
        item.setValue(c.pattern);
        EXPECT_EQ(item.matches(Base::String(c.value), true), c.partial);
        EXPECT_EQ(item.matches(Base::String(c.value), false), c.exact);
    }
    FilterItemString item;
    item.setValue(L"tip");
    // One fitting element is enough, and an empty vector has none. The set overload takes no mode
    // and compares whole texts, so "tip" does not accept "tips".
    EXPECT_TRUE(item.matches(std::vector<Base::String>({L"none", L"Good TIP"}), true));
    EXPECT_FALSE(item.matches(std::vector<Base::String>(), true));
    EXPECT_TRUE(item.matches(std::set<Base::String>({L"a", L"tip"})));
    EXPECT_FALSE(item.matches(std::set<Base::String>({L"tips"})));
}

// TZ set for the life of the object.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        const char* previous = std::getenv("TZ");
        m_hadZone = previous != nullptr;
        // Copied before setenv runs, since changing the environment may invalidate the pointer
        // that getenv returned.
        m_previous = m_hadZone ? previous : "";
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone()
    {
        if (m_hadZone) {
            ::setenv("TZ", m_previous.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Tells an unset TZ from an empty one, so that the destructor removes the variable in the
    // first case and does not leave it set to an empty text.
    bool m_hadZone;
    std::string m_previous;
};

// Takes the fields as UTC whatever TZ says, as timegm does and mktime would not, so the expected
// times don't depend on the zone under test. The tm fields count years from 1900 and months from
// 0: June 2021 becomes 121 and 5.
int64_t utc(int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return static_cast<int64_t>(::timegm(&t));
}

TEST(FilterConditionTest, DateOperatorTwoAcceptsTheWholeLocalDay)
{
    // Has to be in place before a value is set, because the conditions work out midnight from the
    // local zone at that moment.
    TimeZone berlin("Europe/Berlin");
    struct Case {
        const char* what;
        int64_t left;  // 15:30 local on the day
        int64_t midnight;  // that day's local midnight
        int64_t next;  // the next day's local midnight
    };
    // The spring day runs from 23:00 UTC on the 27th to 22:00 on the 28th, 82800 seconds, and the
    // autumn day lasts 90000. A next midnight found by adding 86400 would be an hour off on both.
    const Case cases[] = {
        // Summer time: local = UTC + 2.
        {"ordinary day", utc(2021, 6, 15, 13, 30), utc(2021, 6, 14, 22, 0), utc(2021, 6, 15, 22, 0)},
        // 28 March 2021 has 23 hours, 31 October 2021 has 25.
        {"spring change", utc(2021, 3, 28, 13, 30), utc(2021, 3, 27, 23, 0), utc(2021, 3, 28, 22, 0)},
        {"autumn change", utc(2021, 10, 31, 14, 30), utc(2021, 10, 30, 22, 0), utc(2021, 10, 31, 23, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilterItemDateTime item;
        item.setOp(opEqual);
        item.setLeftValue(c.left);
        EXPECT_EQ(item.leftValue(), c.midnight);
        EXPECT_EQ(item.rightValue(), c.next);
        EXPECT_FALSE(item.matches(c.midnight - 1));
        EXPECT_TRUE(item.matches(c.midnight));
        EXPECT_TRUE(item.matches(c.left));
        EXPECT_TRUE(item.matches(c.next - 1));
        // The range includes both ends, so the next midnight is accepted by this day as well as by
        // its own.
        EXPECT_TRUE(item.matches(c.next));
        EXPECT_FALSE(item.matches(c.next + 1));

        // The operator given after the value normalises it as well; the right value is not normalised.
        FilterItemDateTime late;
        late.setLeftValue(c.left);
        EXPECT_EQ(late.leftValue(), c.left);
        late.setOp(opEqual);
        EXPECT_EQ(late.leftValue(), c.midnight);
        late.setRightValue(c.left);
        EXPECT_EQ(late.rightValue(), c.left);
        // The range now ends at 15:30, the right value as given, so the next midnight lies outside
        // it.
        EXPECT_FALSE(late.matches(c.next));
    }
    EXPECT_EQ(FilterItemDateTime::SECS_PER_DAY, 86400);
}

TEST(FilterConditionTest, ConditionsCompareEveryField)
{
    FilterItemRating a;
    FilterItemRating b;
    EXPECT_TRUE(a == b);
    b.setIncludeRelated(true);
    EXPECT_FALSE(a == b);
    FilterItemDouble x;
    FilterItemDouble y;
    // Equality of doubles is exact: even a difference of 1e-300 counts.
    y.setRightValue(1e-300);
    EXPECT_FALSE(x == y);
    FilterItemString s;
    FilterItemString t;
    // Equality of conditions heeds case, even though a lower-case pattern ignores it when
    // matching.
    t.setValue(L"A");
    s.setValue(L"a");
    EXPECT_FALSE(s == t);
}

ExpParameter parameter(const Base::Value& value, bool active = true)
{
    ExpParameter p(L"P", L"", &value);
    p.setActive(active);
    return p;
}

TEST(FilterParameterConditionTest, OneParameterByTheParameterType)
{
    // Starts before the first match, so the single entry expected at the end also shows that none
    // of the earlier cases logged a warning.
    LogCapture capture;
    capture.setLevel(Base::Trace, getPackageName(), Base::Warning);
    FilterItemParameter condition;
    condition.setParameterType(L"Integer");
    EXPECT_FALSE(condition.matches(static_cast<const ExpParameter*>(nullptr)));
    const ExpParameter five = parameter(Base::Integer(5));
    // Without an item value there is nothing to compare, and an active parameter passes; a missing
    // or inactive one is refused all the same.
    EXPECT_TRUE(condition.matches(&five));
    const ExpParameter inactive = parameter(Base::Integer(5), false);
    EXPECT_FALSE(condition.matches(&inactive));

    auto* equalsFive = new FilterItemInt32();
    equalsFive->setOp(opEqual);
    equalsFive->setLeftValue(5);
    condition.setItemValue(equalsFive);
    EXPECT_TRUE(condition.matches(&five));
    const ExpParameter six = parameter(Base::Integer(6));
    EXPECT_FALSE(condition.matches(&six));
    // A text that is no integer does not match an integer condition.
    const ExpParameter text = parameter(Base::VString(L"abc"));
    EXPECT_FALSE(condition.matches(&text));

    // An item value of another class than the type names matches.
    condition.setParameterType(L"Double");
    // The same equal-to-5 condition refused this parameter while the type was "Integer", so
    // passing here means that no comparison took place.
    EXPECT_TRUE(condition.matches(&six));

    auto* above = new FilterItemDouble();
    above->setOp(opGreater);
    above->setLeftValue(5.5);
    condition.setItemValue(above);
    // The integer parameter is compared as a double: 6 is above 5.5 and 5 is not.
    EXPECT_TRUE(condition.matches(&six));
    EXPECT_FALSE(condition.matches(&five));

    condition.setParameterType(L"Boolean");
    auto* isTrue = new FilterItemBoolean();
    isTrue->setValue(boolTrue);
    condition.setItemValue(isTrue);
    const ExpParameter yes = parameter(Base::Boolean(true));
    EXPECT_TRUE(condition.matches(&yes));

    condition.setParameterType(L"Enumeration");
    auto* three = new FilterItemInt32();
    condition.setItemValue(three);
    // An Int32 condition is not an Enum condition: no test.
    EXPECT_TRUE(condition.matches(&six));

    condition.setParameterType(L"String");
    auto* pattern = new FilterItemString();
    pattern->setValue(L"ab");
    condition.setItemValue(pattern);
    const ExpParameter cab = parameter(Base::VString(L"CAB"));
    EXPECT_TRUE(condition.matches(&cab));
    EXPECT_FALSE(condition.matches(&six));

    condition.setParameterType(L"Colour");
    EXPECT_TRUE(condition.matches(&six));
    // An unknown type lets the parameter through and leaves one warning, in which the type name
    // follows the text without a space.
    EXPECT_THAT(traced(capture), ElementsAre("Warning: FilterDescriptor: unknown parameter typeColour"));
}

TEST(FilterParameterConditionTest, CopiesKeepTheirValueOfAnyClassAndEqualTheirSource)
{
    FilterItemParameter source;
    source.setParameterKeys({{L"Amplifier", L"Gain"}});
    source.setParameterLabel(L"Gain of the amplifier");
    source.setParameterType(L"Integer");
    auto* wide = new FilterItemInt64();
    wide->setOp(opGreater);
    wide->setLeftValue(int64_t(1) << 40);
    source.setItemValue(wide);

    FilterItemParameter copy(source);
    ASSERT_NE(copy.itemValueInt64(), nullptr);
    // The copy has to hold an object of its own, equal in content, so that replacing the value of
    // one condition leaves the other intact.
    EXPECT_NE(copy.itemValueInt64(), source.itemValueInt64());
    EXPECT_EQ(copy.itemValueInt64()->leftValue(), int64_t(1) << 40);
    EXPECT_TRUE(copy == source);
    FilterItemParameter assigned;
    assigned = source;
    EXPECT_TRUE(assigned == source);
    // The typed getters give null when the value held is of another class, here an Int64 one.
    EXPECT_EQ(assigned.itemValueInt32(), nullptr);

    // Of every class, and a date-time stays one.
    auto* day = new FilterItemDateTime();
    day->setLeftValue(7);
    source.setItemValue(day);
    FilterItemParameter dayCopy(source);
    // Looks at the class of the object itself, so a copy made as some base class would fail even
    // if its numbers agreed.
    EXPECT_NE(dynamic_cast<const FilterItemDateTime*>(dayCopy.itemValue()), nullptr);
    EXPECT_TRUE(dayCopy == source);

    // Equality sees every field and the value's class.
    FilterItemParameter other(source);
    other.setParameterLabel(L"x");
    EXPECT_FALSE(other == source);
    other = source;
    other.setItemValue(new FilterItemInt64());
    EXPECT_FALSE(other == source);
    other.setItemValue(static_cast<FilterItemBase*>(nullptr));
    EXPECT_FALSE(other == source);
    FilterItemParameter empty;
    EXPECT_TRUE(empty == FilterItemParameter());
}

TEST(FilterListTest, ListsMatchWhenOneConditionDoesAndCountOnlyWhenActiveAndFilled)
{
    FilterItemsInt32 list;
    EXPECT_FALSE(list.hasActiveEntries());
    // An empty list matches nothing, so a caller has to ask hasActiveEntries first, or an unused
    // list would refuse every value.
    EXPECT_FALSE(list.matches(5));
    FilterItemInt32 five;
    five.setOp(opEqual);
    five.setLeftValue(5);
    FilterItemInt32 seven = five;
    seven.setLeftValue(7);
    list.addItem(five);
    EXPECT_FALSE(list.hasActiveEntries());
    list.setActive(true);
    EXPECT_TRUE(list.hasActiveEntries());
    list.addItem(seven);
    EXPECT_TRUE(list.matches(7));
    EXPECT_FALSE(list.matches(6));
    FilterItemsInt32 copy = list;
    EXPECT_TRUE(copy == list);
    // Replaces the entries of this list alone; the copy taken before keeps both of its own, and
    // the two are no longer equal.
    list.setItemList({seven});
    EXPECT_FALSE(copy == list);
    list.clear();
    // Clearing drops the entries but leaves the active flag, so it is the missing entries that
    // make hasActiveEntries false.
    EXPECT_TRUE(list.isActive());
    EXPECT_FALSE(list.hasActiveEntries());

    // The fill-level list follows the same rules but matches on a pair, count and planned: 4 of 4
    // is full, 3 of 4 is not.
    FilterItemsFillLevel level;
    level.setActive(true);
    EXPECT_FALSE(level.hasActiveEntries());
    FilterItemFillLevel full;
    full.setOp(boolTrue);
    level.addItem(full);
    EXPECT_TRUE(level.hasActiveEntries());
    EXPECT_TRUE(level.matches(4, 4));
    EXPECT_FALSE(level.matches(3, 4));
    level.clear();
    EXPECT_FALSE(level.hasActiveEntries());
}

}  // namespace
