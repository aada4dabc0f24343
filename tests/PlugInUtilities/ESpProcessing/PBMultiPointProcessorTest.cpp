// Peak/background multipoint data over the fake session: containers by type, refusals, the point,
// channel and selection results, and the dead-time correction of the summed records.
#include "PlugIns/Utilities/ESpData/ESpDataException.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"

#include "DEMFixture.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using DEMFixture::joined;
using PlugIn::ESpPBMPProcessorImpl;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::MatchesRegex;
using MultiPointOutcome = std::pair<bool, int>;

// The container is the processor's own; the tests look at its type.
class OpenMultiPointProcessor : public ESpPBMPProcessorImpl {
public:
    using ESpPBMPProcessorImpl::ESpPBMPProcessorImpl;
    // Gives access to the inherited pointer without handing over ownership, so it must not be used
    // after the processor is gone.
    const PlugIn::ESpData* container() const { return _data; }
};

// Four channels at twelve points, one set with background 1 (two energies), energy first; raw value
// 1000 (energy + 1) + 10 point + channel.
DEMFixture::Shape multiPointShape(Kestrelle::Session::BrickletTypeCode type)
{
    DEMFixture::Shape shape;
    shape.type = type;
    shape.channels = 4;
    shape.energies = 2;
    shape.x = 12;
    // The marker carries the list of points and should agree with the length of x. A longer marker
    // names points without raw values, which the last test of this file uses.
    shape.marker = DEMFixture::pointMarker(12);
    shape.spectroscopy = DEMFixture::setParameters(0, true, false);
    return shape;
}

// Expected values for one number per point, fixed at the twelve points that multiPointShape
// creates.
std::vector<double> pointValues(const std::function<double(int)>& value)
{
    std::vector<double> values;
    for (int point = 0; point < 12; ++point) {
        values.push_back(value(point));
    }
    return values;
}

