// The peak/background sets and the multipoint layout of image and multipoint scan records.
#include "DEMFixture.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DEMFixture::joined;
using DEMFixture::Texts;
using ESpProcessingFixture::Scenario;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::MatchesRegex;

// Set i with its energies only (no id, no flags).
Texts setEnergies(int index)
{
    const std::wstring n = std::to_wstring(index);
    // The energy texts are the same for each index and only the suffix changes, so setEnergies(1)
    // gives DEM_Peak_Energy.1 = 10 as well. Cases built from it show which sets are found, not
    // whether one set's energies are mixed up with another's; for that, setParameters gives
    // energies that differ by set.
    return {{L"DEM_Peak_Energy." + n, L"10"},
            {L"DEM_Background_Energy_1." + n, L"11"},
            {L"DEM_Background_Energy_2." + n, L"12"}};
}

// These names carry no set suffix, so they serve each set that has no value of its own. This is
// why 20 turns up once per set in the expected values, and why the dwell time list can have a full
// length although no case names a Dwell_Time.
const Texts sharedSetTexts = {{L"CAE_CRR_Value", L"20"}, {L"DEM_Dwell_Time", L"0.1"}};

// Parallel lists: entry i of each belongs to the i-th set found, which need not be the set with
// suffix i. A default object stands for a record without sets. An empty peaks list means that the
// peak energies are not compared, not that none are expected.
struct ExpectedSets {
    std::vector<int32_t> ids;
    std::vector<bool> enabled;
    std::vector<bool> background1;
    std::vector<bool> background2;
    std::vector<int32_t> modes;
    std::vector<double> values;
    std::vector<double> peaks = {};
};

