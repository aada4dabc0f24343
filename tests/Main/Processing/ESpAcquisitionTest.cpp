#include "ESpFixtures.h"

#include "Support/LogCapture.h"

#include "Base/Values/Double.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace ESpFixtures;

bool traced(const LogCapture& capture, const std::string& text)
{
    for (const std::string& line : capture.getTraceMessages(Base::Error)) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(ESpAcquisition, TableOfParameterCases)
{
    struct Case {
        const char* name;
        Sets sets;
        int regionIndex;
        std::function<void(const Inspected&)> check;
        const char* tracedText;
    };
    const Case cases[] = {
        {"region lists of a whole scan",
         {{}, elements(L"Dwell_Time", {L"0.1", L"0.2"})},
         -1,
         [](const Inspected& p) {
             EXPECT_EQ(p.regionDwellTimes, (std::vector<double>{0.1, 0.2}));
             EXPECT_EQ(p.dwellTime, 0.1);
         },
         nullptr},
        {"elements 0 and 2",
         {{}, {{L"Dwell_Time.0", L"0.1"}, {L"Dwell_Time.2", L"0.3"}}},
         -1,
         [](const Inspected& p) { EXPECT_EQ(p.regionDwellTimes, (std::vector<double>{0.1, 0.0})); },
         "Wrong index, corrupt data: dwell times"},
        {"lists from the energy-axis set only, scalars from Spectroscopy",
         {elements(L"Dwell_Time", {L"5", L"6", L"7"}) + Parameters{{L"Start_Energy", L"42"}},
          elements(L"Dwell_Time", {L"0.1", L"0.2"}) + elements(L"Start_Energy", {L"11", L"12"})},
         -1,
         [](const Inspected& p) {
             EXPECT_EQ(p.regionDwellTimes, (std::vector<double>{0.1, 0.2}));
             EXPECT_EQ(p.regionStartEnergies, (std::vector<double>{11, 12}));
             EXPECT_EQ(p.startEnergy, 42);
         },
         nullptr},
        {"no fallback of lists while there is an energy-axis set",
         {elements(L"Dwell_Time", {L"5", L"6"}), {{L"Step_Energy", L"0.5"}}},
         -1,
         [](const Inspected& p) {
             EXPECT_TRUE(p.regionDwellTimes.empty());
             EXPECT_EQ(p.stepEnergy, 0.5);
         },
         nullptr},
        {"lists from Spectroscopy without an energy-axis set",
         {elements(L"Dwell_Time", {L"5", L"6"})},
         -1,
         [](const Inspected& p) { EXPECT_EQ(p.regionDwellTimes, (std::vector<double>{5, 6})); },
         nullptr},
        {"a region takes its own element",
         {{}, elements(L"Start_Energy", {L"10", L"20", L"30", L"40"}) + elements(L"Dwell_Time", {L"1", L"2", L"3"}) +
                  elements(L"CAE_CRR_Value", {L"5", L"6", L"7"}) + elements(L"Transmission_Mode", {L"0", L"0", L"1"})},
         2,
         [](const Inspected& p) {
             EXPECT_EQ(p.startEnergy, 30);
             EXPECT_EQ(p.dwellTime, 3);
             EXPECT_EQ(p.transmissionValue, 7);
             EXPECT_EQ(p.transmissionMode, L"CRR");
             EXPECT_TRUE(p.regionStartEnergies.empty());
         },
         nullptr},
        {"a region whose set holds one element",
         {{}, {{L"Start_Energy.0", L"10"}}},
         2,
         [](const Inspected& p) { EXPECT_EQ(p.startEnergy, 10); },
         nullptr},
        {"centre between start and end",
         {{{L"Start_Energy", L"100"}, {L"End_Energy", L"200"}}},
         -1,
         [](const Inspected& p) { EXPECT_EQ(p.centreEnergy, 150); },
         nullptr},
        {"snapshot step half the detector range",
         {{{L"Detector_Energy_Range", L"8"}}},
         -1,
         [](const Inspected& p) {
             EXPECT_EQ(p.getSnapshotStepEnergy(), 4);
             EXPECT_EQ(p.detectorEnergyRange, 8);
         },
         nullptr},
        {"width without end energy",
         {{{L"Detector_Energy_Range", L"8"}, {L"Start_Energy", L"10"}}},
         -1,
         [](const Inspected& p) { EXPECT_EQ(p.energyWidth, 8); },
         nullptr},
        {"width without start energy",
         {{{L"Detector_Energy_Range", L"8"}, {L"End_Energy", L"50"}}},
         -1,
         [](const Inspected& p) { EXPECT_EQ(p.energyWidth, 8); },
         nullptr},
        {"width of start and end",
         {{{L"Detector_Energy_Range", L"8"}, {L"Start_Energy", L"10"}, {L"End_Energy", L"50"}}},
         -1,
         [](const Inspected& p) { EXPECT_EQ(p.energyWidth, 40); },
         nullptr},
        {"mode 1 is CRR, and the settings are complete",
         {{{L"Transmission_Mode", L"1"}, {L"Transmission_Value", L"4"}, {L"Excitation_Energy", L"1486.6"}}},
         -1,
         [](const Inspected& p) {
             EXPECT_EQ(p.transmissionMode, L"CRR");
             EXPECT_TRUE(p.analyserSettingsComplete);
             EXPECT_EQ(p.passEnergy, 0);
             double value = 0, centre = 0, excitation = 0;
             bool cae = true;
             EXPECT_TRUE(p.getAnalyserSettings(value, centre, excitation, cae));
             EXPECT_EQ(value, 4);
             EXPECT_EQ(excitation, 1486.6);
             EXPECT_FALSE(cae);
         },
         nullptr},
        {"mode 0 is CAE, the pass energy the value",
         {{{L"CAE_CRR_Mode", L"0"}, {L"CAE_CRR_Value", L"20"}}},
         -1,
         [](const Inspected& p) {
             EXPECT_EQ(p.transmissionMode, L"CAE");
             EXPECT_EQ(p.getPassEnergy(), 20);
             EXPECT_FALSE(p.analyserSettingsComplete);
         },
         nullptr},
        {"the text CRR reads as 0",
         {{{L"Transmission_Mode", L"CRR"}}},
         -1,
         [](const Inspected& p) { EXPECT_EQ(p.transmissionMode, L"CAE"); },
         nullptr},
        {"region modes decide by their first element",
         {{}, elements(L"Transmission_Mode", {L"1", L"0"}) + elements(L"Transmission_Value", {L"3", L"4"})},
         -1,
         [](const Inspected& p) {
             EXPECT_EQ(p.regionTransmissionModes, (std::vector<Base::String>{L"CRR", L"CAE"}));
             EXPECT_EQ(p.transmissionMode, L"CRR");
             EXPECT_EQ(p.transmissionValue, 3);
         },
         nullptr},
        {"DEM dwell time hides SEM dwell time",
         {{{L"DEM_Dwell_Time", L"0.01"}, {L"SEM_Dwell_Time", L"0.02"}}},
         -1,
         [](const Inspected& p) {
             EXPECT_EQ(p.regionDwellTimes, (std::vector<double>{0.01}));
             EXPECT_EQ(p.dwellTime, 0.01);
         },
         nullptr},
        {"DEM dwell time only without a dwell-time list",
         {{}, elements(L"Dwell_Time", {L"0.5"}) + Parameters{{L"DEM_Dwell_Time", L"0.01"}}},
         -1,
         [](const Inspected& p) { EXPECT_EQ(p.regionDwellTimes, (std::vector<double>{0.5})); },
         nullptr},
        {"scalars and the defaults",
         {{{L"Event_Size_Correction_Factor", L"2"}, {L"Counter_Dead_Time_Sec", L"1e-8"}, {L"Work_Function", L"4.5"},
           {L"Start_Energy", L"12"}, {L"First_Snapshot_Centre_Energy", L"13"}}},
         -1,
         [](const Inspected& p) {
             EXPECT_EQ(p.eventSizeCorrectionFactor, 2);
             EXPECT_EQ(p.counterDeadTime, 1e-8);
             EXPECT_EQ(p.getStartEnergyParameter(), 12);
             EXPECT_EQ(p.getFirstSnapshotCentreEnergy(), 13);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bricklet region(ESpFixtures::region(2, 2, std::vector<int32_t>(4, 1), c.sets),
                              Store::BrickletDescriptor::ESpRegion, c.regionIndex);
        ProcessedBrickletData data = region.data();
        Inspected processor(&data);
        LogCapture capture;
        processor.readAcquisitionParameters();
        c.check(processor);
        if (c.tracedText != nullptr) {
            EXPECT_TRUE(traced(capture, c.tracedText));
        } else {
            EXPECT_TRUE(capture.getTraceMessages(Base::Error).empty());
        }
    }
}

TEST(ESpAcquisition, ThresholdStartOnlyForOneBricklet)
{
    Sets sets;
    sets.curveAxis = {{L"Threshold_Start", L"0.25"}, {L"Threshold_Step", L"0.5"}};
    const Bricklet bricklet(snapshots(2, 1, 2, std::vector<int32_t>(4, 1), sets),
                            Store::BrickletDescriptor::ESpSnapshotSequence);
    ProcessedBrickletData one = bricklet.data();
    Inspected single(&one);
    single.readAcquisitionParameters();
    EXPECT_TRUE(single.hasThreshold());
    EXPECT_EQ(single.thresholdStart, 0.25);
    EXPECT_EQ(single.thresholdStep, 0.5);

    ProcessedBrickletData two = bricklet.data();
    two.setBricklets({bricklet.descriptor(), bricklet.descriptor()});
    Inspected combined(&two);
    combined.readAcquisitionParameters();
    EXPECT_FALSE(combined.hasThreshold());
    EXPECT_EQ(combined.thresholdStart, 0);
    EXPECT_EQ(combined.thresholdStep, 0.5);
}

TEST(ESpAcquisition, ParameterWithoutValueCountsAsNotFound)
{
    const Bricklet region(ESpFixtures::region(2, 2, std::vector<int32_t>(4, 1), {}), Store::BrickletDescriptor::ESpRegion);
    // The store's tree, with its own lookup open so that a parameter can lose its value.
    struct OpenParameters : Store::ExpParameters {
        using Store::ExpParameters::findParameter;
    } parameters;
    parameters.addParameter(L"Spectroscopy", L"Start_Energy", L"", Base::Double(100));
    parameters.addParameter(L"Spectroscopy", L"End_Energy", L"", Base::Double(200));
    parameters.addParameter(L"Spectroscopy", L"Centre_Energy", L"", Base::Double(5));
    *parameters.findParameter(L"Spectroscopy", L"Centre_Energy") = Store::ExpParameter(L"Centre_Energy", L"", nullptr);
    ASSERT_EQ(parameters.getParameter(L"Spectroscopy", L"Centre_Energy")->getValue(), nullptr);
    const Store::ExpParameters* written = region.descriptor()->getExpElParameters();
    region.descriptor()->setExpElParameters(&parameters);
    ProcessedBrickletData data = region.data();
    Inspected processor(&data);
    processor.readAcquisitionParameters();
    region.descriptor()->setExpElParameters(const_cast<Store::ExpParameters*>(written));
    EXPECT_EQ(processor.centreEnergy, 150);
}

}  // namespace
