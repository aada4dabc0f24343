// Many threads loading and releasing the data of a few bricklets at once, synchronously and through
// the reader's queue, while listeners of the reader load and release as well. Meant to be run under
// ThreadSanitizer too; it checks that every array handed out is whole while its user holds it and
// that the counts come back to 0.
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Store/Markup/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/StoreBrickletFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Store;
using namespace StoreChunks;
using LogTexts::traced;
using testing::Contains;

namespace {

const size_t itemCount = 2000;
const size_t brickletCount = 3;

int32_t baseOf(size_t bricklet)
{
    return static_cast<int32_t>(100000 * (bricklet + 1));
}

std::vector<BrickletSpec> bricklets()
{
    std::vector<BrickletSpec> specs;
    for (size_t i = 0; i < brickletCount; ++i) {
        BrickletSpec spec;
        spec.sequenceNumber = static_cast<int32_t>(i + 1);
        spec.items = countingItems(itemCount, baseOf(i));
        specs.push_back(spec);
    }
    return specs;
}

// Checks an array while its user holds it: as many items as the bricklet has, with its values.
bool whole(const int32_t* data, int count, size_t bricklet)
{
    if (data == nullptr) {
        return count == 0;
    }
    return count == static_cast<int>(itemCount) && data[0] == baseOf(bricklet) &&
        data[itemCount / 2] == baseOf(bricklet) + static_cast<int32_t>(itemCount / 2) &&
        data[itemCount - 1] == baseOf(bricklet) + static_cast<int32_t>(itemCount - 1);
}

// On every read event, uses the data of that bricklet for a moment, as a thumbnail maker would.
class UsingListener : public BrickletReaderListener {
public:
    explicit UsingListener(std::vector<std::unique_ptr<BrickletDescriptor>>& descriptors) : m_descriptors(descriptors)
    {
    }

    void brickletReadFinished(const BrickletReadEvent& event) override
    {
        for (size_t i = 0; i < m_descriptors.size(); ++i) {
            BrickletDescriptor& descriptor = *m_descriptors[i];
            if (event.getBricklet() != descriptor.getChunkBricklet()) {
                continue;
            }
            int count = 0;
            const int32_t* data = descriptor.loadData(count, false, nullptr);
            if (!whole(data, count, i)) {
                ++failures;
            }
            int minimum = 0;
            int maximum = 0;
            descriptor.getValueRange(minimum, maximum);
            descriptor.freeData(nullptr);
        }
    }

    std::atomic<int> failures{0};

private:
    std::vector<std::unique_ptr<BrickletDescriptor>>& m_descriptors;
};

class CountingListener : public BrickletReaderListener {
public:
    void brickletReadFinished(const BrickletReadEvent&) override { ++events; }
    std::atomic<int> events{0};
};

TEST(LoadFreeStressTest, PairsOfLoadAndFreeFromManyThreads)
{
    BrickletParts parts(imageCcs(), "scan--5_3.Z_zelb", bricklets());
    std::vector<std::unique_ptr<BrickletDescriptor>> descriptors;
    for (size_t i = 0; i < brickletCount; ++i) {
        descriptors.push_back(std::make_unique<BrickletDescriptor>(
            nullptr, parts.meta.get(), parts.experiment.get(), nullptr, nullptr, parts.ccs.get(), parts.bricklet(i)));
    }
    DSPFBrickletReader reader;
    BrickletReaderAccessor::setBrickletReader(&reader);
    UsingListener user(descriptors);
    reader.addListener(user);

    const int threadCount = 6;
    const int rounds = 300;
    std::atomic<int> failures{0};
    // The listeners outlive every notification that might still reach them.
    std::vector<CountingListener> listeners(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            CountingListener& listener = listeners[static_cast<size_t>(t)];
            for (int round = 0; round < rounds; ++round) {
                const size_t index = static_cast<size_t>(t + round) % brickletCount;
                BrickletDescriptor& descriptor = *descriptors[index];
                int count = 0;
                switch ((t + round) % 4) {
                case 0: {
                    const int32_t* data = descriptor.loadData(count, true, nullptr);
                    // A read can fail only for a reason of the file, which does not change here.
                    if (data == nullptr || !whole(data, count, index)) {
                        ++failures;
                    }
                    descriptor.freeData(nullptr);
                    break;
                }
                case 1: {
                    const int32_t* data = descriptor.loadData(count, false, &listener);
                    if (!whole(data, count, index)) {
                        ++failures;
                    }
                    descriptor.freeData(&listener);
                    break;
                }
                case 2: {
                    const int32_t* data = descriptor.loadData(count, false, &listener);
                    descriptor.cancelLoadData(&listener);
                    if (!whole(data, count, index)) {
                        ++failures;
                    }
                    descriptor.freeData(&listener);
                    break;
                }
                default: {
                    int second = 0;
                    const int32_t* outer = descriptor.loadData(count, true, nullptr);
                    const int32_t* inner = descriptor.loadData(second, true, nullptr);
                    if (!whole(outer, count, index) || !whole(inner, second, index) || outer == nullptr) {
                        ++failures;
                    }
                    descriptor.freeData(nullptr);
                    if (!whole(outer, count, index)) {
                        ++failures;
                    }
                    descriptor.freeData(nullptr);
                    int minimum = 0;
                    int maximum = 0;
                    descriptor.getValueRange(minimum, maximum);
                    break;
                }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    reader.stopReading();
    reader.removeListener(user);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(user.failures.load(), 0);

    // Every count is back at 0: the next pair is the first load again and releases the data.
    LogCapture capture;
    capture.setLevel(Base::Trace, getPackageName(), Base::Info);
    for (size_t i = 0; i < brickletCount; ++i) {
        int count = 0;
        const int32_t* data = descriptors[i]->loadData(count, true, nullptr);
        EXPECT_TRUE(data != nullptr && whole(data, count, i));
        descriptors[i]->freeData(nullptr);
        EXPECT_FALSE(descriptors[i]->hasBrickletData());
        EXPECT_EQ(descriptors[i]->getMinimumValue(), baseOf(i));
        EXPECT_EQ(descriptors[i]->getMaximumValue(), baseOf(i) + static_cast<int32_t>(itemCount - 1));
    }
    EXPECT_THAT(traced(capture), Contains("Info: BrickletDescriptor[Z 5-3]::loadData: _dataRefCnt=1"));
    EXPECT_THAT(traced(capture), testing::Not(Contains(testing::HasSubstr("_dataRefCnt=2"))));
    BrickletReaderAccessor::setBrickletReader(nullptr);
}

}  // namespace
