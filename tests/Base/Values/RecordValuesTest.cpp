/*
 * Checks the value classes that wrap texts, raw values, windows, tablesets, points and move
 * vectors behind the common Value interface. Each test builds a value, changes it through
 * setValue, assignment or the wrapped record, and reads the result back as text or number. Much of
 * the attention goes to what a value holds after a refused text, which differs between kinds.
 * Comparisons and assignments between kinds depend on whether the other value can be converted,
 * and an unsupported conversion throws.
 */
#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/ValueKinds.h"
#include "Base/Values/Window.h"
#include "Base/Values/XYPair.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Base::RawValue;
using Base::String;

TEST(RecordValuesTest, VoidHoldsNothingAndEqualsNothing)
{
    Base::Void nothing(String(L"ignored"));
    EXPECT_EQ(nothing.toString(), L"void");
    nothing = Base::Integer(4);
    nothing.setValue(L"x");
    EXPECT_EQ(nothing.toString(), L"void");
    EXPECT_FALSE(nothing.isEqual(Base::Void()));
    // Equality is false even for the same object, so Void values cannot be found or matched by
    // comparing them.
    EXPECT_FALSE(nothing.isEqual(nothing));
}

TEST(RecordValuesTest, StringComparesAsTextAndReadsNumbersOnRequest)
{
    const Base::VString ten(L"10");
    const Base::VString nine(L"9");
    // The character 1 sorts before 9, so 10 is less than 9 as text; the next line converts to
    // numbers to get the numeric order.
    EXPECT_TRUE(ten < nine) << "text order";
    EXPECT_TRUE(Base::Integer(10) > Base::Integer(nine.toInt()));
    EXPECT_TRUE(Base::VString(L"ab") < Base::VString(L"abc"));
    // Character codes decide the order: B is 66 and a is 97, so capitals come before small
    // letters.
    EXPECT_TRUE(Base::VString(L"B") < Base::VString(L"a"));
    EXPECT_TRUE(Base::VString(L"2.5") == Base::Double(2.5));
    EXPECT_TRUE(Base::VString(L"true") == Base::Boolean(true));

    const Base::VString empty(L"");
    // An empty text counts as zero for int and double, but the boolean and raw value conversions
    // refuse it.
    EXPECT_EQ(empty.toInt(), 0);
    EXPECT_EQ(empty.toDouble(), 0.0);
    EXPECT_THROW(empty.toBoolean(), Base::ValueException);
    EXPECT_THROW(empty.toRawValue(), Base::ValueException);
    EXPECT_THROW(Base::VString(L"x").toInt(), Base::ValueException);
    EXPECT_EQ(Base::VString(L" 12 ").toRawValue().toInt64(), 12);

    Base::VString text(L"a");
    text = Base::Integer(-3);
    EXPECT_EQ(text.toString(), L"-3");
    text.setValue(L"b");
    EXPECT_EQ(text.getTypeCode(), Base::ValueString);
    EXPECT_EQ(text.toString(), L"b");
}

TEST(RecordValuesTest, RawValueKind)
{
    Base::VRawValue raw(String(L"  -42 "));
    EXPECT_EQ(raw.toString(), L"-42");
    // A lone sign is accepted and reads as zero, whereas the empty text below is refused.
    EXPECT_EQ(Base::VRawValue(String(L"+")).toRawValue().toInt64(), 0);
    EXPECT_THROW(raw.setValue(L"1.5"), Base::ValueException);
    EXPECT_THROW(raw.setValue(L""), Base::ValueException);
    EXPECT_EQ(raw.toString(), L"-42");
    // 4294967297 is 2^32 + 1, and the conversion to int keeps the low 32 bits, which leaves 1.
    EXPECT_EQ(Base::VRawValue(RawValue(4294967297LL)).toInt(), 1);
    // Both numbers exceed 32 bits, so the comparison must not pass through int.
    EXPECT_TRUE(Base::VRawValue(RawValue(5000000000LL)) > Base::VString(L"4999999999"));
    EXPECT_TRUE(Base::VRawValue(RawValue(-1)) < Base::VRawValue(RawValue(0)));
    EXPECT_TRUE(Base::VRawValue(RawValue(7)) == Base::VString(L"7"));
    // A text can be converted to a raw value for comparison, but an Integer does not offer that
    // conversion and throws, even for equal numbers.
    EXPECT_THROW((void)(Base::VRawValue(RawValue(7)) == Base::Integer(7)), Base::NotImplementedException);
    raw = Base::VString(L"99");
    EXPECT_EQ(raw.toRawValue().toInt64(), 99);
}

TEST(RecordValuesTest, WindowKind)
{
    Base::VWindow window(RawValue(0), RawValue(0));
    window.setValue(L"3;7");
    EXPECT_EQ(window.toWindow().getLower().toInt64(), 3);
    EXPECT_EQ(window.toString(), L"3;7");
    // A missing separator is the record's own error, not a ValueException.
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { window.setValue(L"37"); }),
              L"<other exception> malformed window string 37");
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { window.setValue(L"37"); }), L"malformed window string 37");
    EXPECT_THROW(window.setValue(L"x;7"), Base::ValueException);
    EXPECT_EQ(window.toString(), L"3;7");
    EXPECT_THROW(window.setValue(L"4;x"), Base::ValueException);
    // The lower bound 4 was stored before the upper one was refused, so the window now mixes the
    // new and the old text.
    EXPECT_EQ(window.toString(), L"4;7");
    // The window asks the right-hand value for a window, and so the error comes from the String
    // kind.
    EXPECT_EQ(thrownMessage<Base::NotImplementedException>([&] { (void)(window == Base::VString(L"4;7")); }),
              L"String: Conversion to Window type unsupported");
    EXPECT_TRUE(window == Base::VWindow(Base::Window(RawValue(4), RawValue(7))));
    EXPECT_FALSE(window == Base::VWindow(Base::Window(RawValue(4), RawValue(8))));
}