TEST(ESpPBMPProcessorTest, ConstructionAndResults)
{
    const Kestrelle::Session::BrickletTypeCode path = Kestrelle::Session::BTC_PathSpectroscopy;
    const Kestrelle::Session::BrickletTypeCode raw = Kestrelle::Session::BTC_RawPathSpectroscopy;
    struct Case {
        const char* name;
        Kestrelle::Session::BrickletTypeCode type;
        // Changes the shape before the session is built; null leaves the standard shape of the
        // case's type.
        std::function<void(DEMFixture::Shape&, FakeSession::Bricklet&)> edit;
        // Called without a null test when thrown is empty, so just the refusal cases may leave it
        // null.
        std::function<void(OpenMultiPointProcessor&)> check;
        std::wstring thrown = L"";
        const char* traced = "";
        bool noItem = false;
    };
    const std::vector<Case> cases = {
        {"Path Spectroscopy: summed per point, in container order", path, nullptr,
         [](OpenMultiPointProcessor& processor) {
             // The bricklet type decides the container: summed paths get ESpPBMPData and raw paths
             // ESpPBRawMPData. The second cast has to fail here, or the point requests below would
             // be answered per channel.
             EXPECT_NE(dynamic_cast<const PlugIn::ESpPBMPData*>(processor.container()), nullptr);
             EXPECT_EQ(dynamic_cast<const PlugIn::ESpPBRawMPData*>(processor.container()), nullptr);
             EXPECT_EQ(processor.getChannelCount(), 4);
             EXPECT_EQ(processor.getImageCount(), 2);
             // Kind 2 is background 1 and the empty selection means all four channels. Point 0 is
             // 2000 + 2001 + 2002 + 2003 = 8006, which is the 4 x 2000 + 6 of the formula.
             EXPECT_EQ(processor.calculateSelected(0, 2, {}), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values,
                         ElementsAreArray(pointValues([](int p) { return 4 * (2000 + 10 * p) + 6; })));
             // A point of summed data: the records as the container holds them.
             EXPECT_EQ(processor.calculate(0, 5, 0), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values,
                         ElementsAreArray(pointValues([](int p) { return 4 * (1000 + 10 * p) + 6; })));
             EXPECT_EQ(processor.calculateForEnergy(1, 0, 0, true), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values,
                         ElementsAreArray(pointValues([](int p) { return 1001 + 10 * p; })));
         }},
        {"Raw Path Spectroscopy: one point's channels in position order", raw, nullptr,
         [](OpenMultiPointProcessor& processor) {
             EXPECT_NE(dynamic_cast<const PlugIn::ESpPBRawMPData*>(processor.container()), nullptr);
             EXPECT_EQ(processor.getDEMScanParameters()._rawCount, 4);
             // For raw data the point index does select, and the result is one value per channel.
             // Point 7 holds 1070 + channel, and the position order here runs from channel 3 down
             // to channel 0.
             EXPECT_EQ(processor.calculate(0, 7, 0), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values, ElementsAre(1073, 1072, 1071, 1070));
             // The last point with kind 2: 2000 + 10 x 11 = 2110 plus the channel, in the same
             // order as above.
             EXPECT_EQ(processor.calculate(0, 11, 2), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values, ElementsAre(2113, 2112, 2111, 2110));
         }},
        {"unknown sets and points keep the result", raw,
         [](DEMFixture::Shape& shape, FakeSession::Bricklet&) {
             // Set 1 is described but disabled, so it tests a different refusal from set 2, which
             // has no parameters at all.
             shape.spectroscopy = joined({shape.spectroscopy, DEMFixture::setParameters(1, false, false, false)});
         },
         [](OpenMultiPointProcessor& processor) {
             ASSERT_EQ(processor.calculate(0, 1, 0), MultiPointOutcome(true, 1));
             const std::vector<double> kept = processor.getResult().values;
             // Three bad sets with a good point, then a good set with the points just outside the
             // range 0 to 11.
             for (const auto& setAndPoint :
                  std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {2, 0}, {0, -1}, {0, 12}}) {
                 EXPECT_EQ(processor.calculate(setAndPoint.first, setAndPoint.second, 0), MultiPointOutcome(false, 0));
             }
             EXPECT_EQ(processor.calculateSelected(1, 0, {}), MultiPointOutcome(false, 0));
             EXPECT_EQ(processor.calculateForEnergy(0, -1, 0, true), MultiPointOutcome(false, 0));
             EXPECT_EQ(processor.getResult().values, kept);
         }},
        {"a raw path's kinds the set lacks fail alone and keep the result in position order", raw,
         [](DEMFixture::Shape& shape, FakeSession::Bricklet&) {
             // Background 2 flagged without background 1: the set measures the peak only.
             shape.energies = 1;
             shape.spectroscopy = DEMFixture::setParameters(0, false, true);
         },
         [](OpenMultiPointProcessor& processor) {
             // A successful request first, so that there is a held result in position order for
             // the failures to leave alone.
             ASSERT_EQ(processor.calculate(0, 7, 0), MultiPointOutcome(true, 1));
             for (const unsigned kind : {2u, 3u}) {
                 SCOPED_TRACE(kind);
                 EXPECT_EQ(processor.calculate(0, 7, kind), MultiPointOutcome(false, 0));
                 // Compared after each failure, because a call that rearranged the held values
                 // before giving up would turn them round and show 1070 first.
                 EXPECT_THAT(processor.getResult().values, ElementsAre(1073, 1072, 1071, 1070));
             }
         }},
        {"not iXPS: the raw values stay whatever the corrections", path,
         [](DEMFixture::Shape& shape, FakeSession::Bricklet&) {
             shape.technique = L"xps";
             shape.spectroscopy = joined(
                 {shape.spectroscopy, {{L"Event_Size_Correction_Factor", L"2"}, {L"Normalisation_Factor.0", L"3"}}});
         },
         [](OpenMultiPointProcessor& processor) {
             // One channel is left without iXPS, so point 0 must stay at 1000. The event size
             // would make it 500 and the normalisation 3000.
             EXPECT_EQ(processor.getChannelCount(), 1);
             EXPECT_EQ(processor.calculateForEnergy(0, 0, 0, true), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values,
                         ElementsAreArray(pointValues([](int p) { return 1000 + 10 * p; })));
         }},
        {"iXPS: event size and normalisation at construction", raw,
         [](DEMFixture::Shape& shape, FakeSession::Bricklet&) {
             // A different normalisation for each channel, channel + 1, so that a factor applied
             // to the wrong channel, or after the reordering, changes the result.
             shape.spectroscopy = joined({shape.spectroscopy,
                                          {{L"Event_Size_Correction_Factor", L"2"},
                                           {L"Normalisation_Factor.0", L"1"},
                                           {L"Normalisation_Factor.1", L"2"},
                                           {L"Normalisation_Factor.2", L"3"},
                                           {L"Normalisation_Factor.3", L"4"}}});
         },
         [](OpenMultiPointProcessor& processor) {
             EXPECT_EQ(processor.calculate(0, 0, 0), MultiPointOutcome(true, 1));
             // Each raw value is divided by the event size 2 and multiplied by its channel's
             // factor. Channel 3 gives 1003 / 2 x 4 = 2006, then come 1503, 1001 and 500.
             EXPECT_THAT(processor.getResult().values,
                         ElementsAre(4 * 1003 / 2.0, 3 * 1002 / 2.0, 2 * 1001 / 2.0, 500));
         }},
        {"an ESp Region", Kestrelle::Session::BTC_ESpRegion, nullptr, nullptr, L"Object has invalid type code.",
         "Object has invalid type code\\."},
        {"no record", path, nullptr, nullptr, L"Invalid object information reference.",
         "Invalid bricklet information pointer\\.", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DEMFixture::Shape shape = multiPointShape(test.type);
        FakeSession::Bricklet bricklet = DEMFixture::brickletOf(shape);
        if (test.edit) {
            test.edit(shape, bricklet);
            // Built again from the edited shape, so an edit takes effect through the shape.
            // Changes made to the bricklet argument itself are replaced here.
            bricklet = DEMFixture::brickletOf(shape);
        }
        DEMFixture::Scenario scenario(shape, bricklet);
        LogCapture capture;
        if (!test.thrown.empty()) {
            // The container made before the refusal goes with the processor (the leak check sees it).
            EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] {
                          OpenMultiPointProcessor processor(&scenario.session,
                                                            test.noItem ? nullptr : scenario.multiPointItem);
                      }),
                      test.thrown);
            EXPECT_THAT(LogTexts::traced(capture),
                        ElementsAre(MatchesRegex(std::string("Error: ") + test.traced +
                                                 " - line [0-9]+ in ESpPBMPProcessor\\.cpp"),
                                    "Error: " + Base::String(test.thrown).getString(false)));
            continue;
        }
        // The calculations run inside the lambda together with the construction, so an exception
        // from either one fails the case with its text.
        EXPECT_EQ(thrownText([&] {
                      OpenMultiPointProcessor processor(&scenario.session, scenario.multiPointItem);
                      test.check(processor);
                  }),
                  nothingThrownText);
    }
}

