/*
 * Checks the plain records RawValue, Window, MoveVector, MoveVectorPair and XYPair directly,
 * without the value classes around them. Each is read from text, written back and then given
 * malformed input to see which error appears and what remains stored. RawValue is the base of the
 * others apart from XYPair: window bounds and move increments follow its strict integer reading.
 * Time bases and point coordinates are read leniently instead, taking the leading number or zero.
 */
#include "Base/Values/MoveVector.h"
#include "Base/Values/RawValue.h"
#include "Base/Values/Value.h"
#include "Base/Values/Window.h"
#include "Base/Values/XYPair.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>

namespace {

using Base::RawValue;
using Base::String;

TEST(RawValueTest, ReadsSignedDecimalTextOnly)
{
    const struct {
        const wchar_t* text;
        int64_t expected;
    } accepted[] = {{L"  -17 ", -17},
                    {L"+", 0},
                    {L"-", 0},
                    {L"0", 0},
                    {L"\t42\r\n", 42},
                    {L"9223372036854775807", std::numeric_limits<int64_t>::max()},
                    {L"-9223372036854775808", std::numeric_limits<int64_t>::min()}};
    for (const auto& row : accepted) {
        EXPECT_EQ(RawValue(String(row.text)).toInt64(), row.expected) << row.text;
    }
    // Blanks alone, a second sign, a gap after the sign and trailing characters are refused, as
    // are numbers one beyond either 64-bit limit.
    for (const wchar_t* text : {L"", L"   ", L"1.5", L"0x10", L"12a", L"+-5", L"- 5", L"9223372036854775808",
                                L"-9223372036854775809", L"99999999999999999999999"}) {
        // The message quotes the text as given, including blanks that reading would have skipped.
        EXPECT_EQ(thrownMessage<Base::ValueException>([&] { RawValue value{String(text)}; }),
                  L"Failed to initialise RawValue object: >" + String(text) +
                      L"< is not an integer value representation");
    }
}

TEST(RawValueTest, TextArithmeticAndConversions)
{
    EXPECT_EQ(RawValue(std::numeric_limits<int64_t>::min()).toString(), L"-9223372036854775808");
    EXPECT_EQ(RawValue(0).toString(), L"0");
    EXPECT_EQ(RawValue(-42).toString(), L"-42");
    // Conversion to int keeps the low 32 bits: 4294967301 is 2^32 + 5 and gives 5, while
    // 4294967295 has all 32 bits set and gives -1.
    EXPECT_EQ(RawValue(4294967301LL).toInt(), 5);
    EXPECT_EQ(RawValue(4294967295LL).toInt(), -1);

    RawValue fromDouble;
    // The fraction is cut off toward zero, so -2.7 gives -2 and not -3.
    fromDouble.fromDouble(-2.7);
    EXPECT_EQ(fromDouble.toInt64(), -2);
    fromDouble.fromDouble(2.9);
    EXPECT_EQ(fromDouble.toInt64(), 2);

    const RawValue max(std::numeric_limits<int64_t>::max());
    EXPECT_EQ((max + RawValue(1)).toInt64(), std::numeric_limits<int64_t>::min()) << "sums wrap";
    EXPECT_EQ((RawValue(7) - RawValue(10)).toInt64(), -3);
    EXPECT_EQ((RawValue(-7) / RawValue(2)).toInt64(), -3) << "quotient truncates toward zero";
    // The true quotient, 2^63, does not fit into 64 bits. Plain signed division would be undefined
    // here, so this case must be handled to yield the minimum again.
    EXPECT_EQ((RawValue(std::numeric_limits<int64_t>::min()) / RawValue(-1)).toInt64(),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ((RawValue(3) * RawValue(-4)).toInt64(), -12);
    EXPECT_TRUE(RawValue(3) == RawValue(3));
    EXPECT_TRUE(RawValue(3) != RawValue(4));

    std::wostringstream stream;
    RawValue(-5).printToStream(stream);
    EXPECT_EQ(stream.str(), L"-5");
}

TEST(RawValueTest, RefusesDivisionByZeroAndUnrepresentableDoubles)
{
    EXPECT_THROW(RawValue(5) / RawValue(0), Base::MathException);
    RawValue value(11);
    EXPECT_THROW(value.fromDouble(std::numeric_limits<double>::quiet_NaN()), Base::MathException);
    // The largest 64-bit value is about 9.22e18, so this double lies just outside the range.
    EXPECT_THROW(value.fromDouble(9.3e18), Base::MathException);
    EXPECT_THROW(value.fromDouble(-std::numeric_limits<double>::infinity()), Base::MathException);
    // None of the refused doubles may replace the 11 stored before.
    EXPECT_EQ(value.toInt64(), 11);
    // This is exactly -2^63, which a double represents without rounding, so the lower limit itself
    // is accepted.
    value.fromDouble(-9223372036854775808.0);
    EXPECT_EQ(value.toInt64(), std::numeric_limits<int64_t>::min());
}

TEST(WindowTest, ReadsAndWritesTwoBounds)
{
    Base::Window window;
    window.setWindow(String(L"10;20"));
    EXPECT_EQ(window.getLower().toInt64(), 10);
    EXPECT_EQ(window.getUpper().toInt64(), 20);
    EXPECT_EQ(window.toString(), L"10;20");
    window.setWindow(String(L" 10 ; 20 "));
    EXPECT_EQ(window.toString(), L"10;20");
    EXPECT_EQ(Base::Window(RawValue(-5), RawValue(100)).toString(), L"-5;100");
    // The bounds are not put in order or checked against each other: 9;1 stays as given.
    EXPECT_EQ(Base::Window(RawValue(9), RawValue(1)).clone()->toString(), L"9;1");
}

TEST(WindowTest, RefusalsKeepWhatWasReadBefore)
{
    Base::Window window(RawValue(1), RawValue(2));
    // The check runs on the caught exception itself, so both the message and its printed form are
    // covered. The blanks around 1020 are trimmed before the message is built.
    EXPECT_TRUE(throwsWith<Base::WindowException>([&] { window.setWindow(String(L" 1020 ")); },
                                                  [](const Base::WindowException& e) {
                                                      EXPECT_EQ(e.getMessage(), L"malformed window string 1020");
                                                      std::wostringstream printed;
                                                      e.printToStream(printed);
                                                      EXPECT_EQ(printed.str(),
                                                                L"Exception:WindowException\tMessage:"
                                                                L"malformed window string 1020\n");
                                                  }));
    // An empty lower bound is refused before anything is stored, so both old bounds remain.
    EXPECT_THROW(window.setWindow(String(L";20")), Base::ValueException);
    EXPECT_EQ(window.toString(), L"1;2");
    // The text is split at the first separator: 10 is stored as the lower bound, then 20;30 is
    // refused as the upper one.
    EXPECT_THROW(window.setWindow(String(L"10;20;30")), Base::ValueException);
    EXPECT_EQ(window.toString(), L"10;2") << "the lower bound is stored before the upper one is refused";
}

TEST(MoveVectorTest, TimeBaseFallsBackToZero)
{
    Base::MoveVector vector(RawValue(1), 1);
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } rows[] = {{L"250;10", L"250;10"},
                {L"100;abc", L"100;0"},
                {L"100;", L"100;0"},
                {L" -3 ; 7x ", L"-3;7"},
                {L"5;99999999999", L"5;0"}};
    // The same vector serves all rows, so 100;abc shows that the time base is reset to 0 and does
    // not keep the 10 from the row before. A time base too large for int also becomes 0.
    for (const auto& row : rows) {
        vector.setByString(row.text);
        EXPECT_EQ(vector.toString(), row.expected) << row.text;
    }
    // A bad increment is refused, leaving the result of the last row in place.
    EXPECT_THROW(vector.setByString(L"abc;5"), Base::ValueException);
    EXPECT_EQ(vector.toString(), L"5;0");
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { vector.setByString(L" 12 "); }),
              L"malformed movevector string representation 12");
}

