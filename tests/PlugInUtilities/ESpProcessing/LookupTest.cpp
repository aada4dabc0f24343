// Acquisition settings looked up by name: the element instances read, axis parameters before
// element parameters, which of several names and axes wins, and the active region's key.
#include "ProcessorFixture.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ESpProcessingFixture;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

// Each case feeds axes and element instances to a fresh scenario and looks a value up through up
// to four names. Axis parameters are searched before element parameters, and the two sources
// settle several names differently: asked for X_Ray_Voltage (15) and then Voltage (12), the axes
// give 12 and the elements give 15.
TEST(ESpLookupTest, ElementInstancesAndParameterPrecedence)
{
    // The values are chosen so that the answer tells its source. Pass_Energy is 20 here and 99 in
    // the other instance, and Shared holds the word element against axis in the axis case.
    const InstanceSpec spectroscopy{
        L"Spectroscopy",
        L"Spectro",
        {{L"Pass_Energy", L"20"}, {L"X_Ray_Voltage", L"15"}, {L"Voltage", L"12"}, {L"Shared", L"element"}}};
    const InstanceSpec larkspan{
        L"LarkspanScanner", L"Larkspan", {{L"Pass_Energy", L"99"}, {L"Line_Scan_Length", L"4"}}};
    struct Case {
        const char* name;
        std::vector<AxisSpec> axes;
        std::vector<InstanceSpec> instances;
        std::vector<std::wstring> names;  // name and alternates
        std::wstring expected;
        bool present;
    };
    // Case matters for axis names but not for element names: pass_ENERGY finds the element's 20,
    // while dwell does not find the axis parameter Dwell.
    const std::vector<Case> cases = {
        {"no instance leaves the maps empty", {{L"Channel number", 5}}, {}, {L"Pass_Energy"}, L"", false},
        {"element names in any case", {{L"Channel number", 5}}, {spectroscopy}, {L"pass_ENERGY"}, L"20", true},
        {"axis names only exactly", {{L"Channel number", 5, {{L"Dwell", L"1"}}}}, {}, {L"dwell"}, L"", false},
        {"axis names exactly", {{L"Channel number", 5, {{L"Dwell", L"1"}}}}, {}, {L"Dwell"}, L"1", true},
        {"the later axis wins",
         {{L"Channel number", 5, {{L"Dwell", L"1"}}}, {L"Kinetic Energy", 3, {{L"Dwell", L"2"}}}},
         {},
         {L"Dwell"},
         L"2",
         true},
        {"an axis beats an element",
         {{L"Kinetic Energy", 3, {{L"Shared", L"axis"}}}},
         {spectroscopy},
         {L"Shared"},
         L"axis",
         true},
        {"among axes the name given last wins",
         {{L"Channel number", 5, {{L"Voltage", L"12"}}}, {L"Kinetic Energy", 3, {{L"X_Ray_Voltage", L"15"}}}},
         {},
         {L"X_Ray_Voltage", L"Voltage"},
         L"12",
         true},
        {"among elements the first name wins",
         {{L"Channel number", 5}},
         {spectroscopy},
         {L"X_Ray_Voltage", L"Voltage"},
         L"15",
         true},
        {"Spectroscopy before LarkspanScanner",
         {{L"Channel number", 5}},
         {larkspan, spectroscopy},
         {L"Pass_Energy"},
         L"20",
         true},
        {"an empty alternate is skipped",
         {{L"Channel number", 5}},
         {larkspan},
         {L"Missing", L"", L"Line_Scan_Length"},
         L"4",
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scenario scenario(test.axes, test.instances);
        // Reads the axes and instances into the processor's maps, so it has to come before the
        // lookups.
        scenario.setUp();
        TestProcessor& processor = *scenario.processor;
        std::vector<std::wstring> names = test.names;
        // The lookup takes four names, and the cases give between one and three. The added places
        // are empty strings, which the lookup passes over like the empty alternate in the last
        // case.
        names.resize(4);
        // With false as the first argument a name that is not found yields an empty string instead
        // of an exception, so the absent cases can share this comparison.
        EXPECT_EQ(processor.getParameterValue(false, names[0], names[1], names[2], names[3]), test.expected);
        // hasParameter takes one name at a time, so the case counts as present when at least one
        // of its names is known. Empty names are left out of the question.
        bool present = false;
        for (const std::wstring& name : test.names) {
            present = present || (!name.empty() && processor.hasParameter(name));
        }
        EXPECT_EQ(present, test.present);
    }
}

TEST(ESpLookupTest, SeveralInstancesOfAnElement)
{
    struct Case {
        const char* name;
        std::vector<InstanceSpec> instances;
        std::wstring channelGroup;
        std::wstring expected;  // the instance whose parameters are read; empty: "Internal Error."
    };
    // Stores the instance's own name as the value of Which, so that looking up this one parameter
    // tells which instance was read.
    const auto of = [](const std::wstring& element, const std::wstring& instance) {
        return InstanceSpec{element, instance, {{L"Which", instance}}};
    };
    // The channel group decides between two instances of Spectroscopy or DeflectorScanner:
    // Detector_B_1.Counts leads to S_B and Detector_A_1 to D_A, while plain Counts fits neither
    // and leaves the first. For OctupoleControl and LarkspanScanner a second instance is an error.
    const std::vector<Case> cases = {
        {"two Spectroscopy: the first", {of(L"Spectroscopy", L"S_A"), of(L"Spectroscopy", L"S_B")}, L"Counts", L"S_A"},
        {"two Spectroscopy: the channel group's",
         {of(L"Spectroscopy", L"S_A"), of(L"Spectroscopy", L"S_B")},
         L"Detector_B_1.Counts",
         L"S_B"},
        {"two DeflectorScanner: the channel group's",
         {of(L"DeflectorScanner", L"D_A"), of(L"DeflectorScanner", L"D_B")},
         L"Detector_A_1",
         L"D_A"},
        {"two OctupoleControl", {of(L"OctupoleControl", L"O1"), of(L"OctupoleControl", L"O2")}, L"", L""},
        {"two LarkspanScanner", {of(L"LarkspanScanner", L"L1"), of(L"LarkspanScanner", L"L2")}, L"", L""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scenario scenario({{L"Channel number", 5}}, test.instances, L"ixps", test.channelGroup);
        LogCapture capture;
        if (test.expected.empty()) {
            // The instances are read during setUp, so the refusal comes from there and not from a
            // later lookup.
            EXPECT_EQ(thrownMessage<Base::Exception>([&] { scenario.setUp(); }), L"Internal Error.");
            EXPECT_THAT(LogTexts::traced(capture),
                        ElementsAre(MatchesRegex("Error: Invalid number of experiment element instances\\. - line "
                                                 "[0-9]+ in ESpDataProcessor\\.cpp"),
                                    "Error: Internal Error."));
            // The error log receives the general message alone; the cause with its source position
            // appears in the trace.
            EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: Internal Error."));
        } else {
            scenario.setUp();
            // The name is written in lower case on purpose, since element names match in any case.
            // The true makes an absent parameter throw, so a value that was not read cannot pass
            // as an empty string.
            EXPECT_EQ(scenario.processor->getParameterValue(true, L"which"), test.expected);
        }
    }
    // No bricklet record at all.
    Scenario scenario({{L"Channel number", 5}}, {});
    LogCapture capture;
    // Called directly and without setUp, because a scenario with no instances is enough to reach
    // the null test.
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { scenario.processor->readElementParameters(nullptr); }),
              L"Invalid data reference.");
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre(MatchesRegex("Error: Empty bricklet pointer\\. - line [0-9]+ in ESpDataProcessor\\.cpp"),
                            "Error: Invalid data reference."));
}

