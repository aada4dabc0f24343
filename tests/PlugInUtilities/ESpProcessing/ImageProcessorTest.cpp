// Electron-spectroscopy images over the fake session: refusals, corrections of the raw values, and
// the results over all channels, one channel and a selection of channels.
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"

#include "DEMFixture.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using DEMFixture::joined;
using PlugIn::ESpImageProcessorImpl;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::MatchesRegex;
using Outcome = std::pair<bool, int>;

// Five channels, three energies of one set (peak, backgrounds 1 and 2), 2 x 2 pixels; raw value
// 1000 (energy + 1) + 10 pixel + channel.
DEMFixture::Shape imageShape()
{
    DEMFixture::Shape shape;
    shape.channels = 5;
    shape.energies = 3;
    shape.x = 2;
    shape.y = 2;
    shape.spectroscopy = DEMFixture::setParameters(0, true, true);
    return shape;
}

// Calls value once for each index from 0 to pixels - 1 and keeps the results in that order. The
// default of 4 fits the 2 x 2 image of imageShape; a test that changes the axes has to pass its
// own count, as the 3 x 2 layout test does with 6.
std::vector<double> perPixel(const std::function<double(int)>& value, int pixels = 4)
{
    std::vector<double> values;
    for (int pixel = 0; pixel < pixels; ++pixel) {
        values.push_back(value(pixel));
    }
    return values;
}

