// The configuration part of the scan records: which parameter fills which field, what a missing or
// empty one gives, the source branch by technique, and the comments.
#include "ProcessorFixture.h"

#include "Base/Core/Exception.h"
#include "Base/Values/Value.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ESpProcessingFixture;
using testing::ElementsAre;
using testing::IsEmpty;

// The entries each readable case starts from. Without Work_Function or coefficient A the read
// throws, so a case about an optional field would never reach its check.
const Texts required = {{L"Work_Function", L"4.5"},
                        {L"Intensity_Calculation_Coefficient_A", L"1.25"},
                        {L"Intensity_Calculation_Coefficient_B", L"-0.5"}};

// Takes the first list by value, so the shared one stays unchanged. Nothing is merged: a name in
// both lists would stand there twice, so the cases add only new names.
Texts with(Texts texts, const Texts& more)
{
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

// Each case reads one scenario into a record with preset fields and checks only the fields it is
// about. Parameters can come from the element, the kinetic axis or a later axis, and the cases
// settle which source and which of several names wins.
TEST(ESpConfigParametersTest, FieldsFromParameters)
{
    struct Case {
        const char* name;
        Texts element;
        // Beats both other places for the same name: 4.2 here wins over 4.9 on the later axis and
        // 4.5 in the element.
        Texts kineticAxis;
        // For two names of one field the rule differs by place. In the element X_Ray_Voltage 15
        // wins over Voltage 12, but with 15 on the kinetic axis and Voltage 12 here, the field
        // gets 12.
        Texts laterAxis;
        std::wstring technique;
        std::function<void(const Base::ESpConfigParameters&)> check;
    };
    const std::vector<Case> cases = {
        {"the kinetic axis's work function beats a later axis",
         required,
         {{L"Work_Function", L"4.2"}},
         {{L"Work_Function", L"4.9"}},
         L"ixps",
         [](const auto& r) { EXPECT_DOUBLE_EQ(r._workFunction, 4.2); }},
        {"the element's work function without axes holding it",
         required,
         {},
         {},
         L"ixps",
         [](const auto& r) { EXPECT_DOUBLE_EQ(r._workFunction, 4.5); }},
        {"absent optional fields and the defaults that change",
         required,
         {},
         {},
         L"ixps",
         [](const auto& r) {
             // Only an absent aperture gives 0; one that is present with the text "0" gives 1, as
             // the next case shows.
             EXPECT_EQ(r._aperture, 0);
             EXPECT_EQ(r._eventSizeCorrectionFactor, 0.0);
             EXPECT_FALSE(r._useIntensityCoefficients);
             EXPECT_EQ(r._sourceComment, L"");
             EXPECT_EQ(r._xRayVoltage, 0.0);
             EXPECT_EQ(r._sourceAnalyserAngle, -3.0);  // left alone
             // The coefficients are read even though the flag for using them is false.
             EXPECT_DOUBLE_EQ(r._intensityCoefficientA, 1.25);
             EXPECT_DOUBLE_EQ(r._intensityCoefficientB, -0.5);
         }},
        {"aperture \"0\" gives 1",
         with(required, {{L"Aperture", L"0"}}),
         {},
         {},
         L"ixps",
         [](const auto& r) { EXPECT_EQ(r._aperture, 1); }},
        {"aperture empty gives 1",
         with(required, {{L"Aperture", L""}}),
         {},
         {},
         L"ixps",
         [](const auto& r) { EXPECT_EQ(r._aperture, 1); }},
        {"use coefficients TRUE",
         with(required, {{L"Use_Intensity_Calculation_Coefficients", L"TRUE"}}),
         {},
         {},
         L"ixps",
         [](const auto& r) { EXPECT_TRUE(r._useIntensityCoefficients); }},
        {"every plain field",
         with(required,
              {{L"Source_Comment", L"Al K alpha"},
               {L"Source_Phi", L"1"},
               {L"Source_Theta", L"2"},
               {L"Sample_Comment", L"gold"},
               {L"Sample_Position_X", L"3"},
               {L"Sample_Position_Y", L"4"},
               {L"Sample_Position_Z", L"5"},
               {L"Sample_Surface_Normal_Phi", L"6"},
               {L"Sample_Surface_Normal_Theta", L"7"},
               {L"Entrance_Slit", L"1 mm"},
               {L"Exit_Slit", L"2 mm"},
               {L"Counter_Dead_Time_Sec", L"1e-8"},
               {L"Event_Size_Correction_Factor", L"2"},
               {L"Spectrometer_Comment", L"new detector"},
               {L"Power", L"300"},
               {L"Ion", L"He+"},
               {L"Scattering_Angle", L"135"},
               {L"Source_Analyser_Angle", L"54.7"},
               {L"Angle", L"60"}}),
         {},
         {},
         L"ixps",
         [](const auto& r) {
             // Every parameter has its own value, so a field filled from the wrong one shows up.
             // Texts are taken over as they are, units included, and numbers are parsed, also in
             // the form 1e-8.
             EXPECT_EQ(r._sourceComment, L"Al K alpha");
             EXPECT_EQ(r._sourcePhi, 1);
             EXPECT_EQ(r._sourceTheta, 2);
             EXPECT_EQ(r._sampleComment, L"gold");
             EXPECT_EQ(r._samplePositionX, 3);
             EXPECT_EQ(r._samplePositionY, 4);
             EXPECT_EQ(r._samplePositionZ, 5);
             EXPECT_EQ(r._sampleSurfaceNormalPhi, 6);
             EXPECT_EQ(r._sampleSurfaceNormalTheta, 7);
             EXPECT_EQ(r._entranceSlit, L"1 mm");
             EXPECT_EQ(r._exitSlit, L"2 mm");
             EXPECT_DOUBLE_EQ(r._counterDeadTime, 1e-8);
             EXPECT_EQ(r._eventSizeCorrectionFactor, 2);
             EXPECT_EQ(r._spectrometerComment, L"new detector");
             // Comes from the parameter named plain Power.
             EXPECT_EQ(r._xRayPower, 300);
             EXPECT_EQ(r._ion, L"He+");
             EXPECT_EQ(r._scatteringAngle, 135);
             EXPECT_DOUBLE_EQ(r._sourceAnalyserAngle, 54.7);  // the element's first name wins
         }},
        {"X_Ray_Voltage and Voltage in the element: the first name",
         with(required, {{L"X_Ray_Voltage", L"15"}, {L"Voltage", L"12"}}),
         {},
         {},
         L"ixps",
         [](const auto& r) { EXPECT_EQ(r._xRayVoltage, 15); }},
        {"X_Ray_Voltage and Voltage among the axes: the last name",
         required,
         {{L"X_Ray_Voltage", L"15"}},
         {{L"Voltage", L"12"}},
         L"ixps",
         [](const auto& r) { EXPECT_EQ(r._xRayVoltage, 12); }},
        {"iss_corvane takes the electron branch",
         with(required,
              {{L"Electron_Source_Energy", L"3000"},
               {L"Beam_Current", L"2e-9"},
               {L"Electron_Source_Current", L"5"},
               {L"Ion_Source_Energy", L"1000"}}),
         {},
         {},
         L"iss_corvane",
         [](const auto& r) {
             EXPECT_EQ(r._electronSourceEnergy, 3000);
             // Beam_Current, 2e-9, is preferred to Electron_Source_Current, 5, when the element
             // holds both.
             EXPECT_DOUBLE_EQ(r._electronSourceCurrent, 2e-9);
             EXPECT_EQ(r._ionSourceEnergy, -1);  // the other branch's fields keep their values
         }},
        {"iss_tolvik takes the ion branch",
         with(required, {{L"Electron_Source_Energy", L"3000"}, {L"Primary_Energy", L"1000"}, {L"Current", L"7"}}),
         {},
         {},
         L"iss_tolvik",
         [](const auto& r) {
             // Primary_Energy fills the ion energy here, and the element's Electron_Source_Energy
             // of 3000 is ignored in this branch.
             EXPECT_EQ(r._ionSourceEnergy, 1000);
             EXPECT_EQ(r._ionSourceCurrent, 7);
             EXPECT_EQ(r._electronSourceEnergy, -1);
         }},
        {"other techniques take the electron source",
         with(required, {{L"Electron_Source_Energy", L"10"}, {L"Current", L"7"}}),
         {},
         {},
         L"xps_tolvik",
         [](const auto& r) {
             EXPECT_EQ(r._electronSourceEnergy, 10);
             // The same parameter, Current, filled the ion current in the case before: the
             // technique decides which field it goes to.
             EXPECT_EQ(r._electronSourceCurrent, 7);
             EXPECT_EQ(r._ionSourceEnergy, -1);
         }},
        {"corvane without beam parameters keeps the fields",
         required,
         {},
         {},
         L"sam",
         [](const auto& r) {
             // Beam parameters are optional: their absence neither throws nor resets the fields to
             // 0.
             EXPECT_EQ(r._electronSourceEnergy, -1);
             EXPECT_EQ(r._electronSourceCurrent, -1);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scenario scenario(
            {{L"Channel number", 5}, {L"Kinetic Energy", 3, test.kineticAxis}, {L"Root", 1, test.laterAxis}},
            {{L"Spectroscopy", L"Spectro", test.element}}, test.technique);
        scenario.setUp();
        Base::ESpConfigParameters record;
        // Preset to values that no case supplies, so a field left alone can be told from one that
        // was written, even with 0.
        record._sourceAnalyserAngle = -3.0;
        record._electronSourceEnergy = -1;
        record._electronSourceCurrent = -1;
        record._ionSourceEnergy = -1;
        scenario.processor->readConfigParameters(record, scenario.info);
        test.check(record);
    }
}

// Two kinds of failure with two exception types: a required parameter that is missing gives a
// BrickletProcException naming it, and one that is present but cannot be parsed gives a
// ValueException quoting its text. An optional parameter such as Source_Phi may be absent, but
// once given it has to be readable.
TEST(ESpConfigParametersTest, MissingAndUnreadableParameters)
{
    struct Case {
        const char* name;
        Texts element;
        // Compared in full, including the blank at the end of the messages about missing
        // parameters.
        std::wstring message;
        bool valueError;
    };
    const std::vector<Case> cases = {
        {"no work function",
         {{L"Intensity_Calculation_Coefficient_A", L"1"}, {L"Intensity_Calculation_Coefficient_B", L"1"}},
         L"Parameter 'Work_Function' does not exist. ",
         false},
        {"no coefficient A",
         {{L"Work_Function", L"4"}, {L"Intensity_Calculation_Coefficient_B", L"1"}},
         L"Parameter 'Intensity_Calculation_Coefficient_A' does not exist. ",
         false},
        {"use coefficients empty", with(required, {{L"Use_Intensity_Calculation_Coefficients", L""}}),
         L"Failed to initialise Boolean value object: >< is not a boolean value representation", true},
        {"a number that is none", with(required, {{L"Source_Phi", L"north"}}),
         L"Failed to initialise Double value object: >north< is not a floating point value representation", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The only axis carries no parameters, so a missing work function cannot be supplied from
        // there.
        Scenario scenario({{L"Channel number", 5}}, {{L"Spectroscopy", L"Spectro", test.element}});
        scenario.setUp();
        Base::ESpConfigParameters record;
        // Wrapped in a lambda so that the read runs inside thrownMessage, which has to catch what
        // it throws.
        const auto read = [&] { scenario.processor->readConfigParameters(record, scenario.info); };
        // The exception type is a template argument, fixed at compile time, so the flag has to
        // choose between two calls.
        if (test.valueError) {
            EXPECT_EQ(thrownMessage<Base::ValueException>(read), test.message);
        } else {
            EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(read), test.message);
        }
    }
}

// Comments are split at line breaks. Creation lines are added to those the record already has,
// whereas each data comment becomes a list of lines of its own.
TEST(ESpConfigParametersTest, CommentsAreAppendedAsLines)
{
    {
        Scenario scenario({{L"Channel number", 5}}, {{L"Spectroscopy", L"Spectro", required}});
        // The comments belong to the session's entry for this handle, not to the parameters of the
        // element.
        scenario.session.at(scenario.handle).creationComment = L"made\nby hand";
        scenario.session.at(scenario.handle).dataComments = {L"first", L"one\ntwo\nthree"};
        scenario.setUp();
        Base::ESpConfigParameters record;
        // A line from before the read must survive in front: "kept" is followed by "made" and "by
        // hand".
        record._creationComment = {L"kept"};
        scenario.processor->readConfigParameters(record, scenario.info);
        EXPECT_THAT(record._creationComment, ElementsAre(L"kept", L"made", L"by hand"));
        // Two comments give two lists, of one and three lines. The check ends the test on another
        // size, since the next lines index into the list.
        ASSERT_EQ(record._dataComments.size(), 2u);
        EXPECT_THAT(record._dataComments[0], ElementsAre(L"first"));
        EXPECT_THAT(record._dataComments[1], ElementsAre(L"one", L"two", L"three"));
    }
    // No comments: one empty creation line, no data comment.
    Scenario bare({{L"Channel number", 5}}, {{L"Spectroscopy", L"Spectro", required}});
    bare.setUp();
    Base::ESpConfigParameters empty;
    bare.processor->readConfigParameters(empty, bare.info);
    // A creation comment of size 1 therefore does not prove that one was given, while an empty
    // list of data comments does mean there were none.
    EXPECT_THAT(empty._creationComment, ElementsAre(L""));
    EXPECT_THAT(empty._dataComments, IsEmpty());
}

}  // namespace