// Covers how the sets are found and where their values come from. The search starts at suffix 0
// and ends at the first suffix with neither an id nor an enable flag: with an id for set 1 but
// nothing for set 0 the lists stay empty. In the first case set 0 takes its id 5, set 1 has only a
// flag and takes its index 1 as id, and the energies of set 3 add nothing.
TEST(ESpDEMScanParametersTest, PeakBackgroundSets)
{
    // A non-empty thrown text turns the case into an exception check, and expected is then
    // ignored.
    struct Case {
        const char* name;
        Texts element;
        Texts axis;  // parameters of the kinetic axis
        ExpectedSets expected;
        std::wstring thrown = L"";
    };
    // The transmission mode picks the name the value is read from: mode 1 takes DEM_CRR_Value (3),
    // mode 0 takes DEM_CAE_Value (4), and without these both take the shared CAE_CRR_Value (20).
    // With no mode given, 1 is expected. Flags accept "1" and "TRUE" as well as "true", and a
    // disabled set keeps its place in the lists. In the case with axis parameters the axis also
    // wins over the element: value 6 rather than 20, peak 2 rather than 10.
    const std::vector<Case> cases = {
        {"an id for set 0, an enable flag for set 1, nothing for set 2",
         joined({{{L"Peak_Background_Set_ID.0", L"5"}, {L"Enable_Peak_Background_Set.1", L"true"}},
                 setEnergies(0),
                 setEnergies(1),
                 setEnergies(3),
                 sharedSetTexts}),
         {},
         {{5, 1}, {true, true}, {false, false}, {false, false}, {1, 1}, {20, 20}}},
        {"no set 0", joined({setEnergies(1), {{L"Peak_Background_Set_ID.1", L"2"}}, sharedSetTexts}), {}, {}},
        {"SEM set flag with an SEM id",
         joined({{{L"Enable_SEM_PB_Set.0", L"1"}, {L"Sem_Id.0", L"7"}}, setEnergies(0), sharedSetTexts}),
         {},
         {{7}, {true}, {false}, {false}, {1}, {20}}},
        {"a disabled set with both SEM background flags",
         joined({{{L"Enable_Peak_Background_Set.0", L"false"},
                  {L"Enable_SEM_Background_Energy_1.0", L"1"},
                  {L"Enable_SEM_Background_Energy_2.0", L"TRUE"}},
                 setEnergies(0),
                 sharedSetTexts}),
         {},
         {{0}, {false}, {true}, {true}, {1}, {20}}},
        {"a negative id is skipped, the scan goes on",
         joined({{{L"Peak_Background_Set_ID.0", L"-1"}, {L"Peak_Background_Set_ID.1", L"3"}},
                 setEnergies(1),
                 sharedSetTexts}),
         {},
         {{3}, {true}, {false}, {false}, {1}, {20}}},
        {"no background-1 energy",
         {{L"Peak_Background_Set_ID.0", L"1"}, {L"DEM_Peak_Energy.0", L"10"}},
         {},
         {},
         L"Parameter 'DEM_Background_Energy_1.0' does not exist. "},
        {"retard ratio mode of the set",
         joined({{{L"Peak_Background_Set_ID.0", L"1"},
                  {L"Transmission_Mode.0", L"1"},
                  {L"DEM_CRR_Value", L"3"},
                  {L"DEM_CAE_Value", L"4"},
                  {L"DEM_Dwell_Time", L"1"}},
                 setEnergies(0)}),
         {},
         {{1}, {true}, {false}, {false}, {1}, {3}}},
        {"analyser energy mode of the set",
         joined({{{L"Peak_Background_Set_ID.0", L"1"},
                  {L"Transmission_Mode.0", L"0"},
                  {L"DEM_CRR_Value", L"3"},
                  {L"DEM_CAE_Value", L"4"},
                  {L"DEM_Dwell_Time", L"1"}},
                 setEnergies(0)}),
         {},
         {{1}, {true}, {false}, {false}, {0}, {4}}},
        {"only CAE_CRR_Value, retard ratio",
         joined(
             {{{L"Peak_Background_Set_ID.0", L"1"}, {L"Transmission_Mode.0", L"1"}}, setEnergies(0), sharedSetTexts}),
         {},
         {{1}, {true}, {false}, {false}, {1}, {20}}},
        {"only CAE_CRR_Value, analyser energy",
         joined(
             {{{L"Peak_Background_Set_ID.0", L"1"}, {L"Transmission_Mode.0", L"0"}}, setEnergies(0), sharedSetTexts}),
         {},
         {{1}, {true}, {false}, {false}, {0}, {20}}},
        {"a global mode: only the text 0 means analyser energy",
         joined({{{L"Peak_Background_Set_ID.0", L"1"}, {L"SEM_CAE_CRR_Mode", L"CAE"}}, setEnergies(0), sharedSetTexts}),
         {},
         {{1}, {true}, {false}, {false}, {1}, {20}}},
        {"SEM names beat DEM names among the axes",
         joined({setEnergies(0), sharedSetTexts}),
         {{L"Peak_Background_Set_ID.0", L"9"},
          {L"Sem_Id.0", L"8"},
          {L"DEM_Peak_Energy.0", L"1"},
          {L"SEM_Peak_Energy.0", L"2"},
          {L"DEM_CAE_CRR_Value", L"5"},
          {L"SEM_CAE_CRR_Value", L"6"}},
         {{8}, {true}, {false}, {false}, {1}, {6}, {2}}},
        {"an id that is no number",
         joined({{{L"Peak_Background_Set_ID.0", L"abc"}}, setEnergies(0), sharedSetTexts}),
         {},
         {},
         L"Failed to initialise Integer value object: >abc< is not an integer value representation"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own session and record, so neither parameters nor list entries carry
        // over from the case before.
        Scenario scenario({{L"Kinetic Energy", 1, test.axis}}, {{L"Spectroscopy", L"Spectro", test.element}});
        scenario.setUp();
        Base::ESpDEMParameters record;
        // After an exception the state of the record is left unspecified here, so only the message
        // is compared and the list checks are skipped.
        if (!test.thrown.empty()) {
            EXPECT_EQ(thrownMessage([&] { scenario.processor->readPeakBackgroundSets(record); }), test.thrown);
            continue;
        }
        scenario.processor->readPeakBackgroundSets(record);
        const ExpectedSets& sets = test.expected;
        EXPECT_EQ(record._setIds, sets.ids);
        EXPECT_EQ(record._setEnabled, sets.enabled);
        EXPECT_EQ(record._background1Enabled, sets.background1);
        EXPECT_EQ(record._background2Enabled, sets.background2);
        EXPECT_EQ(record._caeCrrModes, sets.modes);
        EXPECT_EQ(record._caeCrrValues, sets.values);
        // The one case that states peaks is the one where SEM and DEM names compete; elsewhere the
        // energies are the fixed texts of setEnergies and only their number is checked below.
        if (!sets.peaks.empty()) {
            EXPECT_EQ(record._peakEnergies, sets.peaks);
        }
        // Every per-set list has one entry per set.
        const size_t count = sets.ids.size();
        // Readers of the record use one index for all lists, so a list that is shorter or longer
        // than the ids would pair values with the wrong set. This also holds for zero sets, where
        // each list must be empty.
        for (const size_t size :
             {record._peakEnergies.size(), record._background1Energies.size(), record._background2Energies.size(),
              record._peakLabels.size(), record._peakLabelSuffixes.size(), record._dwellTimes.size()}) {
            EXPECT_EQ(size, count);
        }
        // No case gives a suffix, yet the list must still hold one empty string per set rather
        // than stay empty.
        EXPECT_EQ(record._peakLabelSuffixes, std::vector<Base::String>(count));
        // No case supplies a magnification mode or an excitation, so these show the values left
        // when the parameters are absent.
        EXPECT_EQ(record._magnificationMode, 0);
        EXPECT_EQ(record._excitationEnergy, 0.0);
        EXPECT_EQ(record._excitationSource, L"");
    }
}

TEST(ESpDEMScanParametersTest, SettingsCommonToAllSetsAndASecondRead)
{
    // The values come from different levels on purpose. Set 1 has its own label and its own
    // Transmission_Value (40), while set 0 falls back to the shared label and, being in mode 0, to
    // DEM_CAE_Value (30). Dwell_Time.0 occurs twice, as "1" from setParameters and as "0.25" here;
    // the expected 0.25 relies on the later text winning, so the order of the joined parts
    // matters.
    const Texts element = joined({DEMFixture::setParameters(0, true, false),
                                  DEMFixture::setParameters(1, true, true),
                                  {{L"Transition_Label.1", L"O 1s"},
                                   {L"DEM_Peak_Transition_Label", L"C 1s"},
                                   {L"Dwell_Time.0", L"0.25"},
                                   {L"SEM_Magnification_Mode", L"7"},
                                   {L"Excitation_Energy", L"1486.6"},
                                   {L"Excitation_Source", L"Al"},
                                   {L"Transmission_Value.1", L"40"},
                                   {L"DEM_CAE_Value", L"30"},
                                   {L"Transmission_Mode.0", L"0"}}});
    Scenario scenario({{L"Kinetic Energy", 1}}, {{L"Spectroscopy", L"Spectro", element}});
    scenario.setUp();
    Base::ESpDEMParameters record;
    // The record is declared outside the loop so that the second pass meets filled lists; a fresh
    // record per pass would not show entries being appended instead of replaced.
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        // A second read into the same record gives the same lists, not twice as many entries.
        scenario.processor->readPeakBackgroundSets(record);
        EXPECT_THAT(record._setIds, ElementsAre(1, 2));
        EXPECT_THAT(record._peakLabels, ElementsAre(L"C 1s", L"O 1s"));
        EXPECT_THAT(record._dwellTimes, ElementsAre(0.25, 2));
        // Set 1 has no Transmission_Mode, so its 1 is the default, whereas the 0 of set 0 was
        // read.
        EXPECT_THAT(record._caeCrrModes, ElementsAre(0, 1));
        EXPECT_THAT(record._caeCrrValues, ElementsAre(30, 40));
        EXPECT_THAT(record._peakEnergies, ElementsAre(10, 110));
        EXPECT_THAT(record._background2Energies, ElementsAre(12, 112));
        EXPECT_EQ(record._magnificationMode, 7);  // as read, without a range check
        EXPECT_DOUBLE_EQ(record._excitationEnergy, 1486.6);
        EXPECT_EQ(record._excitationSource, L"Al");
    }
}

