/*
 * Runs image bricklets through the plain and the raw DEM image processors and checks which image
 * plane is filled and what the pixels hold. Each test writes a bricklet, takes the processed data
 * from it and lets a processor write its result back into that data. For raw maps the integer sums
 * are recorded before they become bytes, so they can be compared exactly.
 */
#include "Main/Processing/ESpDemImageBrickletDataProcessor.h"
#include "Main/Processing/ESpImageBrickletDataProcessor.h"

#include "DemFixtures.h"

#include "Support/LogCapture.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace DemFixtures;
using Type = Store::BrickletDescriptor;

TEST(ESpImages, OneForwardDownImageWhateverTheScanFunction)
{
    std::vector<int32_t> rows;
    for (int r = 0; r < 64; ++r) {
        for (int c = 0; c < 128; ++c) {
            rows.push_back(r * 10 + c % 3);
        }
    }
    for (const wchar_t* function : {L"linear", L"triangular"}) {
        // The trace shows the length of the name, 6 for "linear" and 10 for "triangular".
        SCOPED_TRACE(std::wstring(function).size());
        WrittenBricklets::Spec spec = WrittenBricklets::image(128, 64, rows, function);
        // The second axis gets the scan function too, so that both axes agree.
        spec.axes[1].scanFunction = function;
        ESpFixtures::Bricklet fixture({spec, {}}, Type::ESp2D);
        ProcessedBrickletData data = fixture.data();
        Main::ESpImageBrickletDataProcessor processor(&data);
        processor.processBrickletData();
        EXPECT_EQ(data.getWidth(), 128);
        EXPECT_EQ(data.getHeight(), 64);
        EXPECT_TRUE(data.getImageData0().empty());
        EXPECT_TRUE(data.getImageData1().empty());
        EXPECT_TRUE(data.getImageData3().empty());
        const std::vector<unsigned char>& image = data.getImageData2();
        ASSERT_EQ(image.size(), 128u * 64u);
        // The first line of values is the top line of the image.
        EXPECT_LT(image[0], image[63 * 128]);
        EXPECT_FALSE(data.isFwdDownIncomplete());
    }
}

// A raw map run through the raw DEM image processor, its integer plane kept.
std::vector<int32_t> rawPlane(const ESpFixtures::Written& written, int mode)
{
    DemBricklet fixture(written, Type::ESpImageMap);
    ProcessedBrickletData data = fixture.data();
    Recording<Main::ESpRawDemImageBrickletDataProcessor> processor(&data);
    processor.setDisplayMode(mode);
    processor.processBrickletData();
    EXPECT_EQ(processor.planes.size(), 1u);
    EXPECT_EQ(data.getImageData2().empty(), processor.planes.empty());
    // The size check above does not stop the function, so an empty list has to be caught before
    // its first plane is read.
    return processor.planes.empty() ? std::vector<int32_t>{} : processor.planes[0];
}

TEST(ESpImages, RawMapsSumTheirChannels)
{
    SetSpec set;
    set.background1 = true;
    const Parameters sets = setParameters({set});
    // Per position the four channels of the peak, then those of background 1.
    const std::vector<int32_t> fourChannels = {1, 2, 3, 4, 5, 5, 5, 5, 10, 20, 30, 40, 10, 10, 10, 10};
    // Channels run fastest, then the two energies, so each position takes eight values. The first
    // sums to 10 for the peak and 20 for the background, the second to 100 and 40. Mode 0 gives
    // the peak, mode 1 the background and mode 3 their difference, which may be negative: 10 - 20
    // = -10.
    const ESpFixtures::Written channels =
        bricklet({{L"Channel number", 4}, {L"Kinetic Energy", 2}, {L"X", 2}, {L"Y", 1}}, fourChannels, sets);
    EXPECT_EQ(rawPlane(channels, 0), (std::vector<int32_t>{10, 100}));
    EXPECT_EQ(rawPlane(channels, 1), (std::vector<int32_t>{20, 40}));
    EXPECT_EQ(rawPlane(channels, 3), (std::vector<int32_t>{-10, 60}));
    // Without a channel axis the counts are one channel.
    const ESpFixtures::Written single =
        bricklet({{L"Kinetic Energy.auger", 2}, {L"X", 2}, {L"Y", 1}}, {7, 1, 9, 2}, sets);
    EXPECT_EQ(rawPlane(single, 0), (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(rawPlane(single, 3), (std::vector<int32_t>{6, 7}));
}

TEST(ESpImages, RawMapWithoutChannels)
{
    DemBricklet fixture(bricklet({{L"Channel number", 0}, {L"Kinetic Energy", 1}, {L"X", 1}, {L"Y", 1}}, {1},
                                 setParameters({SetSpec()}), {}, 1),
                        Type::ESpImageMap);
    ProcessedBrickletData data = fixture.data();
    Main::ESpRawDemImageBrickletDataProcessor processor(&data);
    // One value is passed directly, so the failure comes from the channel count of 0 and not from
    // empty input.
    const int32_t values[] = {1};
    LogCapture capture;
    EXPECT_THROW(processor.processData(values, 1), Base::Exception);
    const std::vector<std::string> traced = capture.getTraceMessages(Base::Error);
    ASSERT_FALSE(traced.empty());
    // The trace names the cause and the source line, while the error log holds the more general
    // text; moving the throwing statement changes this expectation.
    EXPECT_EQ(traced.front(), "channel count = 0 - line 151 in ESpDemImageDataProcessor.cpp");
    EXPECT_EQ(capture.getErrlogMessages(), std::vector<std::string>{"Missing channel definition"});
    EXPECT_TRUE(data.getImageData2().empty());
}

}  // namespace
