// A spectrum and an image written through the result writer, loaded back through the store and
// processed through the session, as an export plug-in meets them: settings from the axes and the
// "Spectroscopy" element, raw values, corrections, channel order and result kinds.
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

#include "Support/WrittenBricklet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using WrittenBricklets::Axis;
using WrittenBricklets::Spec;

// The spectroscopy element "Spectro" with the parameters given.
void addSpectroscopy(Spec& spec, const std::vector<std::pair<std::wstring, std::wstring>>& parameters)
{
    // The instance name "Spectro" ties the element to its parameters: the same name must be the
    // first entry of each parameter below, while "Spectroscopy" is the element the processor looks
    // for.
    spec.elementInstances.push_back({L"Spectro", L"Spectroscopy", L"Spectrometers"});
    for (const auto& parameter : parameters) {
        spec.elementParameters.push_back({L"Spectro", parameter.first, L"", parameter.second});
    }
}

// A processor as the derived ones set themselves up: layout, element parameters, channel data and
// configuration, then the raw values.
class WrittenProcessor : public PlugIn::ESpDataProcessor {
public:
    // The record is kept by reference, so it must outlive the processor; a temporary passed here
    // would leave getBricklet with a dangling reference. The tests declare the written bricklet,
    // the session and the record before the processor, which is therefore destroyed first.
    WrittenProcessor(Kestrelle::Session* session, const PlugIn::BrickletInfo& info)
        : PlugIn::ESpDataProcessor(session), m_info(info)
    {
        _axisInfo = PlugIn::getAxisInfo(info.getBricklet(), session);
        readElementParameters(&info);
        readChannelEnables();
        readDispersionFactors();
        readNormalisationFactors();
        // Loaded as written, without corrections. The tests apply those one by one to be able to
        // check each stage.
        loadRawData(info.getBricklet(), _rawValues);
    }
    ~WrittenProcessor() override = default;

    void* getBricklet() override { return m_info.getBricklet(); }
    PlugIn::CountedValues& getEnergyTypeData(int set, int energyType) override
    {
        // The pointer is dereferenced without a test, so _data has to be set and must hold this
        // set and energy type before a result is asked for.
        return *_data->getEnergyTypeData(set, energyType);
    }

    using PlugIn::ESpDataProcessor::_axisInfo;
    using PlugIn::ESpDataProcessor::_channelCorrections;
    using PlugIn::ESpDataProcessor::_data;
    using PlugIn::ESpDataProcessor::_demScanParameters;
    using PlugIn::ESpDataProcessor::_escaScanParameters;
    using PlugIn::ESpDataProcessor::_maxDispersionFactor;
    using PlugIn::ESpDataProcessor::_rawValues;

private:
    const PlugIn::BrickletInfo& m_info;
};

PlugIn::BrickletInfo recordOf(Store::BrickletDescriptor* descriptor, int multiplexTechnique)
{
    PlugIn::BrickletInfo info;
    info.setBricklet(descriptor);
    info.setTechnique(L"ixps");
    // Both tests use the image type, the spectrum too; they differ in the axes of the bricklet and
    // the multiplex technique passed in.
    info.setType(Kestrelle::Session::BTC_ESpImageMap);
    info.setMultiplexTechnique(multiplexTechnique);
    return info;
}

