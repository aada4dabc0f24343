// The scan record of a spectrum or region and the stitching record, read from axes and the
// "Spectroscopy" element of the fake session.
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"
#include "SpectraFixture.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace SpectraFixture;
using Record = Base::ESpESCAScanParameters;

// A processor set up over a spectrum as the spectra processors set themselves up.
class ScanProbe : public PlugIn::ESpDataProcessor {
public:
    ScanProbe(Kestrelle::Session* session, const PlugIn::Spectra& spectra)
        : PlugIn::ESpDataProcessor(session), m_spectra(spectra)
    {
        setDataCapacity(1 << 16);
        _axisInfo = PlugIn::getAxisInfo(getBricklet(), session);
        readElementParameters(spectra.getBrickletInfo(0));
    }
    void* getBricklet() override { return m_spectra.getBrickletInfo(0)->getBricklet(); }

    using PlugIn::ESpDataProcessor::_channelCorrections;
    using PlugIn::ESpDataProcessor::_escaScanParameters;

private:
    const PlugIn::Spectra& m_spectra;
};

struct ScanCase {
    const char* name;
    std::vector<SpectrumAxis> axes;
    Texts spectroscopy;
    std::function<void(const Record&, const ScanProbe&)> check;
    std::wstring thrown = {};  // empty: nothing thrown
    std::wstring technique = L"xps";
};

// Two axes: 4 channels, and an energy axis holding the parameters given.
std::vector<SpectrumAxis> plainAxes(Texts energy)
{
    return {SpectrumAxis{L"Channel number", 4}, SpectrumAxis{L"Kinetic Energy", 10, 100.0, 0.5, energy}};
}

Texts plainEnergies(Texts more = {})
{
    Texts energies = {{L"Start_Energy", L"100"}, {L"End_Energy", L"110"}, {L"Step_Energy", L"1"}};
    energies.insert(energies.end(), more.begin(), more.end());
    return energies;
}

// Region 3 of the measurement: the active region's settings under the region names.
Texts regionParameters(Texts more = {}, bool withSweeps = true)
{
    Texts region = {{L"Current_Acquisition_Region", L"12"},
                    {L"ID.3", L"12"},
                    {L"Start_Energy.3", L"200"},
                    {L"End_Energy.3", L"100"},
                    {L"Step_Energy.3", L"0.3"},
                    {L"CAE_CRR_Mode.3", L"0"},
                    {L"CAE_CRR_Value.3", L"20"},
                    {L"Enable_Divide_By_10_Mode.3", L"false"},
                    {L"Dwell_Time.3", L"0.1"}};
    if (withSweeps) {
        region.push_back({L"Sweeps.3", L"5"});
    }
    region.insert(region.end(), more.begin(), more.end());
    return region;
}

void runScanCases(const std::vector<ScanCase>& cases)
{
    for (const ScanCase& test : cases) {
        SCOPED_TRACE(test.name);
        SpectraScenario scenario(shapeOf(test.axes, test.spectroscopy), {{1, 2, 3, 4}}, test.technique);
        ScanProbe probe(&scenario.session, *scenario.spectra);
        Record record;
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { probe.readScanParameters(*scenario.spectra, record); }),
                  test.thrown.empty() ? std::wstring(nothingThrown) : test.thrown);
        if (test.check) {
            test.check(record, probe);
        }
    }
}