// Every point of a path comes out of the per-point-list calculations whatever was asked before: a raw
// path's channel sums and single channels, a reduced path's point request made first, and reduced data
// that keeps the multi-channel technique's tag without a channel axis.
TEST(ESpPBMPProcessorTest, PathResultsHoldEveryPoint)
{
    const Kestrelle::Session::BrickletTypeCode path = Kestrelle::Session::BTC_PathSpectroscopy;
    const Kestrelle::Session::BrickletTypeCode raw = Kestrelle::Session::BTC_RawPathSpectroscopy;
    // Channel sums for an energy counted from 1: summed(1) starts with 4006 for the peak and
    // summed(2) with 8006 for background 1.
    const auto summed = [](int energy) {
        return pointValues([energy](int p) { return 4 * (1000 * energy + 10 * p) + 6; });
    };
    struct Case {
        const char* name;
        Kestrelle::Session::BrickletTypeCode type;
        // When false, the bricklet is built without a channel axis while the session still carries
        // the iXPS tag.
        bool channelAxis;
        std::function<void(ESpPBMPProcessorImpl&)> check;
    };
    const std::vector<Case> cases = {
        {"raw path: channel sums and one channel over the twelve points", raw, true,
         [&](ESpPBMPProcessorImpl& processor) {
             // The raw container can also answer with one value per point, summed over the
             // channels. The count of 12 checked below would be 4 if the values of a single point
             // were returned.
             EXPECT_EQ(processor.calculateSelected(0, 0, {}), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values, ElementsAreArray(summed(1)));
             EXPECT_EQ(processor.getResult().count, 12);
             EXPECT_EQ(processor.calculateSelected(0, 2, {}), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values, ElementsAreArray(summed(2)));
             EXPECT_EQ(processor.calculateForEnergy(2, 0, 2, true), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values,
                         ElementsAreArray(pointValues([](int p) { return 2002 + 10 * p; })));
             // A point after the sums: its channels again.
             EXPECT_EQ(processor.calculate(0, 7, 0), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values, ElementsAre(1073, 1072, 1071, 1070));
         }},
        {"reduced path: a point first reads the channel sums", path, true,
         [&](ESpPBMPProcessorImpl& processor) {
             // No calculation has run before this one, so the point request itself has to bring
             // about the channel sums. Point 5 again yields all twelve points.
             EXPECT_EQ(processor.calculate(0, 5, 2), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values, ElementsAreArray(summed(2)));
             EXPECT_EQ(processor.calculateSelected(0, 0, {}), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values, ElementsAreArray(summed(1)));
         }},
        {"reduced path with the iXPS tag and no channel axis", path, false,
         [&](ESpPBMPProcessorImpl& processor) {
             // The channel count follows the axis that is present and not the technique's tag, so
             // the values below are those of one channel and carry no sum over four.
             EXPECT_EQ(processor.getChannelCount(), 1);
             EXPECT_EQ(processor.getImageCount(), 2);
             EXPECT_EQ(processor.calculateSelected(0, 0, {}), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values,
                         ElementsAreArray(pointValues([](int p) { return 1000 + 10 * p; })));
             EXPECT_EQ(processor.calculate(0, 3, 2), MultiPointOutcome(true, 1));
             EXPECT_THAT(processor.getResult().values,
                         ElementsAreArray(pointValues([](int p) { return 2000 + 10 * p; })));
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DEMFixture::Shape shape = multiPointShape(test.type);
        if (!test.channelAxis) {
            // The order of these steps matters. The bricklet is built while the technique is xps,
            // which leaves out the channel axis, and the tag is set back to ixps before the
            // scenario is made from both.
            shape.technique = L"xps";
        }
        const FakeSession::Bricklet bricklet = DEMFixture::brickletOf(shape);
        shape.technique = L"ixps";
        DEMFixture::Scenario scenario(shape, bricklet);
        EXPECT_EQ(thrownText([&] {
                      ESpPBMPProcessorImpl processor(&scenario.session, scenario.multiPointItem);
                      test.check(processor);
                  }),
                  nothingThrownText);
    }
}

TEST(ESpPBMPProcessorTest, MissingIntensityCoefficient)
{
    const DEMFixture::Shape shape = multiPointShape(Kestrelle::Session::BTC_PathSpectroscopy);
    FakeSession::Bricklet bricklet = DEMFixture::brickletOf(shape);
    // Removed before the scenario is made, so the processor never sees it. The key is the pair of
    // instance name and parameter name.
    bricklet.parameters.erase({L"Spectro", L"Intensity_Calculation_Coefficient_B"});
    DEMFixture::Scenario scenario(shape, bricklet);
    // The coefficient is demanded by the constructor already; no calculation is needed to get the
    // exception.
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { ESpPBMPProcessorImpl processor(&scenario.session, scenario.multiPointItem); }),
              L"Parameter 'Intensity_Calculation_Coefficient_B' does not exist. ");
}

