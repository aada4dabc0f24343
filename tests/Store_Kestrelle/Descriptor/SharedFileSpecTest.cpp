// The file specs of bricklet chunks, held as a shared folder and a name: every form of a spec gives
// back the text it was made from, equal texts compare and hash equal whatever their parts, and specs
// made one after another on a thread share what they have in common.
#include "Store/Kestrelle/Descriptor/SharedFileSpec.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using Store::SharedFileSpec;

namespace {

// A name is held in bytes or wide, the folder split at either separator or absent.
const std::vector<std::wstring> fileSpecTexts = {
    L"",
    L"plain.zelb",
    L"/tmp/recording/Sample-Chain1--1_2.Z_zelb",
    L"/tmp/recording/",
    L"C:\\Data\\Probe\\Sample--3_4.I(V)_zelb",
    L"/tmp/a\\b/mixed\\name.zelb",
    L"/tmp/\u00e9t\u00e9/Probe--1_1.Z_zelb",
    L"/tmp/f/\u00e9chantillon--1_1.Z_zelb",
    L"/tmp/f/\U0001F600--2_1.Z_zelb",
    L"/tmp/f/x\u007fy.zelb",
};

}  // namespace

TEST(SharedFileSpecTest, GivesBackItsTextAndComparesByText)
{
    for (const std::wstring& text : fileSpecTexts) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const SharedFileSpec spec(text);
        EXPECT_EQ(spec.getText(), text);
        EXPECT_EQ(spec.getSize(), text.size());
        EXPECT_EQ(spec.isEmpty(), text.empty());
        const size_t separator = text.find_last_of(L"/\\");
        EXPECT_EQ(spec.getName(), separator == std::wstring::npos ? text : text.substr(separator + 1));
        EXPECT_TRUE(spec.equals(text));
        EXPECT_FALSE(spec.equals(text + L"x"));
        if (!text.empty()) {
            std::wstring changed = text;
            changed.back() = changed.back() == L'a' ? L'b' : L'a';
            EXPECT_FALSE(spec.equals(changed));
            EXPECT_FALSE(spec == SharedFileSpec(changed));
            EXPECT_FALSE(spec.equals(text.substr(0, text.size() - 1)));
        }

        // Made apart, on this thread, copied or moved: equal, with equal hashes.
        const SharedFileSpec apart(text);
        const SharedFileSpec& shared = SharedFileSpec::shareOnThisThread(text);
        SharedFileSpec copy(shared);
        SharedFileSpec moved(std::move(copy));
        for (const SharedFileSpec* other : std::vector<const SharedFileSpec*>{&apart, &shared, &moved}) {
            EXPECT_TRUE(spec == *other);
            EXPECT_EQ(spec.getHash(), other->getHash());
            EXPECT_EQ(other->getText(), text);
        }
        EXPECT_TRUE(copy.isEmpty());
        EXPECT_TRUE(moved.isSameShare(shared));
        EXPECT_FALSE(apart.isSameShare(spec) && !text.empty());
    }
    // Every pair of different texts differs.
    for (const std::wstring& first : fileSpecTexts) {
        for (const std::wstring& second : fileSpecTexts) {
            EXPECT_EQ(SharedFileSpec(first) == SharedFileSpec(second), first == second);
        }
    }
}

TEST(SharedFileSpecTest, SpecsOfAThreadShareTheirFolderAndName)
{
    const SharedFileSpec first = SharedFileSpec::shareOnThisThread(L"/data/run/a--1_1.Z_zelb");
    // The same file again: the very same parts.
    EXPECT_TRUE(SharedFileSpec::shareOnThisThread(L"/data/run/a--1_1.Z_zelb").isSameShare(first));
    // Another file of the folder: the folder is shared, the name is its own.
    const SharedFileSpec second = SharedFileSpec::shareOnThisThread(L"/data/run/a--1_2.Z_zelb");
    EXPECT_FALSE(second.isSameShare(first));
    EXPECT_NE(first, second);
    EXPECT_EQ(second.getText(), L"/data/run/a--1_2.Z_zelb");
    second.visit([&first](std::wstring_view folder, auto) {
        first.visit([folder](std::wstring_view firstFolder, auto) { EXPECT_EQ(folder.data(), firstFolder.data()); });
    });
    // The first file again: the folder shared with the one before, the name made anew, equal to the
    // first with its hash.
    const SharedFileSpec again = SharedFileSpec::shareOnThisThread(L"/data/run/a--1_1.Z_zelb");
    EXPECT_FALSE(again.isSameShare(first));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.getHash(), first.getHash());
    EXPECT_NE(again, second);
    // The thread's last spec changes; the ones taken before keep their texts.
    const SharedFileSpec third = SharedFileSpec::shareOnThisThread(L"/elsewhere/b.zelb");
    EXPECT_EQ(first.getText(), L"/data/run/a--1_1.Z_zelb");
    EXPECT_EQ(second.getText(), L"/data/run/a--1_2.Z_zelb");
    EXPECT_EQ(third.getText(), L"/elsewhere/b.zelb");
    // Assigned over each other, and to themselves.
    SharedFileSpec changing = first;
    changing = third;
    EXPECT_TRUE(changing.isSameShare(third));
    const SharedFileSpec& self = changing;
    changing = self;
    EXPECT_EQ(changing.getText(), L"/elsewhere/b.zelb");
}

TEST(SharedFileSpecTest, ATextKnownByItsNumberIsTakenAsItWas)
{
    const SharedFileSpec first = SharedFileSpec::shareOnThisThread(L"/data/run/a--1_1.Z_zelb", 11);
    EXPECT_TRUE(SharedFileSpec::shareOnThisThread(L"/data/run/a--1_1.Z_zelb", 11).isSameShare(first));
    // A new number, or none, with another text: that text.
    EXPECT_EQ(SharedFileSpec::shareOnThisThread(L"/data/run/a--1_2.Z_zelb", 12).getText(), L"/data/run/a--1_2.Z_zelb");
    EXPECT_EQ(SharedFileSpec::shareOnThisThread(L"/data/run/a--1_3.Z_zelb").getText(), L"/data/run/a--1_3.Z_zelb");
    // The number of a text before the last one is no longer known: its text counts.
    EXPECT_EQ(SharedFileSpec::shareOnThisThread(L"/data/run/a--1_1.Z_zelb", 12).getText(), L"/data/run/a--1_1.Z_zelb");
    // The same text under a new number: the same share.
    const SharedFileSpec again = SharedFileSpec::shareOnThisThread(L"/data/run/a--1_1.Z_zelb", 13);
    EXPECT_TRUE(SharedFileSpec::shareOnThisThread(L"/data/run/a--1_1.Z_zelb", 13).isSameShare(again));
}

// Copies of one spec made and dropped on many threads (run under ThreadSanitizer too).
TEST(SharedFileSpecTest, CopiesOnManyThreads)
{
    const SharedFileSpec kept(L"/data/run/Sample--1_1.Z_zelb");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&kept, t] {
            std::vector<SharedFileSpec> copies(8);
            for (int round = 0; round < 5000; ++round) {
                copies[static_cast<size_t>(round + t) % copies.size()] =
                    round % 3 == 0 ? SharedFileSpec::shareOnThisThread(L"/data/run/Sample--1_1.Z_zelb") : kept;
            }
            for (const SharedFileSpec& copy : copies) {
                EXPECT_EQ(copy, kept);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(kept.getText(), L"/data/run/Sample--1_1.Z_zelb");
}
