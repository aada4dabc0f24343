/*
 * Checks Base64 encoding and decoding between byte vectors and wide text, and the forms that
 * convert text to UTF-8 bytes on the way. Known pairs are tested in both directions, then round
 * trips, the handling of padding and the exception text for each kind of malformed input.
 */
#include "Base/Cipher/Base64.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Base::String;

namespace {

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

TEST(Base64Test, Rfc4648Vectors)
{
    const struct {
        const char* bytes;
        const wchar_t* text;
    } vectors[] = {
        {"", L""},
        {"f", L"Zg=="},
        {"fo", L"Zm8="},
        {"foo", L"Zm9v"},
        {"foob", L"Zm9vYg=="},
        {"fooba", L"Zm9vYmE="},
        {"foobar", L"Zm9vYmFy"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(Base::base64Encode(bytesOf(v.bytes)), v.text) << v.bytes;
        EXPECT_EQ(Base::base64Decode(v.text), bytesOf(v.bytes)) << v.bytes;
    }
}

TEST(Base64Test, WholeAlphabetAndEveryByteRoundTrip)
{
    // FB EF BE splits into four groups of six bits with the value 62, which is "+", and FF FF FF
    // into four with the value 63, which is "/".
    EXPECT_EQ(Base::base64Encode({0xFB, 0xEF, 0xBE, 0xFF, 0xFF, 0xFF}), L"++++////");
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<uint8_t>(i);
    }
    // The lengths 254, 255 and 256 leave remainders of 2, 0 and 1 when divided by three, so each
    // form of padding is covered.
    for (std::size_t n = 254; n <= 256; ++n) {
        const std::vector<uint8_t> part(all.begin(), all.begin() + n);
        EXPECT_EQ(Base::base64Decode(Base::base64Encode(part)), part) << n;
    }
}

TEST(Base64Test, PaddingEndsTheDecoding)
{
    // A "=" second to last gives one byte whatever follows it; a last "=" gives two.
    EXPECT_EQ(Base::base64Decode(L"Zg=x"), bytesOf("f"));
    EXPECT_EQ(Base::base64Decode(L"Zm9vZg=="), bytesOf("foof"));
    EXPECT_EQ(Base::base64Decode(L"Zm8="), bytesOf("fo"));
}

TEST(Base64Test, MalformedTextThrowsTheThreeMessages)
{
    // A length that is not a multiple of four gives the first message. The other texts have whole
    // groups of four and fail on a misplaced "=" or on a character outside the alphabet.
    const struct {
        const wchar_t* text;
        const char* message;
    } cases[] = {
        {L"abc", "Non-Valid base64!"},
        {L"Zm9vY", "Non-Valid base64!"},
        {L"A=AA", "Invalid Padding in Base 64!"},
        {L"=AAA", "Invalid Padding in Base 64!"},
        {L"Zg==Zg==", "Invalid Padding in Base 64!"},
        {L"Zm9=AAAA", "Invalid Padding in Base 64!"},
        {L"Zm 9", "Non-Valid Character in Base 64!"},
        {L"Zm-_", "Non-Valid Character in Base 64!"},
        {L"Zm9\u00E9", "Non-Valid Character in Base 64!"},
        {L"Zm9\u4E2D", "Non-Valid Character in Base 64!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thrownText<std::runtime_error>([&] { Base::base64Decode(c.text); }), c.message) << c.text;
    }
    EXPECT_THROW(Base::base64DecodeStr(L"abc"), std::runtime_error);
}

TEST(Base64Test, TextFormsUseUtf8)
{
    const String text(L"Gr\u00FC\u00DFe \u20AC");
    EXPECT_EQ(Base::base64EncodeStr(text), L"R3LDvMOfZSDigqw=");
    EXPECT_EQ(Base::base64DecodeStr(L"R3LDvMOfZSDigqw="), text);
    EXPECT_EQ(Base::base64EncodeStr(L""), L"");
    EXPECT_EQ(Base::base64DecodeStr(L""), L"");
    // This character takes four bytes in UTF-8, and two units where wchar_t has 16 bits.
    const String astral(L"x\U0001F600y");
    EXPECT_EQ(Base::base64DecodeStr(Base::base64EncodeStr(astral)), astral);
}
