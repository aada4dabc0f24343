// What exporters hold of images and peak/background multipoint data: every operation reaches the
// processor behind the facade, a refused processor leaves no facade, two facades share nothing.
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"

#include "DEMFixture.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using FacadeOutcome = std::pair<bool, int>;

// Writes one digit per flag in list order: {true, false} becomes "10", and an empty list gives an
// empty text.
std::string flagText(const std::vector<bool>& flags)
{
    std::string text;
    for (const bool flag : flags) {
        text += flag ? '1' : '0';
    }
    return text;
}

// Processors that note what reaches them and answer (true, number of the call).
class RecordingImageProcessor : public PlugIn::ESpImageProcessorImpl {
public:
    using PlugIn::ESpImageProcessorImpl::ESpImageProcessorImpl;
    // The comma operator notes the call, drops the pair that note returns and answers with the
    // number. 41, 42 and 43 differ across the two recording classes, so a getter forwarded to the
    // wrong method or processor is noticed.
    int getChannelCount() override { return note("getChannelCount"), 41; }
    int getDetectorChannelCount() override { return note("getDetectorChannelCount"), 42; }
    std::pair<bool, int> calculateResult(int set, unsigned kind) override
    {
        return note("calculateResult " + std::to_string(set) + " " + std::to_string(kind));
    }
    std::pair<bool, int> calculateForEnergy(int channel, int set, unsigned kind, bool copy) override
    {
        // The arguments are noted in the order of the signature, channel before set, and the bool
        // is written as 1 or 0. A call with (1, 0, 6, true) becomes "calculateForEnergy 1 0 6 1".
        return note("calculateForEnergy " + std::to_string(channel) + " " + std::to_string(set) + " " +
                    std::to_string(kind) + " " + std::to_string(copy));
    }
    std::pair<bool, int> calculateSelected(int set, unsigned kind, std::vector<bool> flags) override
    {
        return note("calculateSelected " + std::to_string(set) + " " + std::to_string(kind) + " " + flagText(flags));
    }
    // Has to point to a list before the first recorded call, since note dereferences it unchecked.
    // Setting it after construction is early enough: virtual calls made by a base constructor do
    // not reach these overrides.
    std::vector<std::string>* calls = nullptr;

private:
    std::pair<bool, int> note(const std::string& call)
    {
        calls->push_back(call);
        // The size after the push is the number of this call, so the first call after the list is
        // cleared answers (true, 1).
        return {true, static_cast<int>(calls->size())};
    }
};

// Records in the same text form as the image processor, so both can write to one list. Here
// calculate takes the point between the set and the kind.
class RecordingMultiPointProcessor : public PlugIn::ESpPBMPProcessorImpl {
public:
    using PlugIn::ESpPBMPProcessorImpl::ESpPBMPProcessorImpl;
    int getDetectorChannelCount() override { return note("getDetectorChannelCount"), 43; }
    std::pair<bool, int> calculate(int set, int point, unsigned kind) override
    {
        return note("calculate " + std::to_string(set) + " " + std::to_string(point) + " " + std::to_string(kind));
    }
    std::pair<bool, int> calculateSelected(int set, unsigned kind, std::vector<bool> flags) override
    {
        return note("calculateSelected " + std::to_string(set) + " " + std::to_string(kind) + " " + flagText(flags));
    }
    std::vector<std::string>* calls = nullptr;

private:
    std::pair<bool, int> note(const std::string& call)
    {
        calls->push_back(call);
        return {true, static_cast<int>(calls->size())};
    }
};

// Lets a test put a processor of its own behind the facade, in place of one that the facade builds
// from a session and an item. The facade takes over ownership.
class ImageFacade : public PlugIn::ESpImageProcessor {
public:
    explicit ImageFacade(std::unique_ptr<PlugIn::ESpImageProcessorImpl> impl)
        : PlugIn::ESpImageProcessor(std::move(impl))
    {
    }
};

// The multipoint counterpart of ImageFacade, with the same transfer of ownership.
class MultiPointFacade : public PlugIn::ESpPBMPProcessor {
public:
    explicit MultiPointFacade(std::unique_ptr<PlugIn::ESpPBMPProcessorImpl> impl)
        : PlugIn::ESpPBMPProcessor(std::move(impl))
    {
    }
};

