#include "Base/Cipher/Obscurify.h"
#include "Base/Core/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Base::Obscurify;
using Base::String;

TEST(ObscurifyTest, MatchesBlowfishEcbOfTheZeroPaddedAnsiText)
{
    // The key's 16 ANSI bytes and the text padded with zeros, as a reference Blowfish gives them.
    Obscurify obscurify(L"0123456789abcdef");
    uint32_t length = 0;
    const unsigned char* cipher = obscurify.getEncrypted(L"secret text", length);
    ASSERT_EQ(length, 16u);
    const std::vector<unsigned char> expected = {0x7f, 0x6a, 0x31, 0x06, 0x4f, 0x14, 0x45, 0x81,
                                                 0xeb, 0x35, 0x64, 0xee, 0xef, 0xe0, 0xcf, 0x96};
    EXPECT_EQ(std::vector<unsigned char>(cipher, cipher + length), expected);
    EXPECT_EQ(cipher[length], 0);
}

TEST(ObscurifyTest, LengthsAndRoundTrips)
{
    Obscurify obscurify(L"k\u00E9y");
    const struct {
        const wchar_t* text;
        uint32_t length;
    } cases[] = {
        {L"", 0}, {L"a", 8}, {L"12345678", 8}, {L"123456789", 16}, {L"Gr\u00FC\u00DFe \u20AC 100", 16},
    };
    for (const auto& c : cases) {
        uint32_t length = 99;
        const unsigned char* cipher = obscurify.getEncrypted(c.text, length);
        EXPECT_EQ(length, c.length) << c.text;
        ASSERT_NE(cipher, nullptr);
        EXPECT_EQ(cipher[length], 0) << c.text;
        const std::vector<unsigned char> copy(cipher, cipher + length);
        EXPECT_EQ(obscurify.getDecrypted(copy.data(), length), c.text);
        // A fresh object with the same key reads it as well: nothing but the key is shared.
        EXPECT_EQ(Obscurify(L"k\u00E9y").getDecrypted(copy.data(), length), c.text);
    }
}

TEST(ObscurifyTest, AnotherKeyGivesAnotherText)
{
    Obscurify writer(L"one");
    uint32_t length = 0;
    const unsigned char* cipher = writer.getEncrypted(L"hello", length);
    const std::vector<unsigned char> copy(cipher, cipher + length);
    EXPECT_NE(Obscurify(L"two").getDecrypted(copy.data(), length), L"hello");
}

TEST(ObscurifyTest, ShortOrMissingCipherBytesAreReadSafely)
{
    Obscurify obscurify(L"key");
    EXPECT_EQ(obscurify.getDecrypted(nullptr, 40), L"");
    EXPECT_EQ(obscurify.getDecrypted(nullptr, 0), L"");
    // Five bytes are padded to a block before decryption; never read past them.
    const std::vector<unsigned char> five = {1, 2, 3, 4, 5};
    obscurify.getDecrypted(five.data(), 5);
}

TEST(ObscurifyTest, EmptyKeyIsAClearError)
{
    Obscurify obscurify(L"");
    uint32_t length = 0;
    EXPECT_THROW(obscurify.getEncrypted(L"text", length), Base::Exception);
    const unsigned char block[8] = {};
    EXPECT_THROW(obscurify.getDecrypted(block, 8), Base::Exception);
}

TEST(ObscurifyTest, KeyEndsAtAnEmbeddedNul)
{
    // The key's 8-bit form ends at the NUL; nothing beyond it is read.
    Obscurify withNul(String(L"ab\0cd", 5));
    Obscurify plain(L"ab");
    uint32_t a = 0;
    uint32_t b = 0;
    const unsigned char* first = withNul.getEncrypted(L"same", a);
    const std::vector<unsigned char> copy(first, first + a);
    const unsigned char* second = plain.getEncrypted(L"same", b);
    EXPECT_EQ(copy, std::vector<unsigned char>(second, second + b));
}
