#include "LUTTestSupport.h"

#include "Base/LookUpTables/LUTData.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using Base::ILUTData;
using Base::ILUTListener;
using Base::LUTData;
using Base::String;
using LUTTest::dump;
using LUTTest::fill;
using LUTTest::RecordingListener;

namespace {

const auto badOrientation = static_cast<ILUTData::Orientation>(2);

TEST(LUTDataTest, NewTableIsEmptyAndAllowsHeaderChanges)
{
    LUTData table;
    EXPECT_EQ(0, table.getCount(ILUTData::Vertical));
    EXPECT_EQ(0, table.getCount(ILUTData::Horizontal));
    EXPECT_TRUE(table.headerAddRemoveAllowed(ILUTData::Vertical));
    EXPECT_TRUE(table.headerAddRemoveAllowed(ILUTData::Horizontal));
}

// Every refusal names the offending value with the texts callers match on, and leaves the table
// exactly as it was.
TEST(LUTDataTest, RefusedCallsThrowTheirTextsAndChangeNothing)
{
    struct Case {
        const char* what;
        std::function<void(LUTData&)> call;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"row index past the end", [](LUTData& t) { t.getData(2, 0); }, L"Invalid Row Index >2<"},
        {"negative row index", [](LUTData& t) { t.setData(-1, 0, L"v"); }, L"Invalid Row Index >-1<"},
        {"column index past the end", [](LUTData& t) { t.getData(0, 3); }, L"Invalid Column INdex >3<"},
        {"negative column index", [](LUTData& t) { t.setData(1, -4, L"v"); }, L"Invalid Column INdex >-4<"},
        {"header index past the end", [](LUTData& t) { t.getHeaderData(ILUTData::Vertical, 2); }, L"Invalid Index >2<"},
        {"negative header index before the orientation", [](LUTData& t) { t.setHeaderData(badOrientation, -1, L"v"); },
         L"Invalid Index >-1<"},
        {"header orientation", [](LUTData& t) { t.getHeaderData(badOrientation, 0); }, L"Invalid Orientation."},
        {"count orientation", [](LUTData& t) { t.getCount(badOrientation); }, L"Invalid Orientation."},
        {"header list orientation", [](LUTData& t) { t.getHeaderData(badOrientation); }, L"Invalid Orientation."},
        {"flag orientation", [](LUTData& t) { t.headerAddRemoveAllowed(badOrientation); }, L"Invalid Orientation."},
        {"clear orientation", [](LUTData& t) { t.clearHeader(badOrientation); }, L"Invalid Orientation."},
        {"sort orientation", [](LUTData& t) { t.sortHeader(badOrientation, ILUTData::Ascending); },
         L"Invalid Orientation."},
        {"insert orientation", [](LUTData& t) { t.addHeader(badOrientation, L"x", 0, false, ILUTData::Ascending); },
         L"Invalid Orientation."},
        {"insert position past the end",
         [](LUTData& t) { t.addHeader(ILUTData::Horizontal, L"x", 3, false, ILUTData::Ascending); },
         L"Invalid Insert Position 3<"},
        {"negative insert position",
         [](LUTData& t) { t.addHeader(ILUTData::Vertical, L"x", -1, false, ILUTData::Ascending); },
         L"Invalid Insert Position -1<"},
        {"sort order of sorted insertion",
         [](LUTData& t) { t.addHeader(ILUTData::Vertical, L"x", 0, true, static_cast<ILUTData::SortOrder>(2)); },
         L"Invalid Sort Order."},
        {"removal past the end", [](LUTData& t) { t.removeHeader(ILUTData::Horizontal, 2); },
         L"Invalid Position Value >2<"},
        {"negative removal", [](LUTData& t) { t.removeHeader(ILUTData::Vertical, -1); },
         L"Invalid Position Value >-1<"},
        {"removal orientation", [](LUTData& t) { t.removeHeader(badOrientation, 0); }, L"Invalid Orientation."},
        {"negative sizes", [](LUTData& t) { t.init(-1, 2); }, L"Invalid Header Count >-1<, >2<"},
    };
    for (const Case& c : cases) {
        LUTData table;
        fill(table, {L"1", L"2"}, {{L"r1", L"a", L"b"}, {L"r2", L"c", L"d"}});
        RecordingListener listener;
        table.addListener(listener);
        const String before = dump(table);
        EXPECT_EQ(String(c.message), thrownMessage([&] { c.call(table); })) << c.what;
        EXPECT_EQ(before, dump(table)) << c.what;
        EXPECT_TRUE(listener.events.empty()) << c.what;
        table.removeListener(listener);
    }
}

