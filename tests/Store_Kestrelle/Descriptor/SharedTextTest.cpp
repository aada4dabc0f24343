// The shared channel-group texts of the descriptors: equal texts are held once, a text stays while a
// holder is left, and holders come and go on many threads at once (run under ThreadSanitizer too).
#include "Store/Kestrelle/Descriptor/SharedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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

// A view of equal characters finds the text held; a share takes the other holder's text without a
// look-up and keeps it after that holder let go; a move hands the text over.
TEST(SharedTextTest, ViewsSharesAndMoves)
{
    SharedText first(L"Phase");
    const Base::String* held = first.get();
    const wchar_t characters[] = {L'P', L'h', L'a', L's', L'e', L'.', L'x'};
    SharedText viewed;
    viewed.assign(std::wstring_view(characters, 5));
    EXPECT_EQ(viewed.get(), held);
    viewed.assign(std::wstring_view(characters, 7));
    EXPECT_EQ(*viewed.get(), L"Phase.x");
    EXPECT_NE(viewed.get(), held);

    SharedText shared;
    shared.share(first);
    EXPECT_EQ(shared.get(), held);
    shared.share(shared);
    EXPECT_EQ(shared.get(), held);
    first.reset();
    EXPECT_EQ(shared.get(), held);
    EXPECT_EQ(*shared.get(), L"Phase");
    SharedText none;
    shared.share(none);
    EXPECT_EQ(shared.get(), nullptr);

    SharedText moved(std::move(viewed));
    EXPECT_EQ(viewed.get(), nullptr);
    EXPECT_EQ(*moved.get(), L"Phase.x");
    SharedText target(L"Z");
    target = std::move(moved);
    EXPECT_EQ(moved.get(), nullptr);
    EXPECT_EQ(*target.get(), L"Phase.x");
    // An empty view is a text too, as an empty group is.
    SharedText empty;
    empty.assign(std::wstring_view());
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_TRUE(empty.get()->empty());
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

// Shares and moves among each thread's own holders while the other threads hold, share and let go
// of the same texts (run under ThreadSanitizer too).
TEST(SharedTextTest, SharesOnManyThreads)
{
    const std::vector<Base::String> texts = {L"Z", L"I", L"Phase", L"Amplitude"};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 8; ++t) {
        threads.emplace_back([&texts, t] {
            std::vector<SharedText> holders(8);
            for (size_t round = 0; round < 2000; ++round) {
                SharedText& holder = holders[(round + t) % holders.size()];
                SharedText& other = holders[(round * 3 + t + 1) % holders.size()];
                switch (round % 4) {
                case 0: holder.assign(texts[(round + t) % texts.size()]); break;
                case 1: holder.share(other); break;
                case 2: holder = SharedText(texts[round % texts.size()]); break;
                default: other.reset(); break;
                }
                if (holder.get() != nullptr) {
                    ASSERT_NE(std::find(texts.begin(), texts.end(), *holder.get()), texts.end());
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    SharedText phase(L"Phase");
    EXPECT_EQ(*phase.get(), L"Phase");
}
