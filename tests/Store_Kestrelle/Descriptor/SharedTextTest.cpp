// The shared channel-group texts of the descriptors: equal texts are held once, a text stays while a
// holder is left, and holders come and go on many threads at once (run under ThreadSanitizer too).
#include "Store/Kestrelle/Descriptor/SharedText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using Store::SharedText;

TEST(SharedTextTest, EqualTextsAreHeldOnceWhileAHolderIsLeft)
{
    SharedText none;
    EXPECT_EQ(none.get(), nullptr);

    auto first = std::make_unique<SharedText>(Base::String(L"Phase"));
    SharedText second(L"Phase");
    SharedText other(L"Z");
    ASSERT_NE(first->get(), nullptr);
    EXPECT_EQ(*first->get(), L"Phase");
    EXPECT_EQ(first->get(), second.get());
    EXPECT_NE(first->get(), other.get());
    EXPECT_EQ(*other.get(), L"Z");

    // The text outlives the holder that brought it in.
    const Base::String* held = second.get();
    first.reset();
    EXPECT_EQ(second.get(), held);
    EXPECT_EQ(*second.get(), L"Phase");

    // Assigning an equal text keeps it; another text replaces it; reset lets go.
    second.assign(L"Phase");
    EXPECT_EQ(second.get(), held);
    second.assign(L"Z");
    EXPECT_EQ(second.get(), other.get());
    second.reset();
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(*other.get(), L"Z");

    // After its last holder a text comes back whole.
    other.reset();
    SharedText again(L"Z");
    EXPECT_EQ(*again.get(), L"Z");
}

TEST(SharedTextTest, HoldersOnManyThreads)
{
    const std::vector<Base::String> texts = {L"Z", L"I", L"Phase", L"Amplitude"};
    SharedText kept(L"Phase");
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 8; ++t) {
        threads.emplace_back([&texts, t] {
            std::vector<SharedText> holders(16);
            for (size_t round = 0; round < 2000; ++round) {
                SharedText& holder = holders[(round + t) % holders.size()];
                const Base::String& text = texts[(round * 7 + t) % texts.size()];
                if (round % 5 == 0) {
                    holder.reset();
                } else {
                    holder.assign(text);
                    ASSERT_EQ(*holder.get(), text);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(*kept.get(), L"Phase");
    EXPECT_EQ(kept.get(), SharedText(L"Phase").get());
}
