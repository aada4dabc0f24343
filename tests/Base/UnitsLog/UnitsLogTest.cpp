// The texts that the unit types, unit sets and quantities write to the trace and the error log.
#include "Support/LoggedTexts.h"

#include "Base/Core/PackageName.h"
#include "Base/Units/Quantity.h"
#include "Base/Units/Unit.h"
#include "Base/Units/UnitExceptions.h"
#include "Base/Units/UnitType.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Base::UnitType;
using Base::UnitTypeConverter;
using LogTexts::errlogged;
using LogTexts::traced;
using ::testing::IsEmpty;

// Turns library strings into the narrow form so they compare directly with the std::string
// expectations.
std::string narrow(const Base::String& text)
{
    return text.getString(false);
}

// Each case runs one conversion and compares both its result and the exact list of warnings. An
// empty list is an expectation too: the empty text and "--" are accepted spellings of None and
// must pass silently, unlike "MV", which gives the same result with a warning.
TEST(UnitsLogTest, UnknownUnitTypesAreReportedAsWarningsInTheErrorLog)
{
    const UnitTypeConverter converter;
    // Makes type values that have no enumerator. The warning then quotes the number, such as 22 or
    // -1, where a failed text lookup quotes the text.
    const auto outOfRange = [](int value) { return static_cast<UnitType>(value); };
    struct Case {
        const char* what;
        // The calls are stored and run later, because the log capture must exist before the
        // conversion writes its message. The lambdas hold the converter by reference, so it has to
        // be declared before the table and outlive it.
        std::function<Base::String()> call;
        std::string result;
        std::vector<std::string> errlog;
    };
    const std::vector<Case> cases = {
        {"unknown text",
         [&] { return converter.getUnitName(converter.getUnitType(L"MV")); },
         "--",
         {"Warning: Unknown unit type >MV< interpreted as 'None'"}},
        {"prefixed unit",
         [&] { return converter.getUnitName(converter.getUnitType(L"nm")); },
         "--",
         {"Warning: Unknown unit type >nm< interpreted as 'None'"}},
        {"text kept unchanged, not lower-cased",
         [&] { return converter.getUnitName(converter.getUnitType(L"METERS")); },
         "--",
         {"Warning: Unknown unit type >METERS< interpreted as 'None'"}},
        {"leading blank kept",
         [&] { return converter.getUnitName(converter.getUnitType(L" m")); },
         "--",
         {"Warning: Unknown unit type > m< interpreted as 'None'"}},
        {"symbol of an unknown text",
         [&] { return converter.getUnitSymbol(Base::String(L"nm")); },
         "",
         {"Warning: Unknown unit type >nm< interpreted as 'None'"}},
        {"name of a value past the end",
         [&] { return converter.getUnitName(outOfRange(22)); },
         "None",
         {"Warning: Unknown unit type >22< interpreted as 'None'"}},
        {"symbol of a negative value",
         [&] { return converter.getUnitSymbol(outOfRange(-1)); },
         "",
         {"Warning: Unknown unit type >-1< interpreted as 'None'"}},
        {"empty text", [&] { return converter.getUnitName(converter.getUnitType(L"")); }, "--", {}},
        {"the text --", [&] { return converter.getUnitName(converter.getUnitType(L"--")); }, "--", {}},
        {"known text in another case",
         [&] { return converter.getUnitName(converter.getUnitType(L"CTS/S")); },
         "Count/second",
         {}},
        {"name of None", [&] { return converter.getUnitName(UnitType::None); }, "--", {}},
        {"symbol of the last type before None", [&] { return converter.getUnitSymbol(UnitType::Watt); }, "W", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps the messages of one conversion out of the next
        // comparison. The error log level is set explicitly so that warnings of the base package
        // get through.
        LogCapture capture;
        capture.setLevel(Base::Errlog, Base::getPackageName(), Base::Warning);
        EXPECT_EQ(narrow(c.call()), c.result);
        EXPECT_EQ(errlogged(capture), c.errlog);
        // The warning goes to the error log only; the trace merely repeats it.
        EXPECT_EQ(traced(capture), c.errlog);
    }
}

// With both destinations raised to Error, the warnings vanish but the fallback results stay the
// same: None for the text and "None" for the number 40. Both levels are set because a warning
// otherwise shows up in the trace as well.
TEST(UnitsLogTest, WarningsNeedTheWarningLevelOfTheBasePackage)
{
    const UnitTypeConverter converter;
    LogCapture capture;
    capture.setLevel(Base::Errlog, Base::getPackageName(), Base::Error);
    capture.setLevel(Base::Trace, Base::getPackageName(), Base::Error);
    EXPECT_EQ(converter.getUnitType(L"xyz"), UnitType::None);
    EXPECT_EQ(narrow(converter.getUnitName(static_cast<UnitType>(40))), "None");
    EXPECT_THAT(capture.getTraceMessages(), IsEmpty());
    EXPECT_THAT(capture.getErrlogMessages(), IsEmpty());
}

// A unit set is built from a comma-separated list, and a key that isn't found is skipped with a
// message while the rest are still inserted. These messages go to the trace and leave the error
// log empty, unlike the unit type warnings.
TEST(UnitsLogTest, UnitSetsTraceEveryKeyThatIsNotInTheTable)
{
    struct Case {
        const wchar_t* keys;
        size_t size;
        std::vector<std::string> trace;
    };
    // In "yy,mV,,Volt, zz" the empty key is passed over without a message, and " zz" fails with
    // its blank still attached, leaving mV and Volt, hence size 2. "deg/Hz" and the degree-sign
    // spelling count as one unit. Case matters here: "um" is found and "UM" is not, although the
    // unit type converter ignores case.
    const std::vector<Case> cases = {
        {L"mm,xx,nm", 2, {"Error: Unit >xx< cannot be found. Not inserted!"}},
        {L"yy,mV,,Volt, zz",
         2,
         {"Error: Unit >yy< cannot be found. Not inserted!", "Error: Unit > zz< cannot be found. Not inserted!"}},
        {L"deg/Hz,\u00B0/Hz", 1, {}},
        {L"um", 1, {}},
        {L"UM", 0, {"Error: Unit >UM< cannot be found. Not inserted!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.keys));
        LogCapture capture;
        const Base::UnitSet set{Base::String(c.keys)};
        EXPECT_EQ(set.size(), c.size);
        EXPECT_EQ(traced(capture), c.trace);
        EXPECT_THAT(errlogged(capture), IsEmpty());
    }
}

// A failed conversion must leave its message in the log as well as throw, so both are checked for
// each case. The capture is created outside the throwing call and can still be read after the
// exception has been caught.
TEST(UnitsLogTest, ValueInUnitLogsAnErrorBeforeItThrows)
{
    const std::string noUnit = "Error: Gui_Utilities::Value::getValueInUnit: unit pointer is NULL.";
    const std::string mathError = "Error: Gui_Utilities::Value::getValueInUnit: Math error occured.";
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> errlog;
    };
    const std::vector<Case> cases = {
        {"default quantity", [] { Base::Quantity().getValueInUnit(); }, {noUnit}},
        {"unit pointer null",
         [] { Base::Quantity(3.0, static_cast<const Base::Unit*>(nullptr)).getValueInUnit(); },
         {noUnit}},
        {"quotient overflows", [] { Base::Quantity(1e308, L"nm").getValueInUnit(); }, {mathError}},
        {"printing passes the failure on",
         [] {
             std::wostringstream stream;
             // Here -1e300 / 1e-12 would be -1e312, so the overflow also counts for negative
             // values, and the stream operator lets the exception through.
             stream << Base::Quantity(-1e300, L"pm");
         },
         {mathError}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        EXPECT_THROW(c.call(), Base::InvalidQuanitityException);
        EXPECT_EQ(errlogged(capture), c.errlog);
        EXPECT_EQ(traced(capture), c.errlog);
    }

    // Counterparts that must stay silent: 2.5 / 1e-3 is 2500 and 1e300 / 1e3 is 1e297. Printing a
    // quantity without a unit writes "(NULL)" in place of the unit and neither throws nor logs,
    // although asking the same quantity for its value in the unit does both.
    LogCapture capture;
    EXPECT_DOUBLE_EQ(Base::Quantity(2.5, L"mm").getValueInUnit(), 2500.0);
    EXPECT_DOUBLE_EQ(Base::Quantity(1e300, L"kV").getValueInUnit(), 1e297);
    std::wostringstream stream;
    stream << Base::Quantity();
    EXPECT_EQ(stream.str(), L"0 (NULL)");
    EXPECT_THAT(capture.getTraceMessages(), IsEmpty());
}

}  // namespace
