/*
 * Checks the two ways of making value objects by name. Value::factory takes a type name and a text
 * to parse, and has three outcomes: a value, null for a name it doesn't know, and an exception for
 * a kind without a text form or for a text that can't be read. ValueFactory is a shared instance
 * that takes a keyword and makes a default value. The two use different name lists, so "Integer"
 * works in the first and "integer" in the second. Double values are also written and read back to
 * show that the text loses no precision.
 */
#include "Base/Values/ValueFactory.h"
#include "Base/Values/ValueKinds.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace {

using Base::String;
using Base::Value;

TEST(FactoryTest, BuildsTheKindsThatHaveATextForm)
{
    // An empty text gives the kind's default, except that Void ignores its text altogether.
    // Integer and Double skip leading blanks and stop at the first character that doesn't fit, so
    // " 2.5e1xyz" is read as 25. String keeps its blanks. The RawValue number lies outside the
    // 32-bit range, so it needs a wider integer.
    const struct {
        const wchar_t* type;
        const wchar_t* text;
        Base::ValueType code;
        const wchar_t* written;
    } rows[] = {
        {L"Boolean", L"", Base::ValueBoolean, L"false"},
        {L"Boolean", L"TRUE", Base::ValueBoolean, L"true"},
        {L"Boolean", L"0", Base::ValueBoolean, L"false"},
        {L"Double", L"", Base::ValueDouble, L"0"},
        {L"Double", L" 2.5e1xyz", Base::ValueDouble, L"25"},
        {L"Integer", L"", Base::ValueInteger, L"0"},
        {L"Integer", L"  42abc", Base::ValueInteger, L"42"},
        {L"Void", L"anything", Base::ValueVoid, L"void"},
        {L"RawValue", L"", Base::ValueRawValue, L"0"},
        {L"RawValue", L" -9000000000 ", Base::ValueRawValue, L"-9000000000"},
        {L"String", L"", Base::ValueString, L""},
        {L"String", L" keep  blanks ", Base::ValueString, L" keep  blanks "},
        {L"Enumeration", L"Mode A", Base::ValueEnumeration, L"Mode A"},
        {L"Enumeration", L"", Base::ValueEnumeration, L""},
    };
    for (const auto& row : rows) {
        const std::unique_ptr<Value> value = Value::factory(row.type, row.text);
        ASSERT_NE(value, nullptr) << String(row.type).getString(false);
        EXPECT_EQ(value->getTypeCode(), row.code);
        EXPECT_EQ(value->toString(), row.written) << String(row.type).getString(false);
    }
    // An enumeration made from text has that text as its single choice, selected at index 0.
    const auto enumeration = Value::factory(L"Enumeration", L"x");
    EXPECT_EQ(enumeration->toInt(), 0);
    EXPECT_EQ(static_cast<const Base::Enum&>(*enumeration).getStringList(), std::vector<String>{L"x"});
}

// Distinguishes a known kind that can't be built from text, which throws, from an unknown name,
// which gives null and leaves the reaction to the caller.
TEST(FactoryTest, RefusesKindsWithoutATextFormAndIgnoresUnknownNames)
{
    for (const wchar_t* type : {L"Tableset", L"Window", L"X/Y Pair", L"DoubleArray", L"DoubleVector", L"RangeSelector",
                                L"StringArray", L"Uchar8Vector", L"MoveVector", L"MoveVector Pair"}) {
        EXPECT_TRUE(throwsWith<Base::Exception>([&] { Value::factory(type, L"1;2"); },
                                                [](const Base::Exception& e) {
                                                    // Compares the dynamic type, so a derived exception
                                                    // such as ValueException would fail here even though
                                                    // the handler accepts it.
                                                    EXPECT_EQ(typeid(e), typeid(Base::Exception));
                                                    EXPECT_EQ(e.getMessage(), L"Internal Error.");
                                                }))
            << String(type).getString(false);
    }
    // Names must match exactly: lower case, a trailing blank or "XYPair" in place of "X/Y Pair"
    // makes them unknown.
    for (const wchar_t* type : {L"integer", L"", L"None", L"Integer ", L"XYPair"}) {
        EXPECT_EQ(Value::factory(type, L"1"), nullptr) << String(type).getString(false);
    }
}

