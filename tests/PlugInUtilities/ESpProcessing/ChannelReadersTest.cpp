// The per-channel detector parameters read by numbered name, what they add beside the axes, and
// the acquisition values completed beside the axes for the exporters.
#include "ProcessorFixture.h"

#include "Main/Imaging/Channels/ChannelOrder.h"
#include "PlugIns/Utilities/Transmission/TransmissionValues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace ESpProcessingFixture;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Values = std::map<std::wstring, std::wstring>;

// Each case gives numbered factors beside the element, and in one case beside the channel-number
// axis too, then compares the list, the maximum, the texts left beside both axes and the fitted
// line. Suffixes count from 0 without a gap: with 0 to 4 and 6 given, 5 is missing, so 6 reaches
// neither the list nor the axis. Names match whatever their case, and dispersion_factor.0 arrives
// beside the axis as Dispersion_Factor.0.
TEST(ESpChannelReadersTest, DispersionFactors)
{
    struct Case {
        const char* name;
        Texts element;
        // Entries the axis holds before the read, which win over the element: with 3 in the
        // element and -9 here for suffix 1, the list gets -9 and the axis keeps it.
        Texts channelAxis;
        std::vector<double> factors;
        // The largest magnitude, not the largest value: 0.5 and -0.7 give 0.7, 1 and -9 give 9,
        // and no factor gives 0.
        double maximum;
        Values channelAxisAfter;
    };
    const std::vector<Case> cases = {
        {"suffixes 0 to 4 and 6 give five factors",
         {{L"Dispersion_Factor.0", L"1"},
          {L"Dispersion_Factor.1", L"2"},
          {L"Dispersion_Factor.2", L"3"},
          {L"Dispersion_Factor.3", L"4"},
          {L"Dispersion_Factor.4", L"5"},
          {L"Dispersion_Factor.6", L"7"}},
         {},
         {1, 2, 3, 4, 5},
         5,
         {{L"Dispersion_Factor.0", L"1"},
          {L"Dispersion_Factor.1", L"2"},
          {L"Dispersion_Factor.2", L"3"},
          {L"Dispersion_Factor.3", L"4"},
          {L"Dispersion_Factor.4", L"5"}}},
        {"0.5 and -0.7 give 0.7",
         {{L"dispersion_factor.0", L"0.5"}, {L"Dispersion_Factor.1", L"-0.7"}},
         {},
         {0.5, -0.7},
         0.7,
         {{L"Dispersion_Factor.0", L"0.5"}, {L"Dispersion_Factor.1", L"-0.7"}}},
        {"an axis entry is neither replaced nor copied over",
         {{L"Dispersion_Factor.0", L"1"}, {L"Dispersion_Factor.1", L"3"}},
         {{L"Dispersion_Factor.1", L"-9"}},
         {1, -9},
         9,
         {{L"Dispersion_Factor.0", L"1"}, {L"Dispersion_Factor.1", L"-9"}}},
        {"no factor", {}, {}, {}, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scenario scenario({{L"Channel number", 5, test.channelAxis}, {L"Kinetic Energy", 3}},
                          {{L"Spectroscopy", L"Spectro", test.element}});
        scenario.setUp();
        TestProcessor& processor = *scenario.processor;
        processor.readDispersionFactors();
        EXPECT_THAT(processor._channelCorrections._dispersionFactors, ElementsAreArray(test.factors));
        EXPECT_DOUBLE_EQ(processor._maxDispersionFactor, test.maximum);
        // The whole map is compared, so an entry too many fails just as a missing one does.
        EXPECT_EQ(valuesOf(processor._axisInfo.getChannelNumberAxis()->parameters), test.channelAxisAfter);
        EXPECT_THAT(processor._axisInfo.getKineticAxis()->parameters, IsEmpty());
        // The line goes through the factors in position order.
        std::vector<double> ordered = test.factors;
        // Reorders in place, so it works on a copy; the list checked above stays in received
        // order.
        reorderFromCentre(ordered);
        const auto line = PlugIn::fitChannelLine({}, ordered);
        // The expected line comes from the same helpers, so this pins the order of the factors and
        // the storing of the result, not the fit itself; the fixed numbers after the loop do that.
        // EXPECT_DOUBLE_EQ fails on NaN, so the case without factors must leave real numbers too.
        EXPECT_DOUBLE_EQ(processor._channelCorrections._dispersionSlope, line.first);
        EXPECT_DOUBLE_EQ(processor._channelCorrections._dispersionLineConstant, line.second);
    }
    // Three factors in received order 1, 0, 2 lie on the line 0 + 1 * channel number in position order.
    Scenario line({{L"Channel number", 3}},
                  {{L"Spectroscopy",
                    L"Spectro",
                    {{L"Dispersion_Factor.0", L"2"}, {L"Dispersion_Factor.1", L"1"}, {L"Dispersion_Factor.2", L"3"}}}});
    // Received as 2, 1, 3, the factors become 1, 2, 3 in position order. Slope 1 with constant 0
    // then means that channel numbers count from 1; counting from 0 would give a constant of 1.
    line.setUp();
    line.processor->readDispersionFactors();
    EXPECT_DOUBLE_EQ(line.processor->_channelCorrections._dispersionSlope, 1.0);
    // An absolute tolerance, because EXPECT_DOUBLE_EQ around 0 accepts hardly any rounding error
    // left by the fit.
    EXPECT_NEAR(line.processor->_channelCorrections._dispersionLineConstant, 0.0, 1e-12);
}

// Runs both readers on one scenario, so each case also shows that neither writes beside the
// other's axis: factors go to the channel-number axis, enables to the kinetic one. The spelling is
// chosen number by number: factor 0 may come from Normalisation and factor 1 from Normalization,
// yet both are kept beside the axis under the first spelling.
TEST(ESpChannelReadersTest, NormalisationFactorsAndChannelEnables)
{
    struct Case {
        const char* name;
        Texts element;
        // Sets how many flags are made, whatever number of enables is given: 3 points without an
        // enable give three true flags, 9 points give nine.
        int channelPoints;
        std::vector<double> normalisation;
        std::vector<bool> enabled;
        Values channelAxisAfter;
        // The enables keep their received text: "0" and "TRUE" stay as they are here, while the
        // flags hold false and true.
        Values kineticAxisAfter;
    };
    const std::vector<Case> cases = {
        {"Normalization read when Normalisation is missing",
         {{L"Normalisation_Factor.0", L"1.5"}, {L"Normalization_Factor.1", L"2.5"}},
         3,
         {1.5, 2.5},
         {true, true, true},
         {{L"Normalisation_Factor.0", L"1.5"}, {L"Normalisation_Factor.1", L"2.5"}},
         {}},
        {"enables go beside the kinetic axis",
         {{L"Enable_Channel.0", L"true"}, {L"Enable_Channel.1", L"0"}, {L"enable_channel.2", L"TRUE"}},
         3,
         {},
         {true, false, true},
         {},
         {{L"Enable_Channel.0", L"true"}, {L"Enable_Channel.1", L"0"}, {L"Enable_Channel.2", L"TRUE"}}},
        {"no enable and nine channel points give nine flags", {}, 9, {}, std::vector<bool>(9, true), {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scenario scenario({{L"Channel number", test.channelPoints}, {L"Kinetic Energy", 3}},
                          {{L"Spectroscopy", L"Spectro", test.element}});
        scenario.setUp();
        TestProcessor& processor = *scenario.processor;
        processor.readNormalisationFactors();
        processor.readChannelEnables();
        EXPECT_THAT(processor._channelCorrections._normalisationFactors, ElementsAreArray(test.normalisation));
        // Compares the length as well as the flags, which ties the count to the channel points.
        EXPECT_EQ(processor._channelCorrections._channelEnabled, test.enabled);
        EXPECT_EQ(valuesOf(processor._axisInfo.getChannelNumberAxis()->parameters), test.channelAxisAfter);
        EXPECT_EQ(valuesOf(processor._axisInfo.getKineticAxis()->parameters), test.kineticAxisAfter);
    }
    {
        // Without a channel-number axis no flag is made up.
        Scenario noAxis({{L"Kinetic Energy", 3}}, {});
        noAxis.setUp();
        noAxis.processor->readChannelEnables();
        EXPECT_THAT(noAxis.processor->_channelCorrections._channelEnabled, IsEmpty());
    }
    // A channel axis that claims more points than the bricklet holds makes no flags.
    Scenario huge({{L"Channel number", 2000000000}}, {});
    huge.setUp();
    // The limit is set on the processor before the read: 2000000000 points against a capacity of
    // 16 must end in the exception, not in an attempt to allocate that many flags.
    huge.processor->setDataCapacity(16);
    EXPECT_THROW(huge.processor->readChannelEnables(), PlugIn::BrickletProcException);
}

// Checks which values go beside which axis. The energies, background sets and dwell time of the
// element, the scan energies and dispersion line of the processor and the scanner's line length
// each have their own target, and entries an axis already holds are kept.
TEST(ESpChannelReadersTest, CompleteAxisParameters)
{
    // Set 1 has no Enable_DEM_Background_Energy_2.1, while set 2 is complete, so the expected
    // values can tell a loop that stops at the first incomplete set from one that skips it.
    const Texts spectroscopy = {{L"DEM_CAE_CRR_Mode", L"1"},
                                {L"DEM_CAE_CRR_Value", L"4"},
                                {L"Dwell_Time", L"0.2"},
                                {L"Start_Energy", L"100"},
                                {L"End_Energy", L"110"},
                                {L"DEM_Peak_Energy.0", L"50"},
                                {L"DEM_Background_Energy_1.0", L"45"},
                                {L"DEM_Background_Energy_2.0", L"55"},
                                {L"Enable_DEM_Background_Energy_1.0", L"true"},
                                {L"Enable_DEM_Background_Energy_2.0", L"false"},
                                {L"DEM_Peak_Energy.1", L"60"},
                                {L"DEM_Background_Energy_1.1", L"58"},
                                {L"DEM_Background_Energy_2.1", L"62"},
                                {L"Enable_DEM_Background_Energy_1.1", L"true"},
                                {L"DEM_Peak_Energy.2", L"70"},
                                {L"DEM_Background_Energy_1.2", L"68"},
                                {L"DEM_Background_Energy_2.2", L"72"},
                                {L"Enable_DEM_Background_Energy_1.2", L"true"},
                                {L"Enable_DEM_Background_Energy_2.2", L"true"}};
    const Values set0 = {{L"DEM_Peak_Energy.0", L"50"},
                         {L"DEM_Background_Energy_1.0", L"45"},
                         {L"DEM_Background_Energy_2.0", L"55"},
                         {L"Enable_DEM_Background_Energy_1.0", L"true"},
                         {L"Enable_DEM_Background_Energy_2.0", L"false"}};
    // Set 1 lacks its second enable: its four names are inserted, set 2 is not visited.
    Values kinetic = set0;
    // DEM_CAE_CRR_Mode and DEM_CAE_CRR_Value of the element arrive under other names,
    // Transmission_Mode and Transmission_Value, with their texts unchanged.
    kinetic.insert({{L"DEM_Peak_Energy.1", L"60"},
                    {L"DEM_Background_Energy_1.1", L"58"},
                    {L"DEM_Background_Energy_2.1", L"62"},
                    {L"Enable_DEM_Background_Energy_1.1", L"true"},
                    {L"Transmission_Mode", L"1"},
                    {L"Transmission_Value", L"4"},
                    {L"Dwell_Time", L"0.2"}});

    struct Case {
        const char* name;
        double start;
        double end;
        Texts kineticAxis;
        // Whether the start and end energy differ enough to be written beside the channel axis.
        // Doubles near 100 lie about 1.4e-14 apart, so 100.00000000000003 is two steps above 100
        // and counts as equal.
        bool energies;
        Values kineticAfter;
    };
    // Expected when the axis already holds DEM_CAE_CRR_Value and the first peak energy. The 8
    // stays and no Transmission_Value is added next to it, while Transmission_Mode still comes.
    // Peak energy 0 stays 51, and the other four names of set 0 are still inserted.
    Values keptKinetic = kinetic;
    keptKinetic[L"DEM_CAE_CRR_Value"] = L"8";
    keptKinetic.erase(L"Transmission_Value");
    keptKinetic[L"DEM_Peak_Energy.0"] = L"51";
    // The axis already holds the first peak energy: set 0 is incomplete, and the loop ends after it.
    for (const auto& name : {L"DEM_Peak_Energy.1", L"DEM_Background_Energy_1.1", L"DEM_Background_Energy_2.1",
                             L"Enable_DEM_Background_Energy_1.1"}) {
        keptKinetic.erase(name);
    }
    const std::vector<Case> cases = {
        {"different energies", 100.0, 110.0, {}, true, kinetic},
        {"equal energies within 4 units in the last place", 100.0, 100.00000000000003, {}, false, kinetic},
        {"entries of the axis stay",
         100.0,
         110.0,
         {{L"DEM_CAE_CRR_Value", L"8"}, {L"DEM_Peak_Energy.0", L"51"}},
         true,
         keptKinetic},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scenario scenario(
            {{L"Channel number", 5}, {L"Kinetic Energy", 3, test.kineticAxis}, {L"Energy_Index", 2}, {L"Index", 4}},
            {{L"Spectroscopy", L"Spectro", spectroscopy},
             {L"DeflectorScanner", L"Deflector", {{L"Line_Scan_Length", L"2e-6"}}}});
        scenario.setUp();
        TestProcessor& processor = *scenario.processor;
        // The channel axis takes its energies from these fields, not from the element's texts, so
        // the cases can vary them while the element stays the same.
        processor._escaScanParameters._scanStartEnergy = test.start;
        processor._escaScanParameters._scanEndEnergy = test.end;
        // Set by hand, so the test does not depend on readDispersionFactors having run.
        processor._channelCorrections._dispersionSlope = 0.25;
        processor._channelCorrections._dispersionLineConstant = -1.5;
        processor.completeAxisParameters();
        const PlugIn::AxisParameters& channel = processor._axisInfo.getChannelNumberAxis()->parameters;
        EXPECT_EQ(channel.count(L"Start_Energy"), test.energies ? 1u : 0u);
        EXPECT_EQ(channel.count(L"End_Energy"), test.energies ? 1u : 0u);
        if (test.energies) {
            EXPECT_EQ(channel.at(L"Start_Energy").unit, L"eV");
            EXPECT_EQ(channel.at(L"Start_Energy").type, 2);
            // The value is kept as text, so it is compared as a number and its formatting is left
            // open.
            EXPECT_DOUBLE_EQ(std::stod(channel.at(L"End_Energy").value), test.end);
        }
        for (const auto& name : {L"Dispersion_Slope", L"Dispersion_Line_Constant"}) {
            // Ends the test if the entry is missing, before at() is asked for it below.
            ASSERT_EQ(channel.count(name), 1u) << Base::String(name).getString(false);
            // The dispersion line is written in every case; only its unit depends on the energies,
            // being eV when they differ.
            EXPECT_EQ(channel.at(name).unit, test.energies ? L"eV" : L"");
            EXPECT_EQ(channel.at(name).type, 2);
        }
        EXPECT_DOUBLE_EQ(std::stod(channel.at(L"Dispersion_Slope").value), 0.25);
        EXPECT_DOUBLE_EQ(std::stod(channel.at(L"Dispersion_Line_Constant").value), -1.5);
        EXPECT_EQ(valuesOf(processor._axisInfo.getKineticAxis()->parameters), test.kineticAfter);
        // These energies are the element's texts, so they are there even in the case where the
        // channel axis gets none.
        EXPECT_EQ(valuesOf(processor._axisInfo.getEnergyIndexAxis()->parameters),
                  Values({{L"Start_Energy", L"100"}, {L"End_Energy", L"110"}, {L"Dwell_Time", L"0.2"}}));
        EXPECT_EQ(valuesOf(processor._axisInfo.getIndexAxis()->parameters), Values({{L"Line_Scan_Length", L"2e-6"}}));
    }
    // The LarkspanScanner's line length comes before the DeflectorScanner's; an axis entry stays.
    {
        // There is no Spectroscopy element and no channel or kinetic axis here, so the call must
        // also get through with only the index axis to complete.
        Scenario both({{L"Index", 4}},
                      {{L"LarkspanScanner", L"Larkspan", {{L"Line_Scan_Length", L"1"}}},
                       {L"DeflectorScanner", L"Deflector", {{L"Line_Scan_Length", L"2"}}}});
        both.setUp();
        both.processor->completeAxisParameters();
        EXPECT_EQ(valuesOf(both.processor->_axisInfo.getIndexAxis()->parameters),
                  Values({{L"Line_Scan_Length", L"1"}}));
    }
    Scenario kept({{L"Index", 4, {{L"Line_Scan_Length", L"3"}}}},
                  {{L"LarkspanScanner", L"Larkspan", {{L"Line_Scan_Length", L"1"}}}});
    kept.setUp();
    kept.processor->completeAxisParameters();
    EXPECT_EQ(valuesOf(kept.processor->_axisInfo.getIndexAxis()->parameters), Values({{L"Line_Scan_Length", L"3"}}));
}

// The argument names the trigger of an entry, and the result is the entry that follows that one,
// not the one following the named axis.
TEST(ESpChannelReadersTest, EntryAfterATriggeredAxis)
{
    Scenario scenario({{L"Channel number", 5}, {L"Kinetic Energy", 3}, {L"Index", 2}}, {});
    scenario.setUp();
    const PlugIn::AxisInfo& layout = scenario.processor->_axisInfo;
    // "Channel number" is triggered by "Kinetic Energy": the entry after it is "Kinetic Energy".
    ASSERT_NE(layout.getEntryAfter(L"Kinetic Energy"), nullptr);
    EXPECT_EQ(layout.getEntryAfter(L"Kinetic Energy")->name, L"Kinetic Energy");
    EXPECT_EQ(layout.getEntryAfter(L"Index")->name, L"Index");
    EXPECT_EQ(layout.getEntryAfter(L""), nullptr);  // the root is the last entry
    // A name that triggers no entry gives null rather than an exception, so callers have to check
    // the result.
    EXPECT_EQ(layout.getEntryAfter(L"Elsewhere"), nullptr);
}

}  // namespace