TEST(ESpImageProcessorTest, ConstructionCorrectionsAndResults)
{
    // None of these three may reach the raw values when the technique is not iXPS. The case that
    // merges them in still expects 1000 for pixel 0, neither halved by the event size nor tripled
    // by the normalisation.
    const Texts corrections = {{L"Counter_Dead_Time_Sec", L"0.001"},
                               {L"Event_Size_Correction_Factor", L"2"},
                               {L"Normalisation_Factor.0", L"3"}};
    struct Case {
        const char* name;
        std::function<void(DEMFixture::Shape&)> edit;
        // Runs only when thrown is empty, and is then called without a null test, so a case that
        // expects success has to supply it.
        std::function<void(ESpImageProcessorImpl&)> check;
        std::wstring thrown = L"";
        // Regular expression text, set between "Error: " and the source position when the trace is
        // matched, so its dots are escaped. It is separate from thrown because the traced wording
        // can differ from the message of the exception, as it does for the null item.
        const char* traced = "";
        bool noItem = false;
    };
    const std::vector<Case> cases = {
        {"an ESp Region", [](DEMFixture::Shape& shape) { shape.type = Kestrelle::Session::BTC_ESpRegion; }, nullptr,
         L"Object has invalid type code.", "Object has invalid type code\\."},
        {"no record", nullptr, nullptr, L"Invalid object information reference.",
         "Invalid bricklet information pointer\\.", true},
        {"not iXPS: the raw values stay whatever the corrections",
         [&](DEMFixture::Shape& shape) {
             // Without iXPS the processor reports a single channel although the shape still has
             // five, so the expected values are those of channel 0: 1000, 1010, 1020 and 1030.
             shape.technique = L"xps";
             shape.spectroscopy = joined({shape.spectroscopy, corrections});
         },
         [](ESpImageProcessorImpl& processor) {
             EXPECT_EQ(processor.getChannelCount(), 1);
             EXPECT_EQ(processor.calculateSelected(0, 0, {}), Outcome(true, 1));
             EXPECT_THAT(processor.getResult().values, ElementsAreArray(perPixel([](int p) { return 1000 + 10 * p; })));
             EXPECT_EQ(processor.getDEMScanParameters()._dataLayout, 0);
         }},
        {"iXPS with event size 2: every raw value halved first",
         [](DEMFixture::Shape& shape) {
             shape.spectroscopy = joined({shape.spectroscopy, {{L"Event_Size_Correction_Factor", L"2"}}});
         },
         [](ESpImageProcessorImpl& processor) {
             // The arguments are channel 3, set 0 and energy type 3, which is background 2 at
             // energy index 2. Pixel 0 is therefore (3000 + 0 + 3) / 2 = 1501.5, which also shows
             // that the halved values are not rounded.
             EXPECT_EQ(processor.calculateForEnergy(3, 0, 3, true), Outcome(true, 1));
             EXPECT_THAT(processor.getResult().values,
                         ElementsAreArray(perPixel([](int p) { return (3000 + 10 * p + 3) / 2.0; })));
         }},
        {"five channels: position order over all channels, one value per pixel otherwise", nullptr,
         [](ESpImageProcessorImpl& processor) {
             EXPECT_EQ(processor.getChannelCount(), 5);
             // All channels of a pixel stand together, so the result has 4 x 5 = 20 values. Pixel
             // 0 gives 1003, 1001, 1000, 1002, 1004, and pixel 1 follows with the same order from
             // 1013.
             EXPECT_EQ(processor.calculateResult(0, 0), Outcome(true, 1));
             std::vector<double> expected;
             for (int pixel = 0; pixel < 4; ++pixel) {
                 for (const int channel : {3, 1, 0, 2, 4}) {  // received a b c d e: d b a c e
                     expected.push_back(1000 + 10 * pixel + channel);
                 }
             }
             EXPECT_THAT(processor.getResult().values, ElementsAreArray(expected));
             EXPECT_EQ(processor.calculateForEnergy(2, 0, 2, true), Outcome(true, 1));
             EXPECT_THAT(processor.getResult().values, ElementsAreArray(perPixel([](int p) { return 2002 + 10 * p; })));
             // The selection takes channels 0 and 2, whose peak values add up to 1000 + 1002 =
             // 2002 at pixel 0, with 4002 and 6002 for the backgrounds. The background at the peak
             // is 2 x 4002 - 6002 = 2002, so the difference is 0 there and, since the pixel term
             // cancels too, at the other pixels.
             EXPECT_EQ(processor.calculateSelected(0, 4, {true, false, true, false, false}), Outcome(true, 2));
             // Peak minus the background between 11 and 12 at the peak energy 10: 2 B1 - B2.
             EXPECT_THAT(processor.getResult().values, ElementsAreArray(perPixel([](int p) {
                             return (2002 + 20 * p) - (2 * (4002 + 20 * p) - (6002 + 20 * p));
                         })));
         }},
        {"set -1 and a disabled set keep the result",
         [](DEMFixture::Shape& shape) {
             // Set 0 uses three energies; the fourth belongs to set 1, which has no backgrounds
             // and is disabled. Set 1 is thus known to the parameters but must be refused like a
             // set that does not exist.
             shape.energies = 4;
             shape.spectroscopy = joined({shape.spectroscopy, DEMFixture::setParameters(1, false, false, false)});
         },
         [](ESpImageProcessorImpl& processor) {
             ASSERT_EQ(processor.calculateSelected(0, 0, {}), Outcome(true, 1));
             // A copy, not a reference, because the calls below work on the processor's own result
             // and the comparison needs its state from before them.
             const PlugIn::CountedValues kept = processor.getResult();
             // A negative index, the disabled set and an index past the last set. Each has to fail
             // in all three calculations with a count of 0.
             for (const int set : {-1, 1, 2}) {
                 EXPECT_EQ(processor.calculateResult(set, 0), Outcome(false, 0));
                 EXPECT_EQ(processor.calculateForEnergy(0, set, 0, true), Outcome(false, 0));
                 EXPECT_EQ(processor.calculateSelected(set, 0, {}), Outcome(false, 0));
             }
             // This call succeeds and so replaces the held result. That is why the sum for kind 0
             // is calculated once more before the comparison with kept.
             EXPECT_EQ(processor.calculateResult(0, 3), Outcome(true, 1));
             EXPECT_EQ(processor.calculateSelected(0, 7, {}), Outcome(false, 0));
             EXPECT_EQ(processor.getDetectorChannelCount(), 2);
             EXPECT_EQ(processor.calculateSelected(-1, 0, {}), Outcome(false, 0));
             processor.calculateSelected(0, 0, {});
             EXPECT_EQ(processor.getResult().values, kept.values);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DEMFixture::Shape shape = imageShape();
        if (test.edit) {
            test.edit(shape);
        }
        DEMFixture::Scenario scenario(shape);
        // Has to exist before the processor is made, since the constructor writes the lines that
        // are compared below.
        LogCapture capture;
        if (!test.thrown.empty()) {
            EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] {
                          ESpImageProcessorImpl processor(&scenario.session, test.noItem ? nullptr : scenario.item);
                      }),
                      test.thrown);
            // A refusal leaves two lines in this order: the cause with its source position, then
            // the message of the exception. The line number is matched as digits so that edits to
            // the source file do not break the test.
            EXPECT_THAT(LogTexts::traced(capture),
                        ElementsAre(MatchesRegex(std::string("Error: ") + test.traced +
                                                 " - line [0-9]+ in ESpImageProcessor\\.cpp"),
                                    "Error: " + Base::String(test.thrown).getString(false)));
            continue;
        }
        // The check runs inside the lambda because the processor lives there, so an exception from
        // a calculation is reported like one from the constructor. An ASSERT that fails in a check
        // leaves that check, not the loop over the cases.
        EXPECT_EQ(thrownText([&] {
                      ESpImageProcessorImpl processor(&scenario.session, scenario.item);
                      test.check(processor);
                  }),
                  nothingThrownText);
    }
}

