/*
 * Checks the point count of a triplet, the written form of a tableset with its reader, and
 * index-checked access to its contents. A tableset is a list of elements in round brackets, and
 * each element is a list of start, end, step triplets in square ones. Texts are read into a
 * tableset that already holds a value, so a replaced value can be told from one left alone. The
 * last test covers the flat arrays made from the first element.
 */
#include "Base/Values/Tableset.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace {

using Base::Tableset;
using Base::TablesetElement;
using Base::TablesetTriplet;

TEST(TablesetTest, PointsOfATriplet)
{
    // The count is (end - start) / step, truncated, plus one: 0 to 9 by 2 gives 4 + 1 = 5. A step
    // that points away from the end gives a negative count, so 10 to 0 by 2 is -5 + 1 = -4. The
    // last row spans 4294967295, more than a 32-bit int holds, yet yields 3 + 1 = 4.
    const struct {
        int start, end, step, points;
    } rows[] = {{0, 100, 5, 21}, {0, 9, 2, 5},   {10, 0, -2, 6},
                {5, 5, 1, 1},    {10, 0, 2, -4}, {INT_MIN, INT_MAX, 1 << 30, 4}};
    for (const auto& row : rows) {
        EXPECT_EQ(TablesetTriplet(row.start, row.end, row.step).getPoints(), row.points)
            << row.start << "," << row.end << "," << row.step;
    }
    EXPECT_THROW(TablesetTriplet(0, 10, 0).getPoints(), Base::MathException);
    // Here the count itself would be 4294967296, which does not fit an int, so it is refused just
    // as a zero step is.
    EXPECT_THROW(TablesetTriplet(INT_MIN, INT_MAX, 1).getPoints(), Base::MathException);
}

TEST(TablesetTest, WrittenForms)
{
    EXPECT_EQ(Tableset().toString(), L"empty");
    EXPECT_EQ(TablesetElement().toString(), L"()");
    Tableset tableset(0, 100, 5);
    EXPECT_EQ(tableset.toString(), L"([0,100,5])");
    TablesetElement second(0, 10, 1);
    second.addTriplet(TablesetTriplet(20, 30, 2));
    tableset.addElement(second);
    tableset.addTriplet(0, TablesetTriplet(-1, -2, -3));
    EXPECT_EQ(tableset.toString(), L"([0,100,5][-1,-2,-3])([0,10,1][20,30,2])");
    EXPECT_EQ(tableset.clone()->toString(), tableset.toString());
}

// Reads `text` into a tableset that holds "([7,8,9])" and returns what it holds afterwards.
Base::String readInto(const wchar_t* text)
{
    Tableset tableset(7, 8, 9);
    tableset.setByString(text);
    return tableset.toString();
}

TEST(TablesetTest, ReadingAcceptedTexts)
{
    // Numbers are read leniently: a becomes 0, 3x becomes 3 and a doubled comma counts once. A
    // text that does not begin with a round bracket, blanks aside, still counts as read and leaves
    // the tableset empty.
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } rows[] = {
        {L"([0,10,1])", L"([0,10,1])"},
        {L" ( [0,10,1] ) ( [20,30,2] ) ", L"([0,10,1])([20,30,2])"},
        {L"([0,10,1] [20,30,2])", L"([0,10,1][20,30,2])"},
        {L"([0,,10,1])", L"([0,10,1])"},
        {L"([a,b,c])", L"([0,0,0])"},
        {L"([ 1 , -2 , 3x ])", L"([1,-2,3])"},
        {L"([0,10,1])trailing", L"([0,10,1])"},
        {L"([0,10,1]tail)", L"([0,10,1])"},
        {L"empty", L"empty"},
        {L"", L"empty"},
        {L"x([0,10,1])", L"empty"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(readInto(row.text), row.expected) << Base::String(row.text).getString(false);
    }
}