TEST(ESpEndToEndTest, SweptSpectrum)
{
    // Four channels 0.5 eV apart at pass energy 10 over ten 1 eV readouts from 0 eV, values
    // 10 (readout + 1) + channel; the merged points from 3 eV are those of the hand table of the
    // corrections test.
    Spec spec;
    spec.axes = {Axis{L"Channel number", 4, L"linear", 0.0, 1.0, L""},
                 Axis{L"Kinetic Energy", 10, L"linear", 0.0, 1.0, L"eV"}};
    spec.channel = L"Counts";
    spec.unit = L"cnt";
    // The channel loop is the inner one because the channel axis comes first in the chain. The
    // first readout is 10, 11, 12, 13 and the last 100, 101, 102, 103.
    for (int readout = 0; readout < 10; ++readout) {
        for (int channel = 0; channel < 4; ++channel) {
            spec.values.push_back(10 * (readout + 1) + channel);
        }
    }
    // A factor times the pass energy is the shift of a channel: 0.05 times 10 eV gives the 0.5 eV
    // between neighbours, 0.15 gives 1.5 eV for the last one.
    spec.axisParameters[L"Channel number"] =
        L"Dispersion_Factor.0,0,,Double;Dispersion_Factor.1,0.05,,Double;Dispersion_Factor.2,0.1,,Double;"
        L"Dispersion_Factor.3,0.15,,Double;Normalisation_Factor.0,1,,Double;Normalisation_Factor.1,1,,Double;"
        L"Normalisation_Factor.2,1,,Double;Normalisation_Factor.3,1,,Double";
    spec.axisParameters[L"Kinetic Energy"] = L"Work_Function,4.25,eV,Double;Pass_Energy,10,eV,Double";
    // Work_Function is given here as 9 and on the kinetic axis as 4.25, to show which of the two
    // is taken.
    addSpectroscopy(spec,
                    {{L"Intensity_Calculation_Coefficient_A", L"0.5"},
                     {L"Intensity_Calculation_Coefficient_B", L"2"},
                     {L"Event_Size_Correction_Factor", L"1"},
                     {L"Work_Function", L"9"}});
    WrittenBricklets::WrittenBricklet written(spec);
    Kestrelle::Session session;
    const PlugIn::BrickletInfo info = recordOf(written.descriptor(), 3);
    WrittenProcessor processor(&session, info);

    EXPECT_THAT(processor._channelCorrections._dispersionFactors, ElementsAre(0.0, 0.05, 0.1, 0.15));
    EXPECT_DOUBLE_EQ(processor._maxDispersionFactor, 0.15);
    EXPECT_THAT(processor._channelCorrections._normalisationFactors, ElementsAre(1, 1, 1, 1));
    // No Enable_Channel parameter is written, so all four channels count as enabled.
    EXPECT_EQ(processor._channelCorrections._channelEnabled, std::vector<bool>(4, true));
    // Ten readouts of four channels. The test must stop on another size, as the steps below rely
    // on this grouping.
    ASSERT_EQ(processor._rawValues.size(), 40u);

    // A reference to the processor's own record, not a copy: the fields set by hand below are the
    // ones its methods work with.
    Base::ESpESCAScanParameters& record = processor._escaScanParameters;
    processor.readConfigParameters(record, info);
    EXPECT_DOUBLE_EQ(record._workFunction, 4.25);  // the kinetic axis's own
    EXPECT_DOUBLE_EQ(record._intensityCoefficientA, 0.5);
    EXPECT_EQ(record._eventSizeCorrectionFactor, 1.0);

    const Kestrelle::Session::AxisDescriptor energy = processor._axisInfo.getKineticAxis()->descriptor;
    record._numChannels = 4;
    record._sumScanPts = energy.valueCount;
    record._numOutputPts = 8;
    // The output starts 3 eV into the scan, so even the channel shifted by 1.5 eV has readouts on
    // both sides of the energy it needs.
    record._startEnergy = 3.0;
    record._scanStartEnergy = energy.physicalStart;
    record._stepEnergy = energy.physicalIncrement;
    // Ten readouts span nine steps, so the scan ends at 9 eV.
    record._scanEndEnergy = energy.physicalStart + 9 * energy.physicalIncrement;
    // The value arrives as text, and std::stod throws if it is empty or no number, so a missing
    // Pass_Energy ends the test here.
    record._caeCrrValue = std::stod(processor.getParameterValue(true, L"Pass_Energy"));
    processor.completeAxisParameters();
    const PlugIn::AxisParameters& channelAxis = processor._axisInfo.getChannelNumberAxis()->parameters;
    // Neither End_Energy nor Dispersion_Slope is in the parameters written for the channel axis,
    // so finding them shows that they were added afterwards.
    EXPECT_EQ(channelAxis.at(L"End_Energy").unit, L"eV");
    EXPECT_EQ(channelAxis.count(L"Dispersion_Slope"), 1u);
    EXPECT_EQ(processor.getOutputPointCount(), 4);

    PlugIn::CountedValues spectrum;
    // Works on a copy, because the raw values are needed unchanged for the sorting check at the
    // end.
    spectrum.values = processor._rawValues;
    processor.correctDeadTime(record, spectrum.values);
    processor.correctEventSize(record, spectrum.values);
    processor.normaliseChannels(record, spectrum.values);
    // Has to come last: it merges the 40 channel values into 8 energy points, after which nothing
    // can be corrected per channel.
    processor.correctDispersion(record, spectrum);
    // At 3 eV the channels contribute their values at 3, 2.5, 2 and 1.5 eV: 40 + 36 + 32 + 28 =
    // 136. Each further eV adds 10 per channel, hence steps of 40. The eighth point lies at 10 eV,
    // beyond the last readout, and stays 0. The plain sums also show that the three steps before
    // left the counts alone.
    EXPECT_THAT(spectrum.values, ElementsAre(136, 176, 216, 256, 296, 336, 376, 0));

    // The raw channels in position order (received 0 1 2 3 are positions 3 2 1 0).
    processor.createChannelSortMap(4);
    std::vector<double> sorted;
    processor.sortData(processor._rawValues, sorted);
    EXPECT_THAT(std::vector<double>(sorted.begin(), sorted.begin() + 8), ElementsAre(13, 12, 11, 10, 23, 22, 21, 20));
}

