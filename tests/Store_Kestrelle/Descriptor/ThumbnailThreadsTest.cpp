// Thumbnails replaced on some threads while others read them. Meant to be run under ThreadSanitizer
// and AddressSanitizer too: a reader that was handed bytes a writer frees, or that sees an image
// half replaced, fails here or in the sanitizer.
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

using namespace Store;

namespace {

const int writerCount = 4;
const int readerCount = 4;
const int generationsPerWriter = 3000;

// Generation g is g's low byte repeated, as many times as that byte decides, so that a reader can
// tell a whole image from a mixed or cut one. Byte 0 stands for "no thumbnail".
uint8_t patternByte(int generation)
{
    return static_cast<uint8_t>(generation % 255 + 1);
}

size_t patternLength(uint8_t byte)
{
    return 1 + static_cast<size_t>(byte) * 5;
}

bool whole(const std::vector<uint8_t>& image)
{
    if (image.empty() || image.size() != patternLength(image.front())) {
        return false;
    }
    for (uint8_t byte : image) {
        if (byte != image.front()) {
            return false;
        }
    }
    return true;
}

TEST(ThumbnailThreadsTest, ReadersAlwaysHoldAWholeImageWhileWritersReplaceIt)
{
    BrickletDescriptor descriptor;
    std::atomic<int> ready{0};
    std::atomic<int> writersLeft{writerCount};
    std::atomic<int> broken{0};
    std::atomic<long> imagesRead{0};
    std::vector<std::thread> threads;

    for (int writer = 0; writer < writerCount; ++writer) {
        threads.emplace_back([&, writer] {
            ++ready;
            while (ready.load() < writerCount + readerCount) {
                std::this_thread::yield();
            }
            std::vector<uint8_t> image;
            for (int i = 0; i < generationsPerWriter; ++i) {
                const int generation = writer * generationsPerWriter + i;
                if (i % 97 == 96) {
                    descriptor.setThumbnail(nullptr, 0);
                    continue;
                }
                const uint8_t byte = patternByte(generation);
                image.assign(patternLength(byte), byte);
                descriptor.setThumbnail(image.data(), static_cast<uint32_t>(image.size()));
                // The caller's buffer is its own again: the descriptor keeps a copy.
                image.assign(image.size(), 0);
                if (i == 0) {
                    // Every writer's first image is in place before the others go on, so that the
                    // readers surely meet images while the writers run; a watchdog bounds the wait.
                    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                    while (imagesRead.load() == 0 && std::chrono::steady_clock::now() < deadline) {
                        std::this_thread::yield();
                    }
                }
            }
            --writersLeft;
        });
    }
    for (int reader = 0; reader < readerCount; ++reader) {
        threads.emplace_back([&] {
            ++ready;
            while (ready.load() < writerCount + readerCount) {
                std::this_thread::yield();
            }
            std::shared_ptr<const std::vector<uint8_t>> kept;
            std::vector<uint8_t> keptCopy;
            while (writersLeft.load() > 0) {
                const auto image = descriptor.getThumbnail();
                descriptor.hasThumbnailData();
                if (!image) {
                    continue;
                }
                ++imagesRead;
                if (!whole(*image)) {
                    ++broken;
                }
                // An image held across later replacements stays as it was given.
                if (kept && *kept != keptCopy) {
                    ++broken;
                }
                kept = image;
                keptCopy = *image;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(broken.load(), 0);
    EXPECT_GT(imagesRead.load(), 0);
    const auto last = descriptor.getThumbnail();
    if (last) {
        EXPECT_TRUE(whole(*last));
    }
}

}  // namespace