// Checks the number of raw values per step, the order of the axes, the scan geometry, the line
// length and the points parsed from the marker. The layout follows the multiplex technique: energy
// first gives 1, energy second gives 2, and a value that matches neither leaves it at 0.
TEST(ESpDEMScanParametersTest, MultiPointLayout)
{
    struct Case {
        const char* name;
        std::wstring technique;
        int multiplex;
        std::wstring marker;
        Texts element;
        int rawCount;
        int dataLayout;
        int scanGeometry;
        double lineLength;
    };
    // The raw count depends on the technique. With "ixps" the chain starts with the channel axis
    // and the count is its 4 channels. "sam" has no channel axis in the fixture and counts 1.
    // "xps_tolvik" has none either, but there the trigger axis counts, which is the point axis
    // with its 3 points.
    const std::vector<Case> cases = {
        {"iXPS multipoint, energy first", L"ixps", 0, DEMFixture::pointMarker(3), {}, 4, 1, 2, 0.0},
        {"instrument model, energy second",
         L"sam",
         1,
         DEMFixture::pointMarker(3, L"linescan"),
         {{L"Line_Scan_Length", L"2.5e-6"}},
         1,
         2,
         1,
         2.5e-6},
        {"another technique: the trigger axis", L"xps_tolvik", 1, L"", {}, 3, 2, 0, 0.0},
        {"no energy axis found: the layout stays", L"ixps", 3, L"", {}, 4, 0, 0, 0.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DEMFixture::Shape shape;
        // The type has to be set to a path type: it makes the fixture build an Index axis of x
        // points instead of X and Y axes, and y is then unused.
        shape.type = Kestrelle::Session::BTC_PathSpectroscopy;
        shape.technique = test.technique;
        shape.multiplex = test.multiplex;
        // Given for each case, but it enters the axis chain only where the technique has a channel
        // axis, so a count of 4 shows that this axis was really used.
        shape.channels = 4;
        shape.energies = 2;
        shape.x = 3;
        shape.marker = test.marker;
        shape.spectroscopy = joined({DEMFixture::setParameters(0, true, false), test.element});
        DEMFixture::Scenario bricklet(shape);
        ESpProcessingFixture::TestProcessor processor(&bricklet.session, bricklet.handle);
        // The set-up has to come before the read, which works on what the processor already knows
        // of the bricklet.
        processor.setUp(*bricklet.info);
        Base::ESpDEMScanParameters& record = processor._demScanParameters;
        processor.readMultiPointScanParameters(bricklet.info, record);
        EXPECT_EQ(record._rawCount, test.rawCount);
        EXPECT_EQ(record._dataLayout, test.dataLayout);
        EXPECT_EQ(record._scanGeometry, test.scanGeometry);
        // The record keeps the line length in _minimumValue. It stays 0 where the element has no
        // Line_Scan_Length.
        EXPECT_EQ(record._minimumValue, test.lineLength);
        EXPECT_EQ(record._setIds, std::vector<int32_t>{1});
        const size_t points = test.marker.empty() ? 0 : 3;
        // Stops the test on a wrong size, since the loop below indexes the entries. Without a
        // marker no points are expected, although the axis has 3.
        ASSERT_EQ(record._pointEntries.size(), points);
        for (size_t i = 0; i < points; ++i) {
            // The points of the marker are (i, 2 i), so the last of three is (2, 4).
            EXPECT_THAT(record._pointEntries[i]._values, ElementsAre(double(i), 2.0 * double(i)));
        }
    }
}

// One image read must fill the channel corrections of the processor as well as the scan record.
// Afterwards both readers must refuse a null record with the same exception and log entries.
TEST(ESpDEMScanParametersTest, ChannelCorrectionsAndRefusals)
{
    DEMFixture::Shape shape;
    shape.channels = 2;
    // The two factors are spelled differently, Normalisation and Normalization, and both must be
    // found; each spelling is looked up for its own channel.
    shape.spectroscopy = joined({DEMFixture::setParameters(0, false, false),
                                 {{L"Counter_Dead_Time_Sec", L"0.001"},
                                  {L"Event_Size_Correction_Factor", L"2"},
                                  {L"Normalisation_Factor.0", L"1.5"},
                                  {L"Normalization_Factor.1", L"0.5"},
                                  {L"Enable_Channel.0", L"true"},
                                  {L"Enable_Channel.1", L"false"}}});
    DEMFixture::Scenario bricklet(shape);
    ESpProcessingFixture::TestProcessor processor(&bricklet.session, bricklet.handle);
    processor.setUp(*bricklet.info);
    processor.readImageScanParameters(bricklet.info, processor._demScanParameters);
    EXPECT_EQ(processor._channelCorrections._counterDeadTime, 0.001);
    EXPECT_EQ(processor._channelCorrections._eventSizeCorrectionFactor, 2.0);
    EXPECT_THAT(processor._channelCorrections._normalisationFactors, ElementsAre(1.5, 0.5));
    EXPECT_THAT(processor._channelCorrections._channelEnabled, ElementsAre(true, false));
    // The dead time is held twice, in the channel corrections and in the scan record, and the two
    // must agree.
    EXPECT_EQ(processor._demScanParameters._counterDeadTime, 0.001);

    for (const bool multiPoint : {false, true}) {
        SCOPED_TRACE(multiPoint);
        // Created inside the loop and before the call, so that it holds just the entries of this
        // one refusal.
        LogCapture capture;
        EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] {
                      if (multiPoint) {
                          processor.readMultiPointScanParameters(nullptr, processor._demScanParameters);
                      } else {
                          processor.readImageScanParameters(nullptr, processor._demScanParameters);
                      }
                  }),
                  L"Invalid object information reference.");
        // Two entries in this order: first the place where the null pointer was noticed, then the
        // message of the exception. The line number is matched by a pattern so that edits to the
        // source do not break the test.
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre(MatchesRegex("Error: Invalid bricklet information pointer\\. - line [0-9]+ in "
                                             "DEMScanParameters\\.cpp"),
                                "Error: Invalid object information reference."));
    }
}

