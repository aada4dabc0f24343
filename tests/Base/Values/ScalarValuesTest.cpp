/*
 * Checks the Integer, Double, Boolean and Enum values: reading from text, writing, converting,
 * comparing and assigning. Integer and Double take the leading number of a text and ignore what
 * follows, whereas Boolean and Enum need a complete match. In comparisons and assignments the
 * value on the left decides which conversion is requested from the one on the right. A refused
 * text or assignment must leave the old value standing, and several tests read the value again
 * after the exception. One test changes the process-wide locale and restores it at the end.
 */
#include "Base/Values/ValueKinds.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>

namespace {

using Base::String;

TEST(ScalarValuesTest, IntegerText)
{
    const struct {
        const wchar_t* text;
        int expected;
    } accepted[] = {{L"", 0},
                    {L"  42abc", 42},
                    {L"+7", 7},
                    {L"0x1A", 0},
                    {L"-2147483648", INT32_MIN},
                    {L"2147483647", INT32_MAX},
                    {L"\n-12 ", -12}};
    for (const auto& row : accepted) {
        EXPECT_EQ(Base::Integer(String(row.text)).toInt(), row.expected) << String(row.text).getString(false);
    }
    Base::Integer value(5);
    // A blank alone is refused although the empty text is accepted. Numbers one beyond the int
    // limits are refused and not clamped.
    for (const wchar_t* text : {L" ", L"abc", L"2147483648", L"-2147483649", L"+-1", L"- 1"}) {
        EXPECT_THROW(value.setValue(text), Base::ValueException) << String(text).getString(false);
        EXPECT_EQ(value.toInt(), 5) << "a refused text keeps the value";
    }
    EXPECT_EQ(Base::Integer(-12).toString(), L"-12");
    EXPECT_TRUE(Base::Integer(-1).toBoolean());
    EXPECT_FALSE(Base::Integer(0).toBoolean());
    EXPECT_EQ(Base::Integer(3).toDouble(), 3.0);
}

TEST(ScalarValuesTest, DoubleText)
{
    const struct {
        const wchar_t* text;
        double expected;
    } accepted[] = {{L"", 0.0},       {L"1e3", 1000.0}, {L"1,5", 1.0},    {L"  -.5x", -0.5},
                    {L"+2.", 2.0},    {L"1e", 1.0},     {L"1e+", 1.0},    {L"7E-1", 0.7},
                    {L"1e-400", 0.0}, {L"0x10", 0.0},   {L"12.5.3", 12.5}};
    for (const auto& row : accepted) {
        EXPECT_EQ(Base::Double(String(row.text)).toDouble(), row.expected) << String(row.text).getString(false);
    }
    Base::Double value(1.25);
    // Overflow is refused where underflow was accepted, and the words inf and nan do not count as
    // numbers.
    for (const wchar_t* text : {L".", L"abc", L"1e400", L"-1e999", L"inf", L"nan", L"-", L" ", L"+-1", L"e5"}) {
        EXPECT_THROW(value.setValue(text), Base::ValueException) << String(text).getString(false);
        EXPECT_EQ(value.toDouble(), 1.25);
    }
}

TEST(ScalarValuesTest, DoubleConversionsAndComparisons)
{
    EXPECT_EQ(Base::Double(-2.9).toInt(), -2);
    // The range applies after the fraction is cut off: 2147483647.9 exceeds INT32_MAX as a double
    // but truncates to it.
    EXPECT_EQ(Base::Double(2147483647.9).toInt(), INT32_MAX);
    EXPECT_THROW(Base::Double(3e9).toInt(), Base::ValueException);
    EXPECT_THROW(Base::Double(std::nan("")).toInt(), Base::ValueException);
    EXPECT_TRUE(Base::Double(0.1).toBoolean());
    EXPECT_FALSE(Base::Double(0.0).toBoolean());

    const Base::Double nan(std::numeric_limits<double>::quiet_NaN());
    // Going through a Value pointer compares the NaN with itself, which must be neither equal,
    // less nor greater.
    for (const Base::Value* other : std::initializer_list<const Base::Value*>{&nan}) {
        EXPECT_FALSE(nan.isEqual(*other));
        EXPECT_FALSE(nan.isLess(*other));
        EXPECT_FALSE(nan.isGreater(*other));
    }
    EXPECT_FALSE(nan.isEqual(Base::Integer(0)));
    // The right side is converted to the kind on the left. Here 1.7 becomes 1 and matches; with
    // the sides swapped below, 1 becomes 1.0 and differs from 1.7. Equality is therefore not
    // symmetric.
    EXPECT_TRUE(Base::Integer(1) == Base::Double(1.7));
    EXPECT_FALSE(Base::Double(1.7) == Base::Integer(1));
    EXPECT_TRUE(Base::Double(2.0) == Base::Integer(2));
    EXPECT_TRUE(Base::Double(1.5) < Base::VString(L"1.75"));
}

// A desktop locale that writes "1.234.567,5".
class CommaDecimals : public std::numpunct<wchar_t> {
protected:
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // The character with code 3 asks for groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ScalarValuesTest, NumberTextIgnoresTheProcessLocale)
{
    // The new locale takes ownership of the facet, so nothing deletes it here. The former global
    // locale is kept to be restored below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // The combined locale has no name, so setting it as the C++ global does not define the C
    // library's locale, which is set on its own.
    std::setlocale(LC_ALL, "C.UTF-8");
    // If the global locale leaked into the conversion, this would read 1.234.567,5.
    EXPECT_EQ(Base::Double(1234567.5).toString(), L"1234567.5");
    EXPECT_EQ(Base::Double(String(L"2.25")).toDouble(), 2.25);
    EXPECT_EQ(Base::Double(String(L"2,25")).toDouble(), 2.0);
    EXPECT_EQ(Base::Integer(1234567).toString(), L"1234567");
    EXPECT_EQ(Base::Integer(String(L"1.234")).toInt(), 1);
    EXPECT_EQ(Base::VXYPair(Base::XYPair(1234567.0, 0.5)).toString(), L"1.23457e+06;0.5");
    // The locale belongs to the whole process, so leaving it changed would affect tests that run
    // later.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
}

TEST(ScalarValuesTest, BooleanText)
{
    for (const wchar_t* text : {L"TRUE", L"true", L"True", L"1"}) {
        EXPECT_TRUE(Base::Boolean(String(text)).toBoolean()) << String(text).getString(false);
    }
    for (const wchar_t* text : {L"False", L"false", L"0"}) {
        EXPECT_FALSE(Base::Boolean(String(text)).toBoolean());
    }
    Base::Boolean value(true);
    // Boolean texts are not trimmed, and 01 is not taken for 1; the empty text is refused too,
    // unlike for numbers.
    for (const wchar_t* text : {L"yes", L" true", L"", L"01", L"true "}) {
        EXPECT_EQ(thrownMessage<Base::ValueException>([&] { value.setValue(text); }),
                  L"Failed to initialise Boolean value object: >" + String(text) +
                      L"< is not a boolean value representation");
    }
    EXPECT_TRUE(value.toBoolean());
    EXPECT_FALSE(Base::Boolean(L"false").toBoolean()) << "a literal text is read, not taken as a pointer";
    EXPECT_EQ(Base::Boolean(false).toString(), L"false");
    EXPECT_EQ(Base::Boolean(true).toDouble(), 1.0);
    EXPECT_EQ(Base::Boolean(true).toInt(), 1);
    // The Integer is converted to a boolean first, so any nonzero number such as 5 equals true.
    EXPECT_TRUE(Base::Boolean(true) == Base::Integer(5));
}

TEST(ScalarValuesTest, AssignmentConvertsTheSource)
{
    Base::Integer integer(0);
    integer = Base::Double(2.9);
    EXPECT_EQ(integer.toInt(), 2);
    Base::Boolean boolean(false);
    boolean = Base::Integer(5);
    EXPECT_TRUE(boolean.toBoolean());
    Base::Double dbl(0.0);
    dbl = Base::Boolean(true);
    EXPECT_EQ(dbl.toDouble(), 1.0);
    // Void offers no double, so the conversion throws before the target is changed.
    EXPECT_THROW(dbl = Base::Void(), Base::NotImplementedException);
    EXPECT_EQ(dbl.toDouble(), 1.0);
    Base::Integer copy(integer);
    EXPECT_EQ(copy.toInt(), 2);
}

TEST(ScalarValuesTest, EnumerationSelection)
{
    Base::Enum letters(std::vector<String>{L"A", L"B", L"C"});
    EXPECT_EQ(letters.toString(), L"A");
    EXPECT_EQ(letters.toInt(), 0);
    // Names are matched with regard to case, so b does not select B.
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { letters.setValue(L"b"); }), L"Invalid enumeration value: b");
    letters.setValue(L"B");
    EXPECT_EQ(letters.toInt(), 1);
    // An Integer selects by zero-based position, so 2 picks C; a text selects by name.
    letters = Base::Integer(2);
    EXPECT_EQ(letters.toString(), L"C");
    // Each refusal is stored as a function and run later, within the exception check. The
    // functions capture letters by reference, so they act on the same object whose selection is
    // checked afterwards.
    const struct {
        std::function<void()> call;
        const wchar_t* message;
    } refusals[] = {
        {[&] { letters = Base::Integer(3); }, L"New enumeration value is out of range"},
        {[&] { letters = Base::Integer(-1); }, L"New enumeration value is out of range"},
        {[&] { letters = Base::Double(1.0); }, L"Invalid assignment of unknown value to enumeration"},
        {[&] { letters = Base::VString(L"D"); }, L"Invalid enumeration value: D"},
        {[&] { (void)letters.isEqual(Base::Integer(3)); }, L"Enumeration value to compare is out of range"},
        {[&] { (void)letters.isEqual(Base::Double(0)); }, L"Trying to compare invalid value type to enumeration"},
        {[&] { Base::Enum(std::vector<String>{}).toInt(); }, L"Inconsistent enumeration. Unsupported value "},
    };
    for (const auto& row : refusals) {
        EXPECT_EQ(thrownMessage<Base::ValueException>([&] { row.call(); }), row.message);
        EXPECT_EQ(letters.toString(), L"C") << "a refusal keeps the selection";
    }
    letters = Base::VString(L"A");
    EXPECT_EQ(letters.toString(), L"A");
    EXPECT_TRUE(letters == Base::VString(L"A"));
    EXPECT_TRUE(letters == Base::Integer(0));
    EXPECT_FALSE(letters == Base::Integer(1));
    // With the Double on the left, the enumeration is asked for a double, which it does not offer.
    EXPECT_THROW((void)(Base::Double(0) == letters), Base::NotImplementedException);
    // Without names there is still a text, the empty one, while toInt on such an enumeration
    // throws as listed above.
    EXPECT_EQ(Base::Enum(std::vector<String>{}).toString(), L"");
}

TEST(ScalarValuesTest, EnumerationEqualityAndCopies)
{
    Base::Enum first(std::vector<String>{L"A", L"B"});
    Base::Enum reordered(std::vector<String>{L"B", L"A"});
    reordered.setValue(L"A");
    EXPECT_FALSE(first == reordered) << "same current name, names in another order";
    Base::Enum copy(first);
    EXPECT_TRUE(copy == first);
    copy.setValue(L"B");
    EXPECT_FALSE(copy == first);
    first = copy;
    EXPECT_EQ(first.toString(), L"B");
    // The cast selects the constructor that takes any Value instead of the copy constructor. It
    // takes over the names but not the selection: copy stands on B, the new object on A.
    const Base::Enum fromValue(static_cast<const Base::Value&>(copy));
    EXPECT_EQ(fromValue.toString(), L"A") << "built from another enumeration, the first name is selected";
    EXPECT_EQ(fromValue.getStringList(), copy.getStringList());
    // An Integer has no list of names to build an enumeration from.
    EXPECT_THROW(Base::Enum(static_cast<const Base::Value&>(Base::Integer(1))), Base::ValueException);
    EXPECT_EQ(first.clone()->toString(), L"B");
}

}  // namespace