TEST(ESpScanParametersTest, PlainNames)
{
    runScanCases({
        {"a zero start on the axis takes the element's value",
         plainAxes({{L"Start_Energy", L"0"}, {L"End_Energy", L"500"}, {L"Step_Energy", L"1"}}),
         {{L"start_energy", L"400"}},
         [](const Record& r, const ScanProbe&) {
             EXPECT_EQ(r._startEnergy, 400);
             EXPECT_EQ(r._numOutputPts, 101);
         }},
        {"no mode is CRR",
         plainAxes(plainEnergies()),
         {},
         [](const Record& r, const ScanProbe&) { EXPECT_EQ(r._caeCrrMode, 1); }},
        {"Transmission_Mode 0 is CAE",
         plainAxes(plainEnergies({{L"Transmission_Mode", L"0"}})),
         {},
         [](const Record& r, const ScanProbe&) { EXPECT_EQ(r._caeCrrMode, 0); }},
        {"CAE_CRR_Mode 2 is CRR",
         plainAxes(plainEnergies({{L"CAE_CRR_Mode", L"2"}})),
         {},
         [](const Record& r, const ScanProbe&) { EXPECT_EQ(r._caeCrrMode, 1); }},
        {"both on axes: CAE_CRR_Mode decides",
         {SpectrumAxis{L"Channel number", 4, 0, 1, {{L"CAE_CRR_Mode", L"1"}}},
          SpectrumAxis{L"Kinetic Energy", 10, 100.0, 0.5, plainEnergies({{L"Transmission_Mode", L"0"}})}},
         {},
         [](const Record& r, const ScanProbe&) { EXPECT_EQ(r._caeCrrMode, 1); }},
        {"200 to 100 by 0.3 is 335 points",
         plainAxes({{L"Start_Energy", L"200"}, {L"End_Energy", L"100"}, {L"Step_Energy", L"0.3"}}),
         {},
         [](const Record& r, const ScanProbe&) { EXPECT_EQ(r._numOutputPts, 335); }},
        {"magnification absent is 2",
         plainAxes(plainEnergies()),
         {},
         [](const Record& r, const ScanProbe&) { EXPECT_EQ(r._magnificationMode, 2); }},
        {"magnification 3 is refused",
         plainAxes(plainEnergies({{L"Magnification_Mode", L"3"}})),
         {},
         nullptr,
         L"Invalid magnification mode."},
        {"a label with a blank",
         plainAxes(plainEnergies()),
         {{L"Transition_Label", L"Cu 2p3/2"}},
         [](const Record& r, const ScanProbe&) {
             EXPECT_EQ(r._species, L"Cu");
             EXPECT_EQ(r._transition, L"2p3/2");
         }},
        {"a label without a blank",
         plainAxes(plainEnergies()),
         {{L"Transition_Label", L"Cu2p"}},
         [](const Record& r, const ScanProbe&) {
             EXPECT_EQ(r._species, L"Cu");
             EXPECT_EQ(r._transition, L"2p");
         }},
        {"an ion scan reads the ion, not the label",
         plainAxes(plainEnergies()),
         {{L"Transition_Label", L"Cu2p"}, {L"Ion", L"He+"}},
         [](const Record& r, const ScanProbe&) {
             EXPECT_EQ(r._species, L"He+");
             EXPECT_EQ(r._transition, L"");
         },
         {},
         L"iss"},
        {"a chain of one axis",
         {SpectrumAxis{L"Channel number", 4, 0, 1, plainEnergies()}},
         {},
         nullptr,
         L"No valid axis information found. "},
        {"the axes give the layout",
         {SpectrumAxis{L"Channel number", 128},
          SpectrumAxis{L"Kinetic Energy", 50, 100.0, 0.5, plainEnergies({{L"Work_Function", L"4.5"}})}},
         {},
         [](const Record& r, const ScanProbe&) {
             EXPECT_EQ(r._numChannels, 128);
             EXPECT_EQ(r._sumScanPts, 50);
             EXPECT_EQ(r._numValues, 6400);
             EXPECT_EQ(r._extraAxisLength, 0);
             EXPECT_DOUBLE_EQ(r._scanStartEnergy, 104.5);
             EXPECT_DOUBLE_EQ(r._scanEndEnergy, 129);
             EXPECT_EQ(r._sweepCount, 1);
         }},
        {"dead time and event size go to the channel corrections",
         plainAxes(plainEnergies()),
         {{L"Counter_Dead_Time_Sec", L"0.002"}, {L"Event_Size_Correction_Factor", L"1.5"}},
         [](const Record&, const ScanProbe& p) {
             EXPECT_EQ(p._channelCorrections._counterDeadTime, 0.002);
             EXPECT_EQ(p._channelCorrections._eventSizeCorrectionFactor, 1.5);
         }},
    });
}