// The rounded non-paralysable correction with q = dwell time / dead time.
double correctedOnce(double value, double dwellTime, double deadTime)
{
    const double q = dwellTime / deadTime;
    // Values at or above q come back unchanged, which keeps the divisor above zero. Adding 0.5
    // before floor rounds to the nearest whole number: 10 at q = 100 gives 1000 / 90 = 11.1 and so
    // 11.
    return value < q ? std::floor(value * q / (q - value) + 0.5) : value;
}

// Three sets (the last without background 2) of small counts, one channel, three energies per set.
DEMFixture::Shape deadTimeShape(const wchar_t* deadTime)
{
    DEMFixture::Shape shape;
    shape.type = Kestrelle::Session::BTC_PathSpectroscopy;
    shape.technique = L"xps";
    // Three energies for each of the first two sets and two for the last, 3 + 3 + 2. The sets take
    // their energies in this order, so set 1 starts at index 3 and set 2 at index 6.
    shape.energies = 8;
    shape.x = 12;
    shape.marker = DEMFixture::pointMarker(12);
    shape.spectroscopy = joined({DEMFixture::setParameters(0, true, true),
                                 DEMFixture::setParameters(1, true, true),
                                 DEMFixture::setParameters(2, true, false),
                                 {{L"Counter_Dead_Time_Sec", deadTime}}});
    // With a dead time of 0.01 the limits q are 100, 200 and 300, and these counts reach both
    // sides of each. Background 2 of set 0 runs from 87 to 120, background 1 of set 1 ends exactly
    // at 200, which stays as it is, and background 1 of set 2 runs from 287 to 320.
    shape.value = [](int point, int energy, int) { return 40 * energy + 3 * point + 7; };
    return shape;
}

