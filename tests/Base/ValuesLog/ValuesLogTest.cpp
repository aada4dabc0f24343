// The texts that values, the value factories, range lists and value records write to the trace
// and the error log.
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Values/Double.h"
#include "Base/Values/EnumRangeList.h"
#include "Base/Values/Integer.h"
#include "Base/Values/NamedValueMap.h"
#include "Base/Values/RangeList.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/Value.h"
#include "Base/Values/ValueFactory.h"
#include "Base/Values/ValuePair.h"
#include "Base/Values/XYPair.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using LogTexts::errlogged;
using LogTexts::traced;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// Turns a library string into a std::string, the type in which captured messages and most expected
// texts are held here.
std::string narrow(const Base::String& text)
{
    return text.getString(false);
}

// Matches "Error: <text> - line <number> in <file>", the trace form of an internal error.
::testing::Matcher<std::string> locatedError(const std::string& text, const std::string& file)
{
    // Builds a regular expression in which the text is literal and only the digits are free. Use
    // it where the position of the reporting statement may move without failing the test.
    std::string pattern = "Error: ";
    for (const char c : text + " - line ") {
        // Characters with a meaning in a regular expression get a backslash, so the full stop in
        // "factory." matches only a full stop.
        if (std::string("\\.^$|()[]{}*+?").find(c) != std::string::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    // The file name is appended without escaping and so must hold no special characters. The whole
    // message has to match, not just a part of it.
    return MatchesRegex(pattern + "[0-9]+ in " + file);
}

TEST(ValuesLogTest, UnknownTypeCodesAndNamesAreReportedAsWarnings)
{
    // One lookup with the text it returns and the warnings it logs. An empty list means that the
    // lookup must log nothing.
    struct Case {
        std::function<std::string()> call;
        std::string result;
        std::vector<std::string> errlog;
    };
    // Both helpers return text, so lookups by code and by name can share one table; an unknown
    // name appears as "-1".
    const auto name = [](int code) { return narrow(Base::Value::getTypeString(static_cast<Base::ValueType>(code))); };
    const auto code = [](const wchar_t* text) {
        return std::to_string(static_cast<int>(Base::Value::getTypeCode(text)));
    };
    // The warning repeats the input between > and < exactly as given, which makes an empty name or
    // a trailing blank visible. "X/Y Pair " is unknown for that one blank, since names are not
    // trimmed before the comparison.
    const std::vector<Case> cases = {
        {[&] { return name(17); }, "None", {"Warning: Unknown value type >17< interpreted as 'None'"}},
        {[&] { return name(-5); }, "None", {"Warning: Unknown value type >-5< interpreted as 'None'"}},
        {[&] { return code(L"integer"); }, "-1", {"Warning: Unknown value type >integer< interpreted as 'None'"}},
        {[&] { return code(L""); }, "-1", {"Warning: Unknown value type >< interpreted as 'None'"}},
        {[&] { return code(L"X/Y Pair "); }, "-1", {"Warning: Unknown value type >X/Y Pair < interpreted as 'None'"}},
        {[&] { return name(7); }, "MoveVector Pair", {}},
        {[&] { return name(16); }, "RangeSelector", {}},
        {[&] { return code(L"Integer"); }, "1", {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        LogCapture capture;
        // Lets warnings of this package through to the error log. The trace level is left as the
        // capture sets it, and the warning is expected in the trace as well.
        capture.setLevel(Base::Errlog, Base::getPackageName(), Base::Warning);
        // The call has to come before the log checks, because the messages they read arise here.
        EXPECT_EQ(cases[i].call(), cases[i].result);
        EXPECT_EQ(errlogged(capture), cases[i].errlog);
        EXPECT_EQ(traced(capture), cases[i].errlog);
    }
}

TEST(ValuesLogTest, FactoriesTraceRefusedAndUnknownTypes)
{
    // These names are known types that the factory cannot make from a text. They throw, while an
    // unknown name gives a null pointer.
    for (const char* type : {"Tableset", "Window", "X/Y Pair", "DoubleArray", "DoubleVector", "RangeSelector",
                             "StringArray", "Uchar8Vector", "MoveVector", "MoveVector Pair"}) {
        SCOPED_TRACE(type);
        LogCapture capture;
        EXPECT_EQ(thrownText([&] { Base::Value::factory(Base::String(type, false), L"1"); }), "Internal Error.");
        // The trace gets two entries: first the detailed reason with its position, then the
        // general text of the exception. The error log gets only the second, so the type concerned
        // can be read from the trace alone.
        EXPECT_THAT(traced(capture),
                    ElementsAre(locatedError(std::string(type) +
                                                 " creation not yet supported in the "
                                                 "factory.",
                                             "Value"),
                                "Error: Internal Error."));
        EXPECT_THAT(errlogged(capture), ElementsAre("Error: Internal Error."));
    }
    {
        // A name outside the list is no error and logs nothing, also at the most detailed level.
        LogCapture capture;
        capture.setLevel(Base::Trace, Base::getPackageName(), Base::Success);
        capture.setLevel(Base::Errlog, Base::getPackageName(), Base::Success);
        EXPECT_EQ(Base::Value::factory(L"Matrix", L"1"), nullptr);
        // Names are compared with their case: "Window" above throws, while "window" is simply
        // unknown and returns null.
        EXPECT_EQ(Base::Value::factory(L"window", L"1"), nullptr);
        EXPECT_THAT(capture.getTraceMessages(), IsEmpty());
    }
    // A keyword, whether a value comes back for it, and the single trace line expected.
    struct Case {
        const wchar_t* keyword;
        bool made;
        std::string trace;
    };
    // This factory goes by lower-case keywords, not by the type names: "integer" makes a value and
    // "Integer" does not. An empty keyword is treated as unknown too, and its message ends after
    // the blank.
    const std::vector<Case> cases = {
        {L"bool", true, "Info: ValueFactory::createValue() creating Value bool"},
        {L"integer", true, "Info: ValueFactory::createValue() creating Value integer"},
        {L"Bool", false, "Info: ValueFactory::createValue() -- unknown value type Bool"},
        {L"boolean", false, "Info: ValueFactory::createValue() -- unknown value type boolean"},
        {L"Integer", false, "Info: ValueFactory::createValue() -- unknown value type Integer"},
        {L"", false, "Info: ValueFactory::createValue() -- unknown value type "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.keyword));
        LogCapture capture;
        // Success and refusal are both traced at Info, so this level is needed to see either of
        // them.
        capture.setLevel(Base::Trace, Base::getPackageName(), Base::Info);
        EXPECT_EQ(Base::ValueFactory::getInstance().createValue(c.keyword) != nullptr, c.made);
        EXPECT_THAT(traced(capture), ElementsAre(c.trace));
        EXPECT_THAT(errlogged(capture), IsEmpty());
    }
    {
        // The Info traces need the Info level.
        LogCapture capture;
        capture.setLevel(Base::Trace, Base::getPackageName(), Base::Warning);
        Base::ValueFactory::getInstance().createValue(L"double");
        Base::ValueFactory::getInstance().createValue(L"float");
        EXPECT_THAT(capture.getTraceMessages(), IsEmpty());
    }
}

TEST(ValuesLogTest, RangeListsReportRefusedAndMissingRanges)
{
    using Base::Double;
    using Base::Integer;
    // This text contains an exact source position, unlike those built with locatedError. Moving
    // the reporting statement in RangeList means updating it here.
    const std::string mixedTypes = "ValuePair can't hold different Base::ValuePair's. - line 195 in RangeList";
    const std::string differentTypes = "Unable to add different value types";

    {
        // Missing ranges are shown as the caller gave them, not ordered.
        Base::RangeList list;
        list.addRange(Integer(1), Integer(5));
        LogCapture capture;
        capture.setLevel(Base::Trace, Base::getPackageName(), Base::Warning);
        capture.setLevel(Base::Errlog, Base::getPackageName(), Base::Warning);
        // The range 3 to 5 lies inside the stored 1 to 5, yet it is not cut out of it: only a
        // range that is itself in the list can be removed. The list keeps its one entry, as the
        // size check below confirms.
        EXPECT_FALSE(list.removeRange(Integer(5), Integer(3)));
        EXPECT_FALSE(list.removeRange(Base::ValuePair(Integer(-2), Integer(1))));
        // Each failed removal gives two trace warnings, the first of which names EnumRangeList
        // even though the list is a plain RangeList. Only the second, without the class name, also
        // reaches the error log.
        EXPECT_THAT(traced(capture),
                    ElementsAre("Warning: Unable to remove the range >5, 3< from EnumRangeList.",
                                "Warning: Unable to remove the range >5, 3<",
                                "Warning: Unable to remove the range >-2, 1< from EnumRangeList.",
                                "Warning: Unable to remove the range >-2, 1<"));
        EXPECT_THAT(
            errlogged(capture),
            ElementsAre("Warning: Unable to remove the range >5, 3<", "Warning: Unable to remove the range >-2, 1<"));
        EXPECT_EQ(list.size(), 1u);
    }
    {
        // The same reports are checked for another value type and for the index list, which takes
        // plain unsigned numbers.
        Base::RangeList list;
        list.addRange(Double(0.5), Double(1.5));
        Base::EnumRangeList indexes;
        indexes.addRange(0u, 1u);
        LogCapture capture;
        capture.setLevel(Base::Trace, Base::getPackageName(), Base::Warning);
        capture.setLevel(Base::Errlog, Base::getPackageName(), Base::Warning);
        EXPECT_FALSE(list.removeRange(Double(1.5), Double(0.25)));
        EXPECT_FALSE(indexes.removeRange(3u, 4u));
        // Removing a single index is reported as a range whose two ends are equal, here >7, 7<.
        indexes.removeIndex(7u);
        EXPECT_THAT(errlogged(capture),
                    ElementsAre("Warning: Unable to remove the range >1.5, 0.25<",
                                "Warning: Unable to remove the range >3, 4<",
                                "Warning: Unable to remove the range >7, 7<"));
        // Three failed removals with two warnings each make six.
        EXPECT_EQ(capture.getTraceMessages(Base::Warning).size(), 6u);
    }
    {
        // A removal that succeeds, and a missing range while warnings are off, log nothing.
        Base::EnumRangeList indexes;
        indexes.addRange(2u, 3u);
        LogCapture capture;
        capture.setLevel(Base::Trace, Base::getPackageName(), Base::Error);
        capture.setLevel(Base::Errlog, Base::getPackageName(), Base::Error);
        // The stored range 2 to 3 is found although the ends are given in reverse, so they are put
        // in order for the lookup. Repeating the call finds nothing and returns false.
        EXPECT_TRUE(indexes.removeRange(3u, 2u));
        EXPECT_FALSE(indexes.removeRange(3u, 2u));
        EXPECT_THAT(capture.getTraceMessages(), IsEmpty());
    }

    // A call that mixes value types. The trace field holds the detailed message of the list, or is
    // empty when the pair itself refuses.
    struct Refusal {
        const char* what;
        std::function<void()> call;
        std::string trace;
    };
    // An untyped list takes the type of the first range it gets, so it refuses only a range that
    // is mixed in itself. An EnumRangeList refuses Double values even while it is still empty. The
    // last two cases involve no list, so the refusal comes from ValuePair.
    const std::vector<Refusal> refusals = {
        {"Double range added to an Integer list",
         [] {
             Base::RangeList list;
             list.addRange(Integer(1), Integer(2));
             list.addRange(Double(3.0), Double(4.0));
         },
         mixedTypes},
        {"mixed range added to an untyped list", [] { Base::RangeList().addRange(Integer(1), Double(2.0)); },
         mixedTypes},
        {"Double range removed from an enumeration list",
         [] {
             Base::EnumRangeList list;
             list.removeRange(Double(0.0), Double(1.0));
         },
         mixedTypes},
        {"pair given a second value of another type",
         [] {
             Base::ValuePair pair(Integer(1), Integer(2));
             pair.setSecond(Double(2.0));
         },
         ""},
        {"pair made of two types", [] { Base::ValuePair(Double(1.0), Integer(2)); }, ""},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        LogCapture capture;
        // The exception text is the same for all refusals; only the trace shows whether the list
        // or the pair refused.
        EXPECT_EQ(thrownText(refusal.call), differentTypes);
        // The pair's message is matched with any position, the list's message letter for letter.
        if (refusal.trace.empty()) {
            EXPECT_THAT(traced(capture),
                        ElementsAre(locatedError("ValuePair can't hold different Base::Value's.", "ValuePair"),
                                    "Error: " + differentTypes));
        } else {
            EXPECT_THAT(traced(capture), ElementsAre("Error: " + refusal.trace, "Error: " + differentTypes));
        }
        EXPECT_THAT(errlogged(capture), ElementsAre("Error: " + differentTypes));
    }
    {
        Base::RangeList typed;
        typed.addRange(Double(0.5), Double(1.5));
        Base::EnumRangeList indexes;
        // Assigning through the base reference gives the index list ranges of Double values, which
        // can't be turned into indexes.
        static_cast<Base::RangeList&>(indexes) = typed;
        // The capture starts after the preparation, so that only messages from getIndexList are
        // counted.
        LogCapture capture;
        // The exception leaves out the value type found; the trace message adds it as >Double<.
        EXPECT_EQ(thrownText([&] { indexes.getIndexList(); }), "Unable to create an index list.");
        EXPECT_THAT(traced(capture),
                    ElementsAre("Error: Unable to create an index list for >Double< values. - line 94 in EnumRangeList",
                                "Error: Unable to create an index list."));
        EXPECT_THAT(errlogged(capture), ElementsAre("Error: Unable to create an index list."));
    }
}

TEST(ValuesLogTest, RecordsReportTextsTheyCannotRead)
{
    // Text of the exception as both logs show it. The name that was asked for appears only in the
    // detailed trace message.
    const std::string invalidAccess = "Error: Invalid access to name value pair.";
    {
        Base::NamedValueMap map;
        map.set(L"present", Base::Integer(1));
        LogCapture capture;
        EXPECT_EQ(thrownText([&] { map.get(L"absent"); }), "Invalid access to name value pair.");
        EXPECT_THAT(traced(capture),
                    ElementsAre("Error: Trying to access a non existing element >absent<. - line 132 in NamedValueMap",
                                invalidAccess));
        EXPECT_THAT(errlogged(capture), ElementsAre(invalidAccess));
    }

    // Each attribute is looked for from where the value of the one before it began.
    struct Reading {
        const wchar_t* text;
        std::string trace;
        size_t size;
    };
    // The offset is counted within one record, without its angle brackets. In name="x" value="2"
    // the value x stands at 6, so type is searched from 6. In the last text type is found at 10
    // and its value begins at 16, where the search for value starts.
    const std::vector<Reading> readings = {
        {L"<type=\"Integer\" value=\"1\">",
         "Error: Unable to find the substring >name< in >type=\"Integer\" value=\"1\"< from offset >0<. - line 253 in "
         "NamedValueMap",
         0},
        {L"<name=\"x\" value=\"2\">",
         "Error: Unable to find the substring >type< in >name=\"x\" value=\"2\"< from offset >6<. - line 253 in "
         "NamedValueMap",
         0},
        {L"<name=\"k\" type=\"Integer\" value=\"3\"><name=\"ab\" type=\"Integer\">",
         "Error: Unable to find the substring >value< in >name=\"ab\" type=\"Integer\"< from offset >16<. - line 253 "
         "in NamedValueMap",
         1},
    };
    for (const Reading& reading : readings) {
        SCOPED_TRACE(narrow(reading.text));
        Base::NamedValueMap map;
        LogCapture capture;
        EXPECT_EQ(thrownText([&] { map.fromString(reading.text); }), "Internal Error.");
        EXPECT_THAT(traced(capture), ElementsAre(reading.trace, "Error: Internal Error."));
        EXPECT_THAT(errlogged(capture), ElementsAre("Error: Internal Error."));
        // Records are stored one by one and a later failure does not take them back: the last text
        // keeps "k" although its second record is incomplete. A caller that catches the exception
        // may be left with a partly filled map.
        EXPECT_EQ(map.size(), reading.size);
    }

    // A text with the coordinates it must yield and the trace messages it must cause.
    struct Point {
        const wchar_t* text;
        double x;
        double y;
        std::vector<std::string> trace;
    };
    // A part that is not a number becomes 0 and is reported, while the other part is still read,
    // so "abc;2" gives 0 and 2. The message shows the text with outer blanks removed. A lone
    // semicolon is reported once for each coordinate.
    const std::vector<Point> points = {
        {L"abc;2", 0.0, 2.0, {"Error: XYPair::setByString() -- invalid numerical x string: abc;2"}},
        {L"  1.5;zz \t", 1.5, 0.0, {"Error: XYPair::setByString() -- invalid numerical y string: 1.5;zz"}},
        {L";",
         0.0,
         0.0,
         {"Error: XYPair::setByString() -- invalid numerical x string: ;",
          "Error: XYPair::setByString() -- invalid numerical y string: ;"}},
        {L"1.5e3;-2", 1500.0, -2.0, {}},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(narrow(point.text));
        // Starts from 7, a value no row expects, so a coordinate that was left untouched would be
        // noticed.
        Base::XYPair pair(7.0, 7.0);
        LogCapture capture;
        pair.setByString(point.text);
        EXPECT_EQ(pair.getX(), point.x);
        EXPECT_EQ(pair.getY(), point.y);
        EXPECT_EQ(traced(capture), point.trace);
        // These errors go to the trace only, and setByString does not throw, so the error log
        // stays empty even for bad texts.
        EXPECT_THAT(errlogged(capture), IsEmpty());
    }

    // A text, the errors it must log and the written form of the tableset afterwards.
    struct Table {
        const wchar_t* text;
        std::vector<std::string> errlog;
        std::string result;
    };
    // A refused text logs one error and leaves ([1,2,3]) in place, except "(x)", which is refused
    // without a message. Depending on where reading stopped, the message quotes the whole text,
    // the inside of one element or the inside of one triplet: "( [0,1,1 )" is quoted as "[0,1,1".
    // The two blanks in the first two messages are part of the message, since "([0,1,1])(" has
    // none of its own.
    const std::vector<Table> tables = {
        {L" ([0,10,1] ", {"Error: Parantheses out of order in tableset string  ([0,10,1]"}, "([1,2,3])"},
        {L"([0,1,1])(", {"Error: Parantheses out of order in tableset string  ([0,1,1])("}, "([1,2,3])"},
        {L"([0,1,1]) x ([2,3,1])",
         {"Error: Unexpected charakters between ) ( in tableset string ([0,1,1]) x ([2,3,1])"},
         "([1,2,3])"},
        {L"( [0,1,1 )", {"Error: Parantheses out of order in element string [0,1,1"}, "([1,2,3])"},
        {L"([0,1])", {"Error: Insufficient number of elements in triplet 0,1"}, "([1,2,3])"},
        {L"([0,1,1,2])", {"Error: Insufficient number of elements in triplet 0,1,1,2"}, "([1,2,3])"},
        {L"([0,1,1] x[2,3,1] )",
         {"Error: Unexpected characters between ] [ in element string [0,1,1] x[2,3,1]"},
         "([1,2,3])"},
        {L"(x)", {}, "([1,2,3])"},
        {L"([0,1,1])  ([2,3,1] [4,5,1])", {}, "([0,1,1])([2,3,1][4,5,1])"},
        {L"empty", {}, "empty"},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(narrow(table.text));
        // The starting value differs from all the texts read, which separates a refused text from
        // an accepted one.
        Base::Tableset tableset(1, 2, 3);
        LogCapture capture;
        tableset.setByString(table.text);
        EXPECT_EQ(narrow(tableset.toString()), table.result);
        EXPECT_EQ(errlogged(capture), table.errlog);
        // Unlike the exceptions above, these errors have no extra detail in the trace: both logs
        // hold the same messages.
        EXPECT_EQ(traced(capture), table.errlog);
    }
}

}  // namespace