TEST(ESpScanParametersTest, AnEnergyStepThatSizesNothingSoundIsRefused)
{
    std::vector<ScanCase> cases;
    const std::vector<std::pair<const char*, Texts>> energies = {
        {"step 0", {{L"Start_Energy", L"100"}, {L"End_Energy", L"110"}, {L"Step_Energy", L"0"}}},
        {"a tiny step", {{L"Start_Energy", L"100"}, {L"End_Energy", L"110"}, {L"Step_Energy", L"1e-300"}}},
        {"an infinite width", {{L"Start_Energy", L"-1e308"}, {L"End_Energy", L"1e308"}, {L"Step_Energy", L"1"}}},
        {"a milliard points", {{L"Start_Energy", L"0"}, {L"End_Energy", L"1e9"}, {L"Step_Energy", L"1"}}},
        {"a negative step", {{L"Start_Energy", L"100"}, {L"End_Energy", L"110"}, {L"Step_Energy", L"-1"}}},
    };
    for (const auto& energy : energies) {
        cases.push_back({energy.first, plainAxes(energy.second), {}, nullptr, L"Invalid energy step."});
    }
    {
        // The first session of a process sets up logging; the capture has to come after that.
        SpectraScenario first(shapeOf(cases.front().axes, cases.front().spectroscopy), {{1, 2, 3, 4}},
                              cases.front().technique);
    }
    LogCapture capture;
    runScanCases(cases);
    EXPECT_THAT(LogTexts::traced(capture), testing::Contains(testing::StartsWith("Error: Invalid energy step ")));
}

TEST(ESpScanParametersTest, RegionNames)
{
    runScanCases({
        {"region 3", plainAxes({}), regionParameters({{L"Notes.3", L"A\nB"}, {L"Magnification_Mode.3", L"1"}}),
         [](const Record& r, const ScanProbe&) {
             EXPECT_EQ(r._acquisitionRegion, 3);
             EXPECT_EQ(r._startEnergy, 200);
             EXPECT_EQ(r._numOutputPts, 335);
             EXPECT_EQ(r._caeCrrMode, 0);
             EXPECT_EQ(r._caeCrrValue, 20);
             EXPECT_EQ(r._sweepCount, 5);
             EXPECT_EQ(r._notes, L"A B");
             EXPECT_EQ(r._magnificationMode, 1);
         }},
        {"a region without its sweeps", plainAxes({}), regionParameters({}, false), nullptr,
         L"Parameter 'Sweeps.3' does not exist. "},
        {"the plain step is not read for a region", plainAxes({{L"Step_Energy", L"0"}}), regionParameters(),
         [](const Record& r, const ScanProbe&) { EXPECT_EQ(r._stepEnergy, 0.3); }},
    });
}

TEST(ESpScanParametersTest, TheFittedWindowChangesTheProcessorsRecordOnly)
{
    // Channel, energy-index (one step) and curve-index axes, as many factors as flags.
    const std::vector<SpectrumAxis> axes = {
        SpectrumAxis{L"Channel number",
                     4,
                     0,
                     1,
                     {{L"Dispersion_Factor.0", L"-0.1"},
                      {L"Dispersion_Factor.1", L"0"},
                      {L"Dispersion_Factor.2", L"0.1"},
                      {L"Dispersion_Factor.3", L"0.2"}}},
        SpectrumAxis{L"Energy_Index",
                     1,
                     500,
                     1,
                     {{L"Centre_Energy", L"500"}, {L"Transmission_Mode", L"0"}, {L"Transmission_Value", L"10"}}},
        SpectrumAxis{L"Curve_Index", 2}};
    runScanCases({{"fitted", axes, {}, [](const Record& r, const ScanProbe& p) {
                       EXPECT_DOUBLE_EQ(r._scanStartEnergy, 500);  // the axis-derived value stays
                       // In position order the factors fall by 0.1 from 0.2: 500 + 10 x 0.2 at
                       // position 0, 500 + 10 x (0.2 - 0.3) at position 3.
                       EXPECT_DOUBLE_EQ(p._escaScanParameters._scanStartEnergy, 502);
                       EXPECT_DOUBLE_EQ(p._escaScanParameters._scanEndEnergy, 499);
                   }}});
}