// One set with a peak and one background accounts for the two energies. Images made from this
// shape have 3 x 2 = 6 pixels, while multipoint data yields three points, matching the marker.
DEMFixture::Shape facadeShape(Kestrelle::Session::BrickletTypeCode type)
{
    DEMFixture::Shape shape;
    shape.type = type;
    shape.channels = 2;
    shape.energies = 2;
    shape.x = 3;
    shape.y = 2;
    shape.marker = DEMFixture::pointMarker(3);
    shape.spectroscopy = DEMFixture::setParameters(0, true, false);
    return shape;
}

TEST(ESpDEMFacadeTest, EveryOperationReachesTheProcessor)
{
    const DEMFixture::Shape imageShape = facadeShape(Kestrelle::Session::BTC_ESpSEMSAM);
    DEMFixture::Scenario scenario(imageShape);
    DEMFixture::Record& path = scenario.add(facadeShape(Kestrelle::Session::BTC_RawPathSpectroscopy));
    std::vector<std::string> calls;
    auto image = std::make_unique<RecordingImageProcessor>(&scenario.session, scenario.item);
    auto multiPoint = std::make_unique<RecordingMultiPointProcessor>(&scenario.session, path.multiPointItem.get());
    // Both processors write to one list, so a call that lands in the wrong one still appears there
    // and can be told by its text or its answer.
    image->calls = &calls;
    multiPoint->calls = &calls;
    // These references are taken before the move. Moving a unique_ptr hands over the pointer and
    // leaves the object where it is, so they stay valid as long as the facades live.
    const RecordingImageProcessor& imageImpl = *image;
    const RecordingMultiPointProcessor& multiPointImpl = *multiPoint;
    ImageFacade imageFacade(std::move(image));
    MultiPointFacade multiPointFacade(std::move(multiPoint));

    struct Case {
        const char* call;
        std::function<FacadeOutcome()> forward;
    };
    // The getters return an int, so their cases wrap the comparison with the expected number into
    // an outcome of the same form as the calculations. Sets and kinds need not exist in the data
    // because the recording overrides compute nothing; differing arguments make an exchange
    // visible in the text.
    const std::vector<Case> cases = {
        {"getChannelCount", [&] { return FacadeOutcome(imageFacade.getChannelCount() == 41, 1); }},
        {"getDetectorChannelCount", [&] { return FacadeOutcome(imageFacade.getDetectorChannelCount() == 42, 1); }},
        {"calculateResult 2 5", [&] { return imageFacade.calculateResult(2, 5); }},
        {"calculateForEnergy 1 0 6 1", [&] { return imageFacade.calculateForEnergy(1, 0, 6, true); }},
        {"calculateForEnergy 0 3 0 0", [&] { return imageFacade.calculateForEnergy(0, 3, 0, false); }},
        {"calculateSelected 1 4 10",
         [&] {
             return imageFacade.calculateSelected(1, 4, {true, false});
         }},
        {"getDetectorChannelCount", [&] { return FacadeOutcome(multiPointFacade.getDetectorChannelCount() == 43, 1); }},
        {"calculateSelected 0 6 01",
         [&] {
             return multiPointFacade.calculateSelected(0, 6, {false, true});
         }},
        {"calculate 1 2 3", [&] { return multiPointFacade.calculate(1, 2, 3); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.call);
        // Clearing gives each case call number 1 and keeps the calls of earlier cases out of the
        // comparison.
        calls.clear();
        const FacadeOutcome outcome = test.forward();
        // ElementsAre demands exactly one entry, so a call that is not forwarded fails here just
        // as one forwarded twice does.
        EXPECT_THAT(calls, ElementsAre(test.call));
        EXPECT_EQ(outcome, FacadeOutcome(true, 1));
    }

    // The records are the processors' own, not copies.
    EXPECT_EQ(&imageFacade.getResult(), &imageImpl.getResult());
    EXPECT_EQ(&imageFacade.getChannelCorrections(), &imageImpl.getChannelCorrections());
    EXPECT_EQ(&imageFacade.getDEMScanParameters(), &imageImpl.getDEMScanParameters());
    EXPECT_EQ(&multiPointFacade.getResult(), &multiPointImpl.getResult());
    EXPECT_EQ(&multiPointFacade.getChannelCorrections(), &multiPointImpl.getChannelCorrections());
    EXPECT_EQ(&multiPointFacade.getDEMScanParameters(), &multiPointImpl.getDEMScanParameters());
    EXPECT_EQ(&multiPointFacade.getScanParameters(), &multiPointImpl.getScanParameters());
    EXPECT_EQ(multiPointFacade.getScanParameters()._intensityCoefficientA, 1.0);
    EXPECT_EQ(imageFacade.getAxisInfo().getEntries().size(), 4u);
    EXPECT_EQ(multiPointFacade.getAxisInfo().getEntries().size(), 3u);
    for (PlugIn::ESpPBMPProcessor* facade : {static_cast<PlugIn::ESpPBMPProcessor*>(&multiPointFacade)}) {
        std::vector<double> values = {0, 3, 1, 0};
        // The zeros are replaced in place by the smallest of the other values, here 1; the
        // non-zero values stay as they are.
        facade->replaceZeroValues(values);
        EXPECT_THAT(values, ElementsAre(1, 3, 1, 1));
    }
    std::vector<double> values = {0, -2, 5};
    imageFacade.replaceZeroValues(values);
    // A negative value can be the replacement too: -2 is the smaller of -2 and 5.
    EXPECT_THAT(values, ElementsAre(-2, -2, 5));
}

TEST(ESpDEMFacadeTest, RefusedProcessorsLeaveNoFacadeAndTwoFacadesShareNothing)
{
    // Neither facade accepts this type code, so one record serves for both refusals.
    DEMFixture::Scenario scenario(facadeShape(Kestrelle::Session::BTC_ESpRegion));
    // The leak check at the end of the program sees anything a refused processor left behind.
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { PlugIn::ESpImageProcessor facade(&scenario.session, scenario.item); }),
              L"Object has invalid type code.");
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { PlugIn::ESpPBMPProcessor facade(&scenario.session, scenario.multiPointItem); }),
              L"Object has invalid type code.");
    // A missing item is refused with a message of its own, distinct from the one for a wrong type.
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { PlugIn::ESpImageProcessor facade(&scenario.session, nullptr); }),
              L"Invalid object information reference.");

    DEMFixture::Record& image = scenario.add(facadeShape(Kestrelle::Session::BTC_2DESp));
    // Both facades work on the same session and the same item, so shared state between them would
    // show in the results below.
    PlugIn::ESpImageProcessor first(&scenario.session, image.item.get());
    PlugIn::ESpImageProcessor second(&scenario.session, image.item.get());
    // Both calculations run before either result is read; with a common result record, the second
    // would have overwritten the first.
    ASSERT_EQ(first.calculateForEnergy(0, 0, 0, true), FacadeOutcome(true, 1));
    ASSERT_EQ(second.calculateForEnergy(1, 0, 2, true), FacadeOutcome(true, 1));
    // The raw value is 1000 (energy + 1) + 10 pixel + channel. Kind 0 is the peak at energy 0, so
    // channel 0 runs from 1000 to 1050.
    EXPECT_THAT(first.getResult().values, ElementsAre(1000, 1010, 1020, 1030, 1040, 1050));
    // Kind 2 is the first background, at energy 1, and channel 1 adds 1: 2000 + 10 pixel + 1.
    EXPECT_THAT(second.getResult().values, ElementsAre(2001, 2011, 2021, 2031, 2041, 2051));
    EXPECT_NE(&first.getDEMScanParameters(), &second.getDEMScanParameters());

    DEMFixture::Record& path = scenario.add(facadeShape(Kestrelle::Session::BTC_PathSpectroscopy));
    PlugIn::ESpPBMPProcessor multiPoint(&scenario.session, path.multiPointItem.get());
    EXPECT_EQ(multiPoint.calculateSelected(0, 0, {}), FacadeOutcome(true, 1));
    // With no flags given, both channels are summed at the peak: (1000 + 10 p) + (1001 + 10 p) =
    // 2001 + 20 p for the points 0 to 2.
    EXPECT_THAT(multiPoint.getResult().values, ElementsAre(2001, 2021, 2041));
    // The number of entries is the point count that facadeShape put into the marker.
    EXPECT_EQ(multiPoint.getDEMScanParameters()._pointEntries.size(), 3u);
}

}  // namespace
