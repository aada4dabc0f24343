// Four processor threads construct image processors and process at once, as the data provider's
// lane does for thumbnails: the settings are read once, whichever thread comes first.
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Processing/CurveBrickletDataProcessor.h"
#include "Main/Processing/ImageBrickletDataProcessor.h"

#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(ThreadedProcessing, FourThreadsProcessImagesAndCurvesAtOnce)
{
    std::vector<int32_t> values(32 * 16);
    for (size_t i = 0; i < values.size(); ++i) {
        // As 37 and 1001 share no factor, the 512 values are all different: index 27 gives 999,
        // index 28 wraps round to 35.
        values[i] = static_cast<int32_t>((i * 37) % 1001);
    }
    WrittenBricklets::WrittenBricklet image(WrittenBricklets::image(32, 16, values, L"triangular"));
    WrittenBricklets::WrittenBricklet curve(WrittenBricklets::curve(6, {1, 2, 3, 4, 5, 6}));
    std::atomic<int> ready{0};
    std::atomic<int> withData{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop goes on changing it while the thread starts; everything
        // else is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            ++ready;
            // Holds each thread until all four are running, so that their first constructions
            // coincide.
            while (ready.load() < 4) {
                std::this_thread::yield();
            }
            for (int round = 0; round < 10; ++round) {
                // In any one round even and odd threads take opposite kinds: thread 0 begins with
                // the image, thread 1 with the curve.
                Store::BrickletDescriptor* bricklet = (t + round) % 2 == 0 ? image.descriptor() : curve.descriptor();
                ProcessedBrickletData data(bricklet, nullptr, false);
                std::unique_ptr<Main::BrickletDataProcessor> processor;
                if (bricklet == image.descriptor()) {
                    processor = std::make_unique<Main::ImageBrickletDataProcessor>(&data);
                } else {
                    processor = std::make_unique<Main::CurveBrickletDataProcessor>(&data);
                }
                processor->processBrickletData();
                withData += data.hasData() ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 4 threads times 10 rounds; a single run without data lowers the sum.
    EXPECT_EQ(withData.load(), 40);
    EXPECT_FALSE(image.descriptor()->hasBrickletData());
    EXPECT_FALSE(curve.descriptor()->hasBrickletData());
}

}  // namespace