TEST(MoveVectorTest, PairWritesAndReadsFourFields)
{
    Base::MoveVectorPair pair(Base::MoveVector(RawValue(250), 10), Base::MoveVector(RawValue(-250), 10));
    EXPECT_EQ(pair.toString(), L"250;10;-250;10");
    EXPECT_EQ(pair.clone()->toString(), L"250;10;-250;10");

    pair.setByString(L" 1;2;3;x ");
    EXPECT_EQ(pair.toString(), L"1;2;3;0");
    EXPECT_EQ(pair.getSecondMoveVector().getIncrement().toInt64(), 3);
    // The last text fails at its third field, after a valid first vector. A pair must therefore
    // read both vectors before it stores either, unlike a window.
    for (const wchar_t* bad : {L"1;2;3", L"1;2;3;4;5", L"", L"1;2;x;4"}) {
        EXPECT_ANY_THROW(pair.setByString(bad)) << bad;
        EXPECT_EQ(pair.toString(), L"1;2;3;0") << "a refused text changes nothing";
    }
}

TEST(XYPairTest, ReadsLeadingNumbersAndWritesSixDigits)
{
    const struct {
        const wchar_t* text;
        double x;
        double y;
    } rows[] = {{L"1.5;2.5", 1.5, 2.5},
                {L"1.5e3;-2", 1500.0, -2.0},
                {L"abc;2", 0.0, 2.0},
                {L"3;junk", 3.0, 0.0},
                {L" 1,5 ; .25x ", 1.0, 0.25}};
    for (const auto& row : rows) {
        // Starting from 9 shows that an unreadable coordinate is really set to 0 and not left
        // alone.
        Base::XYPair point(9.0, 9.0);
        point.setByString(row.text);
        EXPECT_EQ(point.getX(), row.x) << row.text;
        EXPECT_EQ(point.getY(), row.y) << row.text;
    }
    // Six significant digits are written, so 1234567 is rounded and cannot be recovered from its
    // text.
    EXPECT_EQ(Base::XYPair(1234567.0, 0.1).toString(), L"1.23457e+06;0.1");
    EXPECT_EQ(Base::XYPair(1.5, -0.25).toString(), L"1.5;-0.25");
    // These two values are the last ones in plain notation; the next line goes one decimal step
    // further on both sides and switches to an exponent.
    EXPECT_EQ(Base::XYPair(0.0001, 100000.0).toString(), L"0.0001;100000");
    EXPECT_EQ(Base::XYPair(0.00001, 1000000.0).toString(), L"1e-05;1e+06");

    Base::XYPair point(1.0, 2.0);
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { point.setByString(L" 7 "); }),
              L"malformed xypair string representation 7");
    EXPECT_EQ(point.toString(), L"1;2");
}

}  // namespace