TEST(LUTDataTest, NewTableRefusesCellZeroAndGrowsRowByRowAndColumnByColumn)
{
    LUTData table;
    EXPECT_EQ(String(L"Invalid Row Index >0<"), thrownMessage([&] { table.getData(0, 0); }));

    table.addHeader(ILUTData::Vertical, L"h", 0, false, ILUTData::Ascending);
    EXPECT_EQ(1, table.getCount(ILUTData::Vertical));
    EXPECT_EQ(0, table.getCount(ILUTData::Horizontal));
    EXPECT_EQ(String(L"Invalid Column INdex >0<"), thrownMessage([&] { table.getData(0, 0); }));

    EXPECT_EQ(String(L"Invalid Insert Position 1<"),
              thrownMessage([&] { table.addHeader(ILUTData::Horizontal, L"c", 1, false, ILUTData::Ascending); }));
    table.addHeader(ILUTData::Horizontal, L"c", 0, false, ILUTData::Ascending);
    EXPECT_EQ(String(L"|c/h|"), dump(table));

    // Appending at position == count, then inserting in front: cells move with their headers.
    table.setData(0, 0, L"x");
    table.addHeader(ILUTData::Horizontal, L"e", 1, false, ILUTData::Ascending);
    table.addHeader(ILUTData::Vertical, L"g", 0, false, ILUTData::Ascending);
    EXPECT_EQ(String(L"|c|e/g||/h|x|"), dump(table));
}

TEST(LUTDataTest, SortedInsertionAscendingGoesBeforeTheFirstEqualOrGreaterValue)
{
    struct Case {
        const wchar_t* name;
        int index;
    };
    const Case cases[] = {
        {L"2.5", 2}, {L"x", 0}, {L"", 0}, {L"2", 1}, {L"12 mm", 3}, {L"  0.5", 0}, {L"-7", 0}, {L"3.0", 2},
    };
    for (const Case& c : cases) {
        LUTData table;
        fill(table, {L"1", L"2", L"3"}, {{L"r", L"a", L"b", L"c"}});
        table.addHeader(ILUTData::Horizontal, c.name, 99, true, ILUTData::Ascending);
        ASSERT_EQ(4, table.getCount(ILUTData::Horizontal));
        EXPECT_EQ(String(c.name), table.getHeaderData(ILUTData::Horizontal, c.index)) << c.name;
        EXPECT_EQ(String(), table.getData(0, c.index)) << c.name;
    }

    // Rows are placed the same way, each new row with one empty cell per column.
    LUTData rows;
    fill(rows, {L"c"}, {{L"10", L"a"}, {L"30", L"b"}});
    rows.addHeader(ILUTData::Vertical, L"20", -5, true, ILUTData::Ascending);
    EXPECT_EQ(String(L"|c/10|a/20|/30|b"), dump(rows));
}

// The table sorts only ascending; a descending insertion keeps that order too and puts the new
// header after those of equal value.
TEST(LUTDataTest, SortedInsertionDescendingKeepsTheAscendingOrder)
{
    struct Case {
        const wchar_t* name;
        int index;
    };
    const Case cases[] = {{L"2.5", 2}, {L"2", 2}, {L"0", 0}, {L"9", 3}, {L"x", 0}};
    for (const Case& c : cases) {
        LUTData table;
        fill(table, {L"1", L"2", L"3"}, {{L"r", L"a", L"b", L"c"}});
        table.addHeader(ILUTData::Horizontal, c.name, 0, true, ILUTData::Descending);
        EXPECT_EQ(String(c.name), table.getHeaderData(ILUTData::Horizontal, c.index)) << c.name;
    }
}

TEST(LUTDataTest, SortingOrdersByNumericValueAscendingWhateverTheOrderAsked)
{
    for (ILUTData::SortOrder order : {ILUTData::Ascending, ILUTData::Descending}) {
        LUTData table;
        fill(table, {L"10", L"x", L"2 V", L"-1"}, {{L"r1", L"a", L"b", L"c", L"d"}, {L"r2", L"e", L"f", L"g", L"h"}});
        table.sortHeader(ILUTData::Horizontal, order);
        EXPECT_EQ(String(L"|-1|x|2 V|10/r1|d|b|c|a/r2|h|f|g|e"), dump(table));
    }

    LUTData rows;
    fill(rows, {L"c"}, {{L"3", L"a"}, {L"1", L"b"}, {L"2", L"c"}});
    rows.sortHeader(ILUTData::Vertical, ILUTData::Ascending);
    EXPECT_EQ(String(L"|c/1|b/2|c/3|a"), dump(rows));
}