TEST(TablesetTest, RefusedTextsLeaveTheTablesetUnchanged)
{
    // One bad part refuses the whole text: the first element of ([0,1,1])([5,6,7) is well formed,
    // yet it is not stored.
    for (const wchar_t* text : {L"([0,10,1],[20,30,2])", L"([0,10,1])x([1,2,1])", L"([0,10])", L"([0,1,2,3])", L"(",
                                L"([0,1,1]", L"()", L"(x)", L"([0,1,1])([5,6,7)", L"([0,1,1)]"}) {
        EXPECT_EQ(readInto(text), L"([7,8,9])") << Base::String(text).getString(false);
    }
}

TEST(TablesetTest, ElementReaderReportsErrorsAndKeepsWhatItRead)
{
    TablesetElement element;
    EXPECT_FALSE(element.setByString(L" [1,2,3][4,5,6] "));
    EXPECT_EQ(element.getTripletCount(), 2);
    // True means an error. The reader appends as it goes, so [7,8,9] is already stored when the
    // comma behind it is refused.
    EXPECT_TRUE(element.setByString(L"[7,8,9],[1,1,1]"));
    EXPECT_EQ(element.toString(), L"([1,2,3][4,5,6][7,8,9])");
    EXPECT_TRUE(element.setByString(L""));
    EXPECT_TRUE(element.setByString(L"7,8,9"));
    EXPECT_EQ(element.getTripletCount(), 3);
}

TEST(TablesetTest, IndexChecks)
{
    Tableset tableset(0, 10, 1);
    const auto expectOutOfRange = [](auto call, const wchar_t* message) {
        EXPECT_EQ(thrownMessage<Base::TablesetException>([&] { call(); }), message);
    };
    expectOutOfRange([&] { tableset.getElement(-1); }, L"Index -1 out of range in tableset");
    expectOutOfRange([&] { tableset.getElement(1); }, L"Index 1 out of range in tableset");
    expectOutOfRange([&] { tableset.getElementTripletCount(2); }, L"Index 2 out of range in tableset");
    expectOutOfRange([&] { tableset.getElementTriplet(0, 1); }, L"Index 1 out of range in tableset");
    expectOutOfRange([&] { tableset.addTriplet(3, TablesetTriplet(1, 2, 3)); }, L"Index 3 out of range in tableset");
    EXPECT_EQ(tableset.getElementTriplet(0, 0).getEnd(), 10);
    EXPECT_EQ(tableset.getElementTripletCount(0), 1);

    std::wostringstream printed;
    Base::TablesetException(L"m").printToStream(printed);
    EXPECT_EQ(printed.str(), L"Exception:TablesetException\tMessage:m\n");
}

TEST(TablesetTest, FlatFormOfTheFirstElement)
{
    EXPECT_EQ(Tableset().getContentForDataObjects(), nullptr);

    Tableset tableset;
    tableset.setByString(L"([0,10,1][20,30,2])([5,6,1])");
    const auto content = tableset.getContentForDataObjects();
    // Stops the test on null, because the lines below dereference content.
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->getArrayLength(), 2);
    EXPECT_EQ(content->getStartValues()[0], 0);
    EXPECT_EQ(content->getStartValues()[1], 20);
    EXPECT_EQ(content->getStopValues()[1], 30);
    EXPECT_EQ(content->getStepValues()[0], 1);
    EXPECT_EQ(content->getStepValues()[1], 2);

    // A full content array refuses more triplets instead of writing past its end.
    EXPECT_THROW(content->addTriplet(TablesetTriplet(1, 2, 3)), Base::TablesetException);
    Tableset::ContentAsArray copy(*content);
    EXPECT_EQ(copy.getStopValues()[0], 10);
    // Different addresses show that the copy has arrays of its own.
    EXPECT_NE(copy.getStopValues(), content->getStopValues());
    Tableset::ContentAsArray none(0);
    EXPECT_THROW(none.addElement(TablesetElement(1, 2, 3)), Base::TablesetException);
}

}  // namespace