TEST(ESpImageProcessorTest, LayoutOfTheContainer)
{
    struct Case {
        int multiplex;
        int dataLayout;
    };
    // The layout reported is the multiplex value plus one; 0 is what the case without iXPS reports
    // in the test above.
    for (const Case& test : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(test.multiplex);
        DEMFixture::Shape shape = imageShape();
        shape.multiplex = test.multiplex;
        // Unequal lengths, so that exchanged axes would show in the record. They also make 3 x 2 =
        // 6 pixels, the count passed to perPixel below.
        shape.x = 3;
        shape.y = 2;
        shape.type = Kestrelle::Session::BTC_ESpImageMap;
        DEMFixture::Scenario scenario(shape);
        // Made inside the lambda but used after it, hence the pointer. It is declared after the
        // scenario and so destroyed before the session it was given.
        std::unique_ptr<ESpImageProcessorImpl> made;
        ASSERT_EQ(thrownText([&] { made = std::make_unique<ESpImageProcessorImpl>(&scenario.session, scenario.item); }),
                  nothingThrownText);
        ESpImageProcessorImpl& processor = *made;
        const Base::ESpDEMScanParameters& record = processor.getDEMScanParameters();
        EXPECT_EQ(record._dataLayout, test.dataLayout);
        EXPECT_EQ(record._axisLength1, 3);
        EXPECT_EQ(record._axisLength2, 2);
        EXPECT_EQ(record._axisIncrement1, 1e-6);
        EXPECT_EQ(record._axisIncrement2, 2e-6);
        // The container and image counts follow the three energies of the one set, while the raw
        // count below follows the five channels.
        EXPECT_EQ(record._containerCount, 3);
        EXPECT_EQ(processor.getImageCount(), 3);
        EXPECT_EQ(record._rawCount, 5);
        // Whatever the layout, the background-1 image of channel 1 is that channel at energy 2.
        EXPECT_EQ(processor.calculateForEnergy(1, 0, 2, true), Outcome(true, 1));
        EXPECT_THAT(processor.getResult().values, ElementsAreArray(perPixel([](int p) { return 2001 + 10 * p; }, 6)));
    }
}

}  // namespace
