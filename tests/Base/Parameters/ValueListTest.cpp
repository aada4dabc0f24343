/*
 * Checks that a list of values owns independent copies of what it is given, keeps null entries as
 * real positions, and prints itself in a fixed form. The print() helper renders a list through
 * printToStream() so that the exact text can be compared.
 */
#include "Base/Parameters/ValueList.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <sstream>
#include <utility>

namespace {

using Base::ValueList;

std::wstring print(const ValueList& list)
{
    std::wostringstream out;
    list.printToStream(out);
    return out.str();
}

TEST(ValueListTest, KeepsCopiesAndNullEntries)
{
    auto one = std::make_unique<Base::Integer>(1);
    auto text = std::make_unique<Base::VString>(L"two");
    ValueList list({one.get(), nullptr, text.get()});
    // The originals are destroyed before the list is read, so the text printed below can only come
    // from copies held by the list.
    one.reset();
    text.reset();
    EXPECT_EQ(list.getNumberOfEntries(), 3u);
    EXPECT_EQ(list.getNumberOfNotNullEntries(), 2u);
    EXPECT_EQ(print(list), L"ValueList mit 3 entries \n1, Null-Pointer, two, \n");

    list.addValue(std::make_unique<Base::Double>(2.5));
    list.addValue(nullptr);
    EXPECT_EQ(list.getNumberOfEntries(), 5u);
    EXPECT_EQ(list.getValues()[3]->toDouble(), 2.5);
    EXPECT_EQ(list.getValues()[4], nullptr);
}

TEST(ValueListTest, CopiesNeverShareValues)
{
    Base::Integer seven(7);
    ValueList list({&seven, nullptr});
    ValueList copy(list);
    ValueList assigned;
    assigned.addValue(std::make_unique<Base::Integer>(1));
    assigned = list;
    assigned = std::as_const(assigned);  // assignment to itself
    EXPECT_NE(copy.getValues()[0], list.getValues()[0]);
    EXPECT_NE(assigned.getValues()[0], list.getValues()[0]);
    // Changing the source after both copies were made must leave them at 7; a shared value would
    // read 8 in all three.
    list.getValues()[0]->assign(Base::Integer(8));
    EXPECT_EQ(copy.getValues()[0]->toInt(), 7);
    EXPECT_EQ(assigned.getValues()[0]->toInt(), 7);
    EXPECT_EQ(assigned.getNumberOfEntries(), 2u);
    assigned.clear();
    EXPECT_EQ(assigned.getNumberOfEntries(), 0u);
}

TEST(ValueListTest, PrintsAnEmptyListAndCountsInTheClassicForm)
{
    EXPECT_EQ(print(ValueList()), L"ValueList mit 0 entries \n\n");

    struct Grouping : std::numpunct<wchar_t> {
        wchar_t do_thousands_sep() const override { return L'.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    ValueList large;
    for (int i = 0; i < 1200; ++i) {
        large.addValue(nullptr);
    }
    std::wostringstream out;
    // The locale takes ownership of the facet, so it needs no delete here.
    out.imbue(std::locale(std::locale::classic(), new Grouping));
    large.printToStream(out);
    // With this facet a plain number would come out as 1.200, but the count must read 1200.
    // Searching from position 0 makes this a prefix test.
    EXPECT_EQ(out.str().rfind(L"ValueList mit 1200 entries \n", 0), 0u);
}

}  // namespace