// Shows that the search has no upper limit below 10000 sets and that the lists stay complete at
// that size.
TEST(ESpDEMScanParametersTest, TenThousandSets)
{
    Texts element = {{L"CAE_CRR_Value", L"1"}, {L"DEM_Dwell_Time", L"1"}};
    for (int set = 0; set < 10000; ++set) {
        const std::wstring n = std::to_wstring(set);
        // Four texts per set and no gap in the suffixes, since a gap would end the search early.
        // The id equals the index, so set 0 also shows that an id of 0 is accepted while a
        // negative one is skipped.
        element.insert(element.end(),
                       {{L"Peak_Background_Set_ID." + n, n},
                        {L"DEM_Peak_Energy." + n, L"1"},
                        {L"DEM_Background_Energy_1." + n, L"2"},
                        {L"DEM_Background_Energy_2." + n, L"3"}});
    }
    ESpProcessingFixture::Scenario scenario({{L"Kinetic Energy", 1}}, {{L"Spectroscopy", L"Spectro", element}});
    scenario.setUp();
    Base::ESpDEMParameters record;
    scenario.processor->readPeakBackgroundSets(record);
    ASSERT_EQ(record._setIds.size(), 10000u);
    // The last id proves that the search reached the end and kept the order; the size alone would
    // not.
    EXPECT_EQ(record._setIds.back(), 9999);
    EXPECT_EQ(record._dwellTimes.size(), 10000u);
    // No set has an enable flag, so each is enabled by default.
    EXPECT_EQ(record._setEnabled, std::vector<bool>(10000, true));
}

}  // namespace