TEST(LUTDataTest, SortingIsNotStable)
{
    LUTData table;
    fill(table, {L"1", L"1", L"0"}, {{L"r", L"first", L"second", L"zero"}});
    table.sortHeader(ILUTData::Horizontal, ILUTData::Ascending);
    EXPECT_EQ(String(L"|0|1|1/r|zero|second|first"), dump(table));
}

TEST(LUTDataTest, RemovingTakesTheRowOrColumnWithItsCells)
{
    LUTData table;
    fill(table, {L"1", L"2", L"3"}, {{L"r1", L"a", L"b", L"c"}, {L"r2", L"d", L"e", L"f"}});
    table.removeHeader(ILUTData::Horizontal, 1);
    EXPECT_EQ(String(L"|1|3/r1|a|c/r2|d|f"), dump(table));
    table.removeHeader(ILUTData::Vertical, 0);
    EXPECT_EQ(String(L"|1|3/r2|d|f"), dump(table));
}

TEST(LUTDataTest, InitAndClearKeepCellsFittedToTheHeaders)
{
    LUTData table;
    fill(table, {L"1", L"2"}, {{L"r1", L"a", L"b"}, {L"r2", L"c", L"d"}, {L"r3", L"e", L"f"}});

    LUTData columnsCleared(table);
    columnsCleared.clearHeader(ILUTData::Horizontal);
    EXPECT_EQ(String(L"/r1/r2/r3"), dump(columnsCleared));
    columnsCleared.addHeader(ILUTData::Horizontal, L"n", 0, false, ILUTData::Ascending);
    columnsCleared.setData(1, 0, L"x");
    columnsCleared.init(2, 3);
    EXPECT_EQ(String(L"|n|/r1||/r2|x|/r3||"), dump(columnsCleared));

    LUTData rowsCleared(table);
    rowsCleared.clearHeader(ILUTData::Vertical);
    EXPECT_EQ(String(L"|1|2"), dump(rowsCleared));

    // Growing keeps texts and adds empty ones at the end; shrinking drops from the end.
    table.init(3, 2);
    EXPECT_EQ(String(L"|1|2|/r1|a|b|/r2|c|d|"), dump(table));
    table.init(1, 1);
    EXPECT_EQ(String(L"|1/r1|a"), dump(table));

    LUTData rowsOnly;
    rowsOnly.init(0, 4);
    EXPECT_EQ(String(L"////"), dump(rowsOnly));
}

TEST(LUTDataTest, OnlyRealCellChangesAndEveryHeaderWriteNotify)
{
    LUTData table;
    fill(table, {L"1"}, {{L"r", L"a"}});
    RecordingListener listener;
    table.addListener(listener);

    table.setData(0, 0, L"a");
    EXPECT_TRUE(listener.events.empty());
    table.setData(0, 0, L"b");
    table.setHeaderData(ILUTData::Horizontal, 0, L"1");
    table.setHeaderData(ILUTData::Vertical, 0, L"r");
    EXPECT_EQ((std::vector<ILUTListener::LUTEvents>{ILUTListener::DataChanged, ILUTListener::HorizontalHeaderChanged,
                                                    ILUTListener::VerticalHeaderChanged}),
              listener.events);

    listener.events.clear();
    table.addHeader(ILUTData::Horizontal, L"2", 1, false, ILUTData::Ascending);
    table.sortHeader(ILUTData::Horizontal, ILUTData::Ascending);
    table.removeHeader(ILUTData::Horizontal, 1);
    table.init(2, 2);
    table.clearHeader(ILUTData::Vertical);
    EXPECT_TRUE(listener.events.empty());
    table.removeListener(listener);
}

TEST(LUTDataTest, CopiesKeepContentAndReportToTheSameListeners)
{
    LUTData original;
    fill(original, {L"1"}, {{L"r", L"a"}});
    RecordingListener listener;
    original.addListener(listener);

    LUTData copy(original);
    LUTData assigned;
    assigned = original;
    assigned = std::as_const(assigned);  // assignment to itself
    EXPECT_EQ(dump(original), dump(copy));
    EXPECT_EQ(dump(original), dump(assigned));

    copy.setData(0, 0, L"b");
    assigned.setData(0, 0, L"c");
    EXPECT_EQ(2u, listener.events.size());
    EXPECT_EQ(String(L"a"), original.getData(0, 0));
}

}  // namespace
