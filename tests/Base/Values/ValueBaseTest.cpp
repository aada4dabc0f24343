/*
 * Checks what the value kinds share through their common base: type codes and names, conversions,
 * comparisons, operators, and the exception and event types that go with them. One sample of each
 * kind is built in code order, so a code serves as index into the samples, the name list and the
 * table of answers alike. The central test runs every operation on every sample and compares
 * whether it answered or threw with that table. The remaining tests use a few concrete kinds to
 * show how operators, assignment and implicit conversions reach the underlying methods.
 */
#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/ValueKinds.h"
#include "Base/Values/Window.h"
#include "Base/Values/XYPair.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

namespace {

using Base::String;
using Base::Value;

// One sample of every kind, in code order, each able to answer its own operations.
std::vector<std::unique_ptr<Value>> makeSamples()
{
    // The position in this vector must equal the type code, since the tests index it by code. The
    // contents matter too: the string is "1" because the operations test converts it to a number,
    // a boolean and a raw value, and a text that failed to convert could throw something other
    // than the refusal expected there.
    std::vector<std::unique_ptr<Value>> samples;
    samples.push_back(std::make_unique<Base::Void>());
    samples.push_back(std::make_unique<Base::Integer>(3));
    samples.push_back(std::make_unique<Base::Double>(2.5));
    samples.push_back(std::make_unique<Base::Boolean>(true));
    samples.push_back(std::make_unique<Base::Enum>(std::vector<String>{L"A", L"B"}));
    samples.push_back(std::make_unique<Base::VString>(L"1"));
    samples.push_back(std::make_unique<Base::VMoveVector>(Base::MoveVector(Base::RawValue(5), 2)));
    samples.push_back(
        std::make_unique<Base::VMoveVectorPair>(Base::MoveVectorPair(Base::MoveVector(), Base::MoveVector())));
    samples.push_back(std::make_unique<Base::VRawValue>(Base::RawValue(7)));
    samples.push_back(std::make_unique<Base::VTableset>(Base::Tableset(0, 1, 1)));
    samples.push_back(std::make_unique<Base::VXYPair>(Base::XYPair(1.0, 2.0)));
    samples.push_back(std::make_unique<Base::VWindow>(Base::RawValue(1), Base::RawValue(2)));
    samples.push_back(std::make_unique<Base::DoubleVector>(std::vector<double>{1.0}));
    samples.push_back(std::make_unique<Base::Uchar8Vector>(static_cast<unsigned char>(1)));
    samples.push_back(std::make_unique<Base::DoubleArray>(std::vector<unsigned int>{2}));
    samples.push_back(std::make_unique<Base::StringArray>(std::vector<unsigned int>{2}));
    samples.push_back(
        std::make_unique<Base::RangeSelector>(std::vector<Base::VXYPair>{Base::VXYPair(Base::XYPair(1, 2))}));
    return samples;
}

// Indexed by type code, in the same order as makeSamples. These are the names the values report,
// which can differ from the class names: VXYPair reports "X/Y Pair" and Enum reports
// "Enumeration".
const wchar_t* const typeNames[] = {
    L"Void",         L"Integer",         L"Double",      L"Boolean",     L"Enumeration",  L"String",
    L"MoveVector",   L"MoveVector Pair", L"RawValue",    L"Tableset",    L"X/Y Pair",     L"Window",
    L"DoubleVector", L"Uchar8Vector",    L"DoubleArray", L"StringArray", L"RangeSelector"};

TEST(ValueBaseTest, CodesAndTypeNames)
{
    const auto samples = makeSamples();
    // Each code makes a full round trip: sample to code, code to name, and name back to code. For
    // 7 that is VMoveVectorPair, "MoveVector Pair" and 7 again. A new kind needs a sample, a name
    // and a higher upper bound here.
    for (int code = 0; code <= 16; ++code) {
        const Value& value = *samples[static_cast<size_t>(code)];
        EXPECT_EQ(value.getTypeCode(), code);
        EXPECT_EQ(value.getType(), typeNames[code]);
        EXPECT_EQ(Value::getTypeString(static_cast<Base::ValueType>(code)), typeNames[code]);
        EXPECT_EQ(Value::getTypeCode(String(typeNames[code])), code);
        EXPECT_EQ(value.clone()->getTypeCode(), code) << "a clone keeps its kind";
    }
    // Codes just past the last kind and below zero both fall back to "None" instead of failing.
    EXPECT_EQ(Value::getTypeString(static_cast<Base::ValueType>(17)), L"None");
    EXPECT_EQ(Value::getTypeString(static_cast<Base::ValueType>(-5)), L"None");
    EXPECT_EQ(Value::getTypeString(Base::ValueNone), L"None");
    // Names are matched with their case, so "integer" is unknown although "Integer" is 1. The name
    // "None" gives -1 as well, the same result as an unknown name, so a caller can't tell the two
    // apart by the code.
    EXPECT_EQ(Value::getTypeCode(String(L"integer")), Base::ValueNone);
    EXPECT_EQ(Value::getTypeCode(String()), -1);
    EXPECT_EQ(Value::getTypeCode(String(L"None")), -1);
}

// Which operations each kind answers itself: one letter per operation of `operations`.
TEST(ValueBaseTest, EveryKindAnswersItsOwnOperationsAndRefusesTheRest)
{
    // Pairs a call with the text that follows the type name and a colon when a kind refuses that
    // call.
    struct Operation {
        const wchar_t* refusal;
        std::function<void(Value&)> call;
    };
    // The order here fixes the meaning of each letter position in answers. Conversions with a
    // mutable and a const overload appear twice with the same refusal text; the cast to const
    // Value& selects the const one. Comparisons pass the value itself as operand, so both sides
    // have the same kind.
    const Operation operations[] = {
        {L"Conversion to Window type unsupported", [](Value& v) { v.toWindow(); }},
        {L"Conversion to Window type unsupported", [](Value& v) { static_cast<const Value&>(v).toWindow(); }},
        {L"Conversion to Tableset type unsupported", [](Value& v) { v.toTableset(); }},
        {L"Conversion to XYPair type unsupported", [](Value& v) { v.toXYPair(); }},
        {L"Conversion to XYPair type unsupported", [](Value& v) { static_cast<const Value&>(v).toXYPair(); }},
        {L"Conversion to MoveVector type unsupported", [](Value& v) { v.toMoveVector(); }},
        {L"Conversion to MoveVectorPair type unsupported",
         [](Value& v) { static_cast<const Value&>(v).toMoveVectorPair(); }},
        {L"Conversion to Fdouble vector type unsupported", [](Value& v) { v.toDoubleVector(); }},
        {L"Conversion to Uchar8 vector type unsupported",
         [](Value& v) { static_cast<const Value&>(v).toUchar8Vector(); }},
        {L"Conversion to String type unsupported", [](Value& v) { v.toString(); }},
        {L"Conversion to RawValue type unsupported", [](Value& v) { v.toRawValue(); }},
        {L"Conversion to Boolean type unsupported", [](Value& v) { v.toBoolean(); }},
        {L"Conversion to Fdouble type unsupported", [](Value& v) { v.toDouble(); }},
        {L"Conversion to Int32 type unsupported", [](Value& v) { v.toInt(); }},
        {L"'is equal' is an unsupported operation for a generic value", [](Value& v) { v.isEqual(v); }},
        {L"'is less' is an unsupported operation for a generic value", [](Value& v) { v.isLess(v); }},
        {L"'is greater' is an unsupported operation for a generic value", [](Value& v) { v.isGreater(v); }},
    };
    //                         Window  Tabl XY    MV MVP DV U8 Str Raw Bool Dbl Int Eq Ls Gt
    const char* const answers[] = {
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-",  // Void
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "Y"
        "Y"
        "Y"
        "Y"
        "Y"
        "Y",  // Integer
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "Y"
        "Y"
        "Y"
        "Y"
        "Y"
        "Y",  // Double
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "Y"
        "Y"
        "Y"
        "Y"
        "-"
        "-",  // Boolean
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "Y"
        "Y"
        "-"
        "-",  // Enum
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "Y"
        "Y"
        "Y"
        "Y"
        "Y"
        "Y"
        "Y",  // VString
        "--"
        "-"
        "--"
        "Y"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-",  // VMoveVector
        "--"
        "-"
        "--"
        "-"
        "Y"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-",  // VMoveVectorPair
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "Y"
        "-"
        "-"
        "Y"
        "Y"
        "Y"
        "Y",  // VRawValue
        "--"
        "Y"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-",  // VTableset
        "--"
        "-"
        "YY"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "Y"
        "Y",  // VXYPair
        "YY"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-",  // VWindow
        "--"
        "-"
        "--"
        "-"
        "-"
        "Y"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-",  // DoubleVector
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "Y"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-",  // Uchar8Vector
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-",  // DoubleArray
        "--"
        "-"
        "--"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-",  // StringArray
        "--"
        "-"
        "-Y"
        "-"
        "-"
        "-"
        "-"
        "Y"
        "-"
        "-"
        "-"
        "Y"
        "Y"
        "-"
        "-",  // RangeSelector
    };
    // The adjacent literals of each row above join into one string of 18 letters, one per
    // operation, and the comma after the last literal ends the row. A comma missing or added there
    // would shift all later kinds. Rows follow the order of makeSamples.
    const auto samples = makeSamples();
    for (size_t kind = 0; kind < samples.size(); ++kind) {
        Value& value = *samples[kind];
        for (size_t op = 0; op < std::size(operations); ++op) {
            // A kind may answer one overload and refuse the other: the RangeSelector row holds
            // "-Y" for the X/Y pair, so its const conversion works while the mutable one throws.
            const bool answers_ = answers[kind][op] == 'Y';
            try {
                operations[op].call(value);
                // Reached only if the call did not throw, so a '-' in the table fails here. An
                // exception of another type is not caught below and fails the whole test.
                EXPECT_TRUE(answers_) << "kind " << kind << " answered operation " << op;
            } catch (const Base::NotImplementedException& e) {
                EXPECT_FALSE(answers_) << "kind " << kind << " refused operation " << op;
                // The refusal names the kind that refused, for example "Void: Conversion to Int32
                // type unsupported", and the exception carries the same kind name separately as
                // its data type.
                EXPECT_EQ(e.getMessage(), String(typeNames[kind]) + L": " + operations[op].refusal);
                EXPECT_EQ(e.getDataType(), typeNames[kind]);
            }
        }
    }
}

TEST(ValueBaseTest, OperatorsMapOntoTheComparisons)
{
    const Base::Integer two(2);
    const Base::Integer three(3);
    EXPECT_TRUE(two < three);
    EXPECT_TRUE(three > two);
    // Equal operands check the negated forms: 2 <= 2 holds because 2 is not greater than 2, and 2
    // >= 2 because it is not less.
    EXPECT_TRUE(two <= two);
    EXPECT_TRUE(two >= two);
    EXPECT_TRUE(two != three);
    // Equality is therefore not symmetric across kinds. With the Integer on the left, 2.9 is cut
    // to 2 and matches; with the Double on the left, 2 becomes 2.0 and differs from 2.9.
    EXPECT_TRUE(two == Base::Double(2.9)) << "the right operand is converted to the left kind";
    EXPECT_FALSE(Base::Double(2.9) == two);

    const Base::Void nothing;
    // A Void is not equal even to itself. It answers isEqual with false instead of refusing, so !=
    // holds, while < has no answer to give and throws.
    EXPECT_FALSE(nothing == nothing);
    EXPECT_TRUE(nothing != nothing);
    EXPECT_EQ(thrownMessage<Base::NotImplementedException>([&] { (void)(nothing < nothing); }),
              L"Void: 'is less' is an unsupported operation for a generic value");
    // <= is "not greater", so a kind without isGreater throws rather than answering.
    EXPECT_THROW((void)(Base::Boolean(true) <= Base::Boolean(true)), Base::NotImplementedException);

    Base::Integer target(1);
    Value& asValue = target;
    // Assigning through the base reference keeps the target an Integer and changes only its
    // content, so 7.9 is cut to 7. The operand's kind is not taken over.
    asValue = Base::Double(7.9);
    EXPECT_EQ(target.toInt(), 7) << "assignment goes through assign";
    // The implicit conversions read the stored value, so the double is 7.0 and not the 7.9 that
    // was assigned.
    const int asInt = target;
    const double asDouble = target;
    const String asText = target;
    EXPECT_EQ(asInt, 7);
    EXPECT_EQ(asDouble, 7.0);
    EXPECT_EQ(asText, L"7");
}

TEST(ValueBaseTest, ValueExceptionPrintsItsPrefix)
{
    std::wostringstream printed;
    printed << Base::ValueException(L"bad");
    // The prefix and the line end are added on printing only; getMessage returns the bare text.
    EXPECT_EQ(printed.str(), L"Error manipulating value: bad\n");
    EXPECT_EQ(Base::ValueException(L"bad").getMessage(), L"bad");
}

TEST(ValueBaseTest, ValueEventCarriesOnePayload)
{
    const Base::Integer value(4);
    const Base::ValueEvent changed(value);
    // Addresses are compared, not contents: the event refers to the caller's value and does not
    // copy it, and a copied event refers to that same object. The value must therefore outlive the
    // events that name it.
    EXPECT_EQ(&changed.getValue(), &value);
    const Base::ValueEvent copy(changed);
    EXPECT_EQ(&copy.getValue(), &value);
    // The bool constructor makes the other sort of event, which carries a lock state in place of a
    // value.
    EXPECT_TRUE(Base::ValueEvent(true).getLockState());
    EXPECT_FALSE(Base::ValueEvent(false).getLockState());
}

}  // namespace