TEST(RecordValuesTest, RecordsAreOwnedAndNeverShared)
{
    Base::VWindow source(RawValue(1), RawValue(2));
    Base::VWindow copy(source);
    // toWindow gives access to the held record itself, so this changes source; the copy must not
    // follow.
    source.toWindow().setWindow(RawValue(5), RawValue(6));
    EXPECT_EQ(copy.toString(), L"1;2");
    copy = source;
    source.toWindow().setWindow(RawValue(8), RawValue(9));
    EXPECT_EQ(copy.toString(), L"5;6");
    // Self-assignment must not release the held record before copying from it.
    copy = std::as_const(copy);  // assignment to itself
    EXPECT_EQ(copy.toString(), L"5;6");
    // An Integer has no window to give, and the refusal comes before the held record changes.
    EXPECT_THROW(copy = Base::Integer(1), Base::NotImplementedException);
    EXPECT_EQ(copy.toString(), L"5;6");
    auto clone = copy.clone();
    copy.toWindow().setWindow(RawValue(0), RawValue(0));
    EXPECT_EQ(clone->toString(), L"5;6");

    Base::Window record(RawValue(1), RawValue(1));
    Base::VWindow holder(record);
    record.setWindow(RawValue(2), RawValue(2));
    EXPECT_EQ(holder.toString(), L"1;1");
}

TEST(RecordValuesTest, TablesetKind)
{
    Base::VTableset tableset(Base::Tableset(0, 10, 1));
    EXPECT_EQ(tableset.toString(), L"([0,10,1])");
    tableset.setValue(L"([1,2,3])([4,5,6])");
    EXPECT_EQ(tableset.toString(), L"([1,2,3])([4,5,6])");
    // Two numbers instead of three do not form an entry. No exception reports this; the previous
    // tableset simply stays.
    tableset.setValue(L"([1,2])");
    EXPECT_EQ(tableset.toString(), L"([1,2,3])([4,5,6])") << "an unreadable text keeps the tableset";
    const Base::VTableset same(tableset);
    EXPECT_FALSE(tableset == same);
    EXPECT_FALSE(tableset.isEqual(tableset));
    // Braces are needed here: with Tableset() in parentheses the line would declare a function.
    Base::VTableset other(Base::Tableset{});
    other = tableset;
    EXPECT_EQ(other.toString(), tableset.toString());
    tableset.setValue(L"empty");
    EXPECT_EQ(tableset.toString(), L"empty");
}

TEST(RecordValuesTest, PointKindComparesBothCoordinates)
{
    Base::VXYPair point(Base::XYPair(1, 5));
    const Base::VXYPair other(Base::XYPair(2, 3));
    // 1 is less than 2 but 5 is greater than 3, so the points are neither less, greater nor equal.
    // The order is partial, and sorting must not rely on it.
    EXPECT_FALSE(point < other);
    EXPECT_FALSE(point > other);
    EXPECT_FALSE(point == other);
    EXPECT_TRUE(point < Base::VXYPair(Base::XYPair(2, 6)));
    EXPECT_TRUE(point > Base::VXYPair(Base::XYPair(0, 4)));
    EXPECT_FALSE(point > Base::VXYPair(Base::XYPair(1, 4))) << "both strictly";

    point.setValue(L"1.5;word");
    EXPECT_EQ(point.toXYPair().getX(), 1.5);
    EXPECT_EQ(point.toXYPair().getY(), 0.0);
    // Unlike a window, a point reports a missing separator as a ValueException.
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { point.setValue(L"7"); }),
              L"malformed xypair string representation 7");
    EXPECT_EQ(point.toString(), L"1.5;0");
}

TEST(RecordValuesTest, MoveVectorKinds)
{
    Base::VMoveVector vector(Base::MoveVector(RawValue(1), 1));
    // An unreadable time base becomes 0, while an unreadable increment is refused as shown below.
    vector.setValue(L"100;word");
    EXPECT_EQ(vector.toMoveVector().getIncrement().toInt64(), 100);
    EXPECT_EQ(vector.toMoveVector().getTimeBase(), 0);
    // One text lacks the separator and the other has a bad increment; neither may disturb the
    // stored 100;0.
    for (const wchar_t* bad : {L"100", L"x;1"}) {
        EXPECT_THROW(vector.setValue(bad), Base::ValueException);
        EXPECT_EQ(vector.toString(), L"100;0");
    }
    EXPECT_TRUE(vector == Base::VMoveVector(Base::MoveVector(RawValue(100), 0)));
    EXPECT_FALSE(vector == Base::VMoveVector(Base::MoveVector(RawValue(100), 1)));

    Base::VMoveVectorPair pair(
        Base::MoveVectorPair(Base::MoveVector(RawValue(250), 10), Base::MoveVector(RawValue(-250), 10)));
    EXPECT_EQ(pair.toString(), L"250;10;-250;10");
    pair.setValue(L"1;2;3;4");
    EXPECT_EQ(pair.toString(), L"1;2;3;4");
    // Two fields describe a single move vector; a pair needs four and otherwise keeps its old
    // content.
    EXPECT_THROW(pair.setValue(L"1;2"), Base::ValueException);
    EXPECT_EQ(pair.toString(), L"1;2;3;4");
    Base::VMoveVectorPair copy(pair);
    EXPECT_TRUE(copy == pair);
    copy.setValue(L"1;2;3;5");
    EXPECT_FALSE(copy == pair);
}

}  // namespace