TEST(ESpPBMPProcessorTest, EverySetIsCorrectedOnceForTheRecordsHeld)
{
    // The records of a processor without dead time, corrected once by hand, are what the corrected
    // processor must hold: set s has the dwell time s + 1.
    DEMFixture::Scenario scenario(deadTimeShape(L"0.01"));
    // A second record in the same session, equal to the first except for a dead time of zero. Its
    // sums are the uncorrected input for the expected values.
    DEMFixture::Record& plain = scenario.add(deadTimeShape(L"0"));
    ESpPBMPProcessorImpl reference(&scenario.session, plain.multiPointItem.get());
    ESpPBMPProcessorImpl processor(&scenario.session, scenario.multiPointItem);
    // The energy types each set has: 1 for the peak, 2 and 3 for the backgrounds. The last set has
    // no background 2.
    const std::vector<std::vector<int>> types = {{1, 2, 3}, {1, 2, 3}, {1, 2}};
    const auto expectCorrectedOnce = [&](const char* when) {
        SCOPED_TRACE(when);
        // Makes sure that the reference holds the sums over the channels before its records are
        // read as the basis for the expected values.
        reference.calculateSelected(0, 0, {});
        for (int set = 0; set < 3; ++set) {
            for (const int type : types[static_cast<size_t>(set)]) {
                std::vector<double> expected;
                for (const double value : reference.getEnergyTypeData(set, type).values) {
                    // The dwell time is set + 1, so every set has its own q. Correcting with the
                    // dwell time of another set would give different numbers.
                    expected.push_back(correctedOnce(value, set + 1.0, 0.01));
                }
                EXPECT_THAT(processor.getEnergyTypeData(set, type).values, ElementsAreArray(expected))
                    << "set " << set << " type " << type;
            }
        }
    };
    // The first set of the hand table: counts 7, 10, ... at q = 100.
    reference.calculateSelected(0, 0, {});
    EXPECT_THAT(std::vector<double>(reference.getEnergyTypeData(0, 1).values.begin(),
                                    reference.getEnergyTypeData(0, 1).values.begin() + 2),
                ElementsAre(7, 10));
    // 7 x 100 / (100 - 7) = 7.53, which rounds to 8. A second correction would make it 800 / 92 =
    // 8.7 and so 9, which is how repeated correction would show.
    EXPECT_EQ(correctedOnce(7, 1, 0.01), 8);

    // Asks for each set seven times, because a correction tied to the calls instead of the records
    // would be applied again each time. Whether a kind succeeds does not matter here, so the
    // outcomes are ignored.
    for (int set = 0; set < 3; ++set) {
        for (unsigned kind = 0; kind < 7; ++kind) {
            processor.calculateSelected(set, kind, {});
        }
    }
    expectCorrectedOnce("every set and kind");
    // A point request on summed data works on the same records, so it must not correct them again
    // either.
    EXPECT_EQ(processor.calculate(1, 4, 4).first, true);
    processor.calculateSelected(2, 0, {});
    expectCorrectedOnce("after a point");
    // Fresh records of one channel, then the sums again: corrected once more, from the fresh sums.
    processor.calculateForEnergy(0, 0, 0, true);
    for (int set = 0; set < 3; ++set) {
        processor.calculateSelected(set, 1, {});
    }
    expectCorrectedOnce("after a rebuild");
}