TEST(ESpScanParametersTest, StitchParameters)
{
    struct Case {
        const char* name;
        Texts channel;
        Texts energy;
        Texts spectroscopy;
        std::function<void(const PlugIn::StitchParameters&)> check;
        std::wstring thrown = {};
    };
    const Texts factors = {
        {L"Dispersion_Factor.0", L"-1"}, {L"Dispersion_Factor.1", L"0"}, {L"Dispersion_Factor.2", L"2"}};
    const auto with = [](Texts first, const Texts& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const std::vector<Case> cases = {
        {"flags, factors and window",
         with(factors,
              {{L"Enable_Channel.0", L"true"},
               {L"Enable_Channel.2", L"1"},
               {L"Normalisation_Factor.1", L"0.5"},
               {L"Normalization_Factor.2", L"9"}}),
         {{L"Transmission_Value", L"20"},
          {L"Start_Energy", L"100"},
          {L"End_Energy", L"120"},
          {L"Detector_Energy_Range", L"12"}},
         {},
         [](const PlugIn::StitchParameters& p) {
             EXPECT_EQ(p._channelEnabled, (std::vector<bool>{true, false, true}));
             EXPECT_EQ(p._normalisationFactors, (std::vector<double>{0, 0.5, 0}));
             EXPECT_EQ(p._dispersionFactors, (std::vector<double>{-1, 0, 2}));
             EXPECT_EQ(p._passEnergy, 20);
             EXPECT_EQ(p._energyWindow, 30);
             EXPECT_EQ(p._minDispersion, -1);
             EXPECT_EQ(p._maxDispersion, 2);
             EXPECT_EQ(p._startEnergy, 100);
             EXPECT_EQ(p._referenceEnergy, 100);
             EXPECT_EQ(p._endEnergy, 120);
             EXPECT_EQ(p._detectorEnergyRange, 12);
         }},
        {"channels outside the axis are skipped; '-1' names channel 0",
         with(factors,
              {{L"Enable_Channel.1000000", L"true"},
               {L"Enable_Channel.99999999999", L"true"},
               {L"Enable_Channel.-1", L"true"}}),
         {{L"Transmission_Value", L"20"}},
         {},
         [](const PlugIn::StitchParameters& p) {
             EXPECT_EQ(p._channelEnabled, (std::vector<bool>{true, false, false}));
         }},
        {"the pass energy from the element",
         factors,
         {},
         {{L"CAE_Value", L"7"}},
         [](const PlugIn::StitchParameters& p) { EXPECT_EQ(p._passEnergy, 7); }},
        {"no pass energy", factors, {}, {}, nullptr, L"Invalid pass energy."},
        {"no dispersion factors", {}, {{L"Transmission_Value", L"20"}}, {}, nullptr, L"Invalid dispersion factors."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<SpectrumAxis> axes = {SpectrumAxis{L"Channel number", 3, 0, 1, test.channel},
                                                SpectrumAxis{L"Energy_Index", 5, 0, 1, test.energy}};
        SpectraScenario scenario(shapeOf(axes, test.spectroscopy), {{1, 2, 3}});
        ScanProbe probe(&scenario.session, *scenario.spectra);
        probe.readDispersionFactors();
        PlugIn::StitchParameters parameters;
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { probe.readStitchParameters(parameters); }),
                  test.thrown.empty() ? std::wstring(nothingThrown) : test.thrown);
        if (test.check) {
            test.check(parameters);
        }
    }

    // Without a channel-number axis nothing is read.
    SpectraScenario scenario(shapeOf({SpectrumAxis{L"Energy_Index", 5}, SpectrumAxis{L"Kinetic Energy", 2}}, {}),
                             {{1}});
    ScanProbe probe(&scenario.session, *scenario.spectra);
    PlugIn::StitchParameters parameters;
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { probe.readStitchParameters(parameters); }),
              L"Invalid channel count value.");
}

}  // namespace