TEST(FactoryTest, BadTextThrowsTheKindsError)
{
    // The message quotes the refused text unchanged. Boolean doesn't skip the blank in " true",
    // and RawValue refuses "1.5" as a whole, where Integer would accept trailing characters after
    // a number, as in "  42abc".
    const struct {
        const wchar_t* type;
        const wchar_t* text;
        const wchar_t* message;
    } rows[] = {
        {L"Integer", L"abc",
         L"Failed to initialise Integer value object: >abc< is not an integer value representation"},
        {L"Double", L".",
         L"Failed to initialise Double value object: >.< is not a floating point value representation"},
        {L"Boolean", L" true",
         L"Failed to initialise Boolean value object: > true< is not a boolean value representation"},
        {L"RawValue", L"1.5", L"Failed to initialise RawValue object: >1.5< is not an integer value representation"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(thrownMessage<Base::ValueException>([&] { Value::factory(row.type, row.text); }), row.message);
    }
}

TEST(FactoryTest, DoublesRoundTripThroughTheirText)
{
    // Includes the limits of the format: 5e-324 is the smallest positive double and
    // 2.2250738585072014e-308 the smallest with full precision.
    for (double x : {0.1, -1.0 / 3.0, 1e300, 5e-324, 2.2250738585072014e-308, 123456789012345678.0, 100.0, 2.5, -0.0,
                     1e21, 1e-5}) {
        const String text = Base::Double(x).toString();
        const auto back = Value::factory(L"Double", text);
        EXPECT_EQ(back->toDouble(), x) << text.getString(false);
    }
    // Up to 20 significant digits are written without trailing zeros, which is why 0.1 shows the
    // digits of its binary neighbour. The form switches to an exponent where the digits no longer
    // fit: 1e19 has 20 digits and is written out, 1e20 has 21 and is not. At the small end, 0.0001
    // is still written out and 0.00001 is not.
    EXPECT_EQ(Base::Double(2.5).toString(), L"2.5");
    EXPECT_EQ(Base::Double(100).toString(), L"100");
    EXPECT_EQ(Base::Double(0.1).toString(), L"0.10000000000000000555");
    EXPECT_EQ(Base::Double(1e20).toString(), L"1e+20");
    EXPECT_EQ(Base::Double(1e19).toString(), L"10000000000000000000");
    EXPECT_EQ(Base::Double(0.0001).toString(), L"0.00010000000000000000479");
    EXPECT_EQ(Base::Double(0.00001).toString().substr(0, 3), L"1.0");
}

TEST(FactoryTest, KeywordFactoryMakesDefaultValues)
{
    Base::ValueFactory& factory = Base::ValueFactory::getInstance();
    EXPECT_EQ(&factory, &Base::ValueFactory::getInstance());
    const struct {
        const wchar_t* keyword;
        Base::ValueType code;
        const wchar_t* text;
    } rows[] = {{L"integer", Base::ValueInteger, L"0"},
                {L"double", Base::ValueDouble, L"0"},
                {L"string", Base::ValueString, L""},
                {L"bool", Base::ValueBoolean, L"false"}};
    for (const auto& row : rows) {
        const auto value = factory.createValue(row.keyword);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getTypeCode(), row.code);
        EXPECT_EQ(value->toString(), row.text);
    }
    // The keyword for Boolean is "bool" alone; neither "boolean" nor a capital letter is accepted.
    for (const wchar_t* keyword : {L"Bool", L"boolean", L"Integer", L"", L"String"}) {
        EXPECT_EQ(factory.createValue(keyword), nullptr) << String(keyword).getString(false);
    }
    auto first = factory.createValue(L"integer");
    auto second = factory.createValue(L"integer");
    *first = Base::Integer(5);
    EXPECT_EQ(second->toInt(), 0) << "each call makes an independent value";
    // A creation command that makes nothing returns null, the same answer an unknown keyword gets.
    EXPECT_EQ(Base::NullCreationCommand().create(), nullptr);
}

}  // namespace