TEST(ESpPBMPProcessorTest, TwoEnergyStepsCorrectPeakAndBackground1Only)
{
    DEMFixture::Shape shape = deadTimeShape(L"0.01");
    // The set flags both backgrounds, which would take three energies, but the data have two.
    shape.energies = 2;
    shape.spectroscopy = joined({DEMFixture::setParameters(0, true, true), {{L"Counter_Dead_Time_Sec", L"0.01"}}});
    DEMFixture::Scenario scenario(shape);
    ESpPBMPProcessorImpl processor(&scenario.session, scenario.multiPointItem);
    // Changed after the first scenario was built, so the dead time is left out for the reference
    // record alone.
    shape.spectroscopy = joined({DEMFixture::setParameters(0, true, true)});
    DEMFixture::Record& plain = scenario.add(shape);
    ESpPBMPProcessorImpl reference(&scenario.session, plain.multiPointItem.get());
    processor.calculateSelected(0, 0, {});
    reference.calculateSelected(0, 0, {});
    for (const int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        std::vector<double> expected;
        for (const double value : reference.getEnergyTypeData(0, type).values) {
            // Type 3 is background 2, which the two energies do not cover. Whatever the reference
            // returns for it is expected unchanged, while peak and background 1 are corrected at q
            // = 100.
            expected.push_back(type == 3 ? value : correctedOnce(value, 1.0, 0.01));
        }
        EXPECT_THAT(processor.getEnergyTypeData(0, type).values, ElementsAreArray(expected));
    }
}

}  // namespace

namespace {

TEST(ESpPBMPProcessorTest, HostileCountsAndTimes)
{
    // Dwell times that cannot correct anything leave the sums as they are.
    // (A text that is no number is refused by the reader with Base::ValueException.)
    for (const wchar_t* dwellTime : {L"0", L"-1", L"1e-320"}) {
        SCOPED_TRACE(Base::String(dwellTime).getString(false));
        DEMFixture::Shape shape = deadTimeShape(L"0.01");
        shape.energies = 2;
        shape.spectroscopy =
            joined({DEMFixture::setParameters(0, true, false),
                    {{L"Counter_Dead_Time_Sec", L"0.01"}, {L"Dwell_Time.0", dwellTime}}});  // the later wins
        DEMFixture::Scenario scenario(shape);
        std::unique_ptr<ESpPBMPProcessorImpl> processor;
        ASSERT_EQ(thrownText([&] {
                      processor = std::make_unique<ESpPBMPProcessorImpl>(&scenario.session, scenario.multiPointItem);
                  }),
                  nothingThrownText);
        EXPECT_EQ(processor->calculateSelected(0, 0, {}), MultiPointOutcome(true, 1));
        // The plain counts of the first two points. A dwell time of 1 would have turned them into
        // 8 and 11.
        EXPECT_THAT(
            std::vector<double>(processor->getResult().values.begin(), processor->getResult().values.begin() + 2),
            ElementsAre(7, 10));
    }

    // More points in the marker than in the raw values: the missing points have no values.
    DEMFixture::Shape shape = multiPointShape(Kestrelle::Session::BTC_RawPathSpectroscopy);
    shape.marker = DEMFixture::pointMarker(20);
    DEMFixture::Scenario scenario(shape);
    ESpPBMPProcessorImpl processor(&scenario.session, scenario.multiPointItem);
    // Point 19 is the last one in the marker, but the raw values end at point 11. The request
    // fails without an exception, and the next line shows that the processor still answers for the
    // last point with values.
    EXPECT_EQ(processor.calculate(0, 19, 0), MultiPointOutcome(false, 0));
    EXPECT_EQ(processor.calculate(0, 11, 0), MultiPointOutcome(true, 1));

    // Axes far beyond the raw values: refused before the records are made.
    DEMFixture::Shape image;
    image.channels = 8;
    image.spectroscopy = DEMFixture::setParameters(0, false, false);
    DEMFixture::Record& huge = scenario.add(image);
    // Changed after the record was added, so the axes claim 65536 x 65536 pixels while the raw
    // values stay small. That product is 2 to the power of 32 and would be 0 in 32-bit arithmetic,
    // which a size check has to withstand.
    scenario.session.at(huge.handle).axes[L"X"].valueCount = 65536;
    scenario.session.at(huge.handle).axes[L"Y"].valueCount = 65536;
    // Constructed outside the expectation because the sizes are refused by the calculations and
    // not by the constructor.
    PlugIn::ESpImageProcessor facade(&scenario.session, huge.item.get());
    // All three calculations run on the same object, so a refusal must not leave anything behind
    // that would let the next call through.
    for (const auto& call : std::vector<std::function<void()>>{[&] { facade.calculateResult(0, 0); },
                                                               [&] { facade.calculateSelected(0, 0, {}); },
                                                               [&] { facade.calculateForEnergy(0, 0, 0, true); }}) {
        EXPECT_EQ(thrownMessage<PlugIn::ESpDataException>(call), L"Internal processing error.");
    }
}

}  // namespace
