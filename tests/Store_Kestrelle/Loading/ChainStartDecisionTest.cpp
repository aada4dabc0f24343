// Where a chain reader starts, from the read status and the bricklet filters of its result set.
#include "Store/Kestrelle/Loading/ChainStartDecision.h"

#include <gtest/gtest.h>

namespace {

using Decision = Store::ChainStartDecision;
using Filter = std::set<Base::String>;

// Each row is one call of decide with the action, filter, trace and error flag it must give. Rows
// that share a status differ in their filters or in the changed answer, so together they pin which
// of these tips the decision.
TEST(ChainStartDecisionTest, DecisionTable)
{
    struct Row {
        int status;
        Filter current;
        Filter wanted;
        // What the callback answers if decide asks it. Rows of status 1 and -1 say true and still
        // expect Nothing.
        bool changed;
        Decision::enAction action;
        // The filter the decision must carry: the wanted one for a new read, the union for a
        // partial re-read (current {a}, wanted {b} gives {a, b}), otherwise empty. An empty wanted
        // filter asks for the whole chain, so {a} against none re-reads without a filter.
        Filter filter;
        const wchar_t* trace;
    };
    const Filter none;
    const Filter a{L"a"};
    const Filter b{L"b"};
    const Filter ab{L"a", L"b"};
    const Row rows[] = {
        {0, ab, a, false, Decision::ReadNew, a, L""},
        {1, none, none, true, Decision::Nothing, none, L"ExpResult already in use"},
        {2, none, a, false, Decision::Continue, none, L"Continue read incomplete ExpResult"},
        {2, a, none, false, Decision::Reread, none, L"Re-read partial read incomplete ExpResult"},
        {2, ab, a, false, Decision::Continue, none, L"Continue read partial read incomplete ExpResult (again partial)"},
        {2, a, b, false, Decision::Reread, ab, L"Re-read partial read incomplete ExpResult (again partial)"},
        {3, none, a, true, Decision::Continue, none, L"Continue read already read ExpResult"},
        {3, none, a, false, Decision::Nothing, none, L"ExpResult already read"},
        {4, a, none, false, Decision::Reread, none, L"Re-read partial read ExpResult"},
        {4, ab, a, true, Decision::Continue, none, L"Re-read partial read ExpResult - file is continued"},
        {4, ab, a, false, Decision::Nothing, none, L"ExpResult already read"},
        {5, a, b, false, Decision::Reread, ab, L"Re-read partial read ExpResult (again partial)"},
        {-1, none, none, true, Decision::Nothing, none, L"Unknown ExpResult state"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::wstring(L"status ") + std::to_wstring(row.status) + L": " + row.trace);
        // Counts per row, so that a callback run twice or needlessly shows up below.
        int asked = 0;
        const Decision decision = Decision::decide(row.status, row.current, row.wanted, [&] {
            ++asked;
            return row.changed;
        });
        EXPECT_EQ(decision.action, row.action);
        EXPECT_EQ(decision.filter, row.filter);
        EXPECT_EQ(decision.trace, row.trace);
        // Status 1 also ends in Nothing, but only -1 counts as an error here.
        EXPECT_EQ(decision.isError, row.status == -1);
        // The finished statuses ask for changes first, even where the answer decides nothing.
        EXPECT_EQ(asked, row.status >= 3 && row.status <= 5 ? 1 : 0);
    }
}

TEST(ChainStartDecisionTest, OtherStatusesAreUnknown)
{
    // 6 and -2 lie just outside the table's range of -1 to 5. The callback's true must not turn
    // them into a Continue.
    for (int status : {6, 7, 100, -2}) {
        const Decision decision = Decision::decide(status, Filter{}, Filter{}, [] { return true; });
        EXPECT_EQ(decision.action, Decision::Nothing);
        EXPECT_EQ(decision.trace, L"Unknown ExpResult state");
        EXPECT_TRUE(decision.isError);
    }
}

}  // namespace