TEST(ESpLookupTest, MissingRequiredParameterIsTracedLoggedAndThrown)
{
    // The axis does hold the parameter, but in lower case. Axis names must match exactly, so the
    // required lookup below still fails.
    Scenario scenario({{L"Channel number", 5, {{L"work_function", L"4.5"}}}}, {});
    scenario.setUp();
    LogCapture capture;
    // Both names are tried, yet the message gives just the first one. It ends in a blank, which is
    // why the traced pattern below has two blanks before the dash.
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { scenario.processor->getParameterValue(true, L"Work_Function", L"Alias"); }),
              L"Parameter 'Work_Function' does not exist. ");
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre(MatchesRegex("Error: Parameter 'Work_Function' does not exist\\.  - line [0-9]+ in "
                                         "ESpDataProcessor\\.cpp"),
                            "Error: Parameter 'Work_Function' does not exist. "));
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture),
                ElementsAre("Error: Parameter 'Work_Function' does not exist. "));
    // The same name asked for as optional gives an empty string and does not throw.
    EXPECT_EQ(scenario.processor->getParameterValue(false, L"Work_Function"), L"");
}

TEST(ESpLookupTest, ActiveRegionKey)
{
    struct Case {
        const char* name;
        Texts parameters;
        std::wstring expected;  // empty: no key
    };
    // The key is the part after the dot of the id or region_id parameter whose value is the
    // current region. With region 7, id.2 = 7 gives 2, and the value "07 " matches as well, so a
    // leading zero and a trailing blank do not count. A name with more than two pieces is passed
    // over.
    const std::vector<Case> cases = {
        {"key id.2", {{L"Current_Acquisition_Region", L"7"}, {L"id.1", L"3"}, {L"id.2", L"7"}}, L"2"},
        {"key region_id.2", {{L"Current_Acquisition_Region", L"7"}, {L"Region_ID.2", L"07 "}}, L"2"},
        {"three pieces do not count", {{L"Current_Acquisition_Region", L"7"}, {L"id.2.1", L"7"}}, L""},
        {"another prefix does not count", {{L"Current_Acquisition_Region", L"7"}, {L"name.2", L"7"}}, L""},
        {"no match", {{L"Current_Acquisition_Region", L"7"}, {L"id.1", L"3"}}, L""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scenario scenario({{L"Channel number", 5}}, {{L"Spectroscopy", L"Spectro", test.parameters}});
        scenario.setUp();
        LogCapture capture;
        if (test.expected.empty()) {
            // One message serves the failing cases because each of them sets the current region to
            // 7.
            EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { scenario.processor->getActiveRegionKey(); }),
                      L"Cannot extract the active region index for the region ID >7<.");
            // Unlike a required parameter that is absent, this failure writes nothing to the
            // trace.
            EXPECT_THAT(LogTexts::traced(capture), IsEmpty());
        } else {
            EXPECT_EQ(scenario.processor->getActiveRegionKey(), test.expected);
        }
    }
}

TEST(ESpLookupTest, SplitLinesKeepsThePieceAfterTheLastLineEnd)
{
    using Lines = std::vector<Base::String>;
    // The number of pieces is the number of line ends plus one, so even an empty text gives one
    // empty piece. "one\ntwo\n" has two line ends and gives three pieces, the last of them empty.
    EXPECT_EQ(PlugIn::ESpDataProcessor::splitLines(L""), Lines({L""}));
    EXPECT_EQ(PlugIn::ESpDataProcessor::splitLines(L"one"), Lines({L"one"}));
    EXPECT_EQ(PlugIn::ESpDataProcessor::splitLines(L"one\ntwo\n"), Lines({L"one", L"two", L""}));
    EXPECT_EQ(PlugIn::ESpDataProcessor::splitLines(L"\n\nthree"), Lines({L"", L"", L"three"}));
}

}  // namespace