TEST(ESpEndToEndTest, PeakAndBackgroundImage)
{
    // Two channels, the energy axis first (peak, background 1), then 3 x 2 pixels. A channel counts
    // 500 (the second 500 + pixel) at the peak and 250 at the background; at dwell time 1 s and dead
    // time 1 ms, v becomes floor(1000 v / (1000 - v) + 0.5): 500 gives 1000, 501 gives 1004, 250 gives
    // 333.
    Spec spec;
    spec.axes = {Axis{L"Channel number", 2, L"linear", 0.0, 1.0, L""},
                 Axis{L"Kinetic Energy", 2, L"linear", 100.0, 1.0, L"eV"}, Axis{L"X", 3}, Axis{L"Y", 2}};
    spec.channel = L"Counts";
    spec.unit = L"cnt";
    for (int pixel = 0; pixel < 6; ++pixel) {
        // Four values per pixel: both channels at the peak, then both at the background. Only the
        // second channel's peak varies, so each pixel can be told apart in the results.
        spec.values.insert(spec.values.end(), {500, 500 + pixel, 250, 250});
    }
    addSpectroscopy(spec,
                    {{L"Counter_Dead_Time_Sec", L"0.001"},
                     {L"Work_Function", L"4"},
                     {L"Intensity_Calculation_Coefficient_A", L"1"},
                     {L"Intensity_Calculation_Coefficient_B", L"1"}});
    WrittenBricklets::WrittenBricklet written(spec);
    Kestrelle::Session session;
    const PlugIn::BrickletInfo info = recordOf(written.descriptor(), PlugIn::BrickletInfo::EnergyAxisFirst);
    WrittenProcessor processor(&session, info);

    Base::ESpDEMScanParameters& sets = processor._demScanParameters;
    processor.readConfigParameters(sets, info);
    EXPECT_DOUBLE_EQ(sets._counterDeadTime, 0.001);
    // The bricklet has no set parameters, so the single set is filled in by hand, with one entry
    // in each list. The second background is disabled but still needs its entry to keep the lists
    // equally long.
    sets._setIds = {1};
    sets._setEnabled = {true};
    sets._background1Enabled = {true};
    sets._background2Enabled = {false};
    sets._peakEnergies = {100};
    sets._background1Energies = {101};
    sets._background2Energies = {0};
    sets._dwellTimes = {1.0};
    sets._dataLayout = 1;
    // Two raw values per energy step, one for each channel; with the 3 x 2 pixels and two energies
    // this accounts for all 24 values.
    sets._rawCount = 2;
    sets._axisLength1 = 3;
    sets._axisLength2 = 2;
    // Changes the values in place, and must run before the image sums the channels: the correction
    // is not linear, so correcting a sum would give other numbers.
    processor.correctImageDeadTime(sets, processor._rawValues);
    EXPECT_THAT(std::vector<double>(processor._rawValues.begin(), processor._rawValues.begin() + 8),
                ElementsAre(1000, 1000, 333, 333, 1000, 1004, 333, 333));

    PlugIn::ESpImageData* image = processor.createImageData<PlugIn::ESpImageData>();
    image->setData(&session, &info, &processor._rawValues, &sets);
    // An empty selection means all channels, as the sums below show: 1000 + 1000 = 2000 for the
    // first pixel.
    image->sumSelectedChannels({});
    EXPECT_EQ(processor.calculateResult(0, 0), std::make_pair(true, 1));
    EXPECT_THAT(processor.getResult().values, ElementsAre(2000, 2004, 2008, 2012, 2016, 2020));
    EXPECT_EQ(processor.calculateResult(0, 4), std::make_pair(true, 1));
    // Peak minus background 1, both summed over the channels: 2000 - (333 + 333) = 1334 for the
    // first pixel and 2020 - 666 = 1354 for the last.
    EXPECT_THAT(processor.getResult().values, ElementsAre(1334, 1338, 1342, 1346, 1350, 1354));
    EXPECT_EQ(processor.getResult().count, 6);
    // A kind that cannot be calculated is reported by false, and the previous result with its 6
    // values stays in place, so callers must look at the flag and not at the result.
    EXPECT_EQ(processor.calculateResult(0, 3), std::make_pair(false, 0));
    EXPECT_EQ(processor.getResult().count, 6);
    // The argument is the index of the set, as in calculateResult, not its id, which is 1 here.
    EXPECT_TRUE(processor.isSetEnabled(0));
}

}  // namespace
