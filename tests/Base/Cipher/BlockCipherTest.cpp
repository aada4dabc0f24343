/*
 * Checks a cipher with 64-bit blocks, first on single blocks given as two 32-bit halves and then
 * on byte buffers. A key must be set before anything is encrypted, and the published vectors fix
 * the result for given keys and key lengths. The buffer tests tie the two levels together: the
 * same key and plain text must give the same block as bytes in big-endian order. They also fix how
 * a short last block is padded and that decryption accepts whole blocks only.
 */
#include "Base/Cipher/BlockCipher.h"
#include "Base/Core/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Base::BlockCipher;

namespace {

// Reads two digits per byte, and an odd digit at the end is dropped. Text that does not begin with
// a hexadecimal digit makes stoul throw.
std::vector<unsigned char> fromHex(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Joins four bytes with the first as the highest: 01 23 45 67 gives 0x01234567. The vector must
// hold at least four bytes from the given position. Widening before the shift keeps a byte of 0x80
// or more from being shifted into the sign bit of an int.
uint32_t word(const std::vector<unsigned char>& b, std::size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

void keyed(BlockCipher& cipher, const std::vector<unsigned char>& key)
{
    cipher.setKey(key.data(), static_cast<unsigned>(key.size()));
}

}  // namespace

TEST(BlockCipherTest, PublishedEcbVectors)
{
    const struct {
        const char* key;
        const char* plain;
        uint32_t left;
        uint32_t right;
    } vectors[] = {
        {"0000000000000000", "0000000000000000", 0x4EF99745, 0x6198DD78},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", 0x51866FD5, 0xB85ECB8A},
        {"3000000000000000", "1000000000000001", 0x7D856F9A, 0x613063F2},
        {"1111111111111111", "1111111111111111", 0x2466DD87, 0x8B963C9D},
        {"0123456789ABCDEF", "1111111111111111", 0x61F9C380, 0x2281B096},
        {"FEDCBA9876543210", "0123456789ABCDEF", 0x0ACEAB0F, 0xC6A0A28D},
        {"7CA110454A1A6E57", "01A1D6D039776742", 0x59C68245, 0xEB05282B},
    };
    for (const auto& v : vectors) {
        BlockCipher cipher;
        keyed(cipher, fromHex(v.key));
        const std::vector<unsigned char> plain = fromHex(v.plain);
        uint32_t left = word(plain, 0);
        uint32_t right = word(plain, 4);
        // Both halves are passed by reference and overwritten, so the decryption below starts from
        // the cipher text and must restore the plain text.
        cipher.encryptBlock(left, right);
        EXPECT_EQ(left, v.left) << v.key;
        EXPECT_EQ(right, v.right) << v.key;
        cipher.decryptBlock(left, right);
        EXPECT_EQ(left, word(plain, 0)) << v.key;
        EXPECT_EQ(right, word(plain, 4)) << v.key;
    }
}

TEST(BlockCipherTest, PublishedVariableKeyLengthVectors)
{
    // Each case uses the first bytes of this one 24-byte key, as many as its length says, so the
    // results differ through the key length alone.
    const std::vector<unsigned char> key = fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const struct {
        unsigned length;
        uint32_t left;
        uint32_t right;
    } vectors[] = {
        {1, 0xF9AD597C, 0x49DB005E},  {2, 0xE91D21C1, 0xD961A6D6}, {3, 0xE9C2B70A, 0x1BC65CF3},
        {7, 0x8BB77032, 0xF960629D},  {8, 0xE87A244E, 0x2CC85E82}, {16, 0x93142887, 0xEE3BE15C},
        {24, 0x05044B62, 0xFA52D080},
    };
    for (const auto& v : vectors) {
        BlockCipher cipher;
        cipher.setKey(key.data(), v.length);
        uint32_t left = 0xFEDCBA98;
        uint32_t right = 0x76543210;
        cipher.encryptBlock(left, right);
        EXPECT_EQ(left, v.left) << v.length;
        EXPECT_EQ(right, v.right) << v.length;
    }
}

TEST(BlockCipherTest, KeyBytesBeyondSeventyTwoAreUnused)
{
    // The bytes past the 72nd are not zero: byte 72 is 72 * 7 + 1 = 505, stored as 249. A cipher
    // that mixed them in would most likely give another block.
    std::vector<unsigned char> longKey(80);
    for (std::size_t i = 0; i < longKey.size(); ++i) {
        longKey[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    BlockCipher full;
    BlockCipher cut;
    full.setKey(longKey.data(), 80);
    cut.setKey(longKey.data(), 72);
    uint32_t a = 1, b = 2, c = 1, d = 2;
    full.encryptBlock(a, b);
    cut.encryptBlock(c, d);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
}

TEST(BlockCipherTest, EmptyKeyIsRefused)
{
    BlockCipher cipher;
    const unsigned char key[] = {0};
    // The length decides: a valid pointer with length 0 is refused just as a null pointer is.
    EXPECT_THROW(cipher.setKey(key, 0), Base::Exception);
    EXPECT_THROW(cipher.setKey(nullptr, 0), Base::Exception);
}

TEST(BlockCipherTest, PaddedLength)
{
    // Lengths are rounded up to the next multiple of eight, and a length that is already a
    // multiple, 0 included, gains no extra block.
    const unsigned cases[][2] = {{0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}};
    for (const auto& c : cases) {
        EXPECT_EQ(BlockCipher::paddedLength(c[0]), c[1]) << c[0];
    }
}

TEST(BlockCipherTest, BuffersAreBigEndianEcbWithZeroPadding)
{
    BlockCipher cipher;
    keyed(cipher, fromHex("FEDCBA9876543210"));

    // Two identical blocks encrypt identically (codebook mode); words are big-endian.
    std::vector<unsigned char> twoBlocks = fromHex("0123456789ABCDEF0123456789ABCDEF");
    // Source and target may be the same buffer. The return value is the number of bytes written,
    // which for a short last block exceeds the length passed in.
    EXPECT_EQ(cipher.encryptBuffer(twoBlocks.data(), twoBlocks.data(), 16), 16u);
    EXPECT_EQ(twoBlocks, fromHex("0ACEAB0FC6A0A28D0ACEAB0FC6A0A28D"));

    // Three bytes into another buffer: eight bytes, padded with zeros before encryption.
    const unsigned char three[] = {'a', 'b', 'c'};
    // The filler 0xEE differs from the expected padding, so bytes that were left unwritten would
    // show up in the comparison.
    std::vector<unsigned char> out(8, 0xEE);
    EXPECT_EQ(cipher.encryptBuffer(three, out.data(), 3), 8u);
    std::vector<unsigned char> padded = {'a', 'b', 'c', 0, 0, 0, 0, 0};
    std::vector<unsigned char> inPlace = padded;
    cipher.encryptBuffer(inPlace.data(), inPlace.data(), 8);
    EXPECT_EQ(out, inPlace);

    // In place, a short last block is padded too.
    std::vector<unsigned char> shortInPlace = {'a', 'b', 'c', 0x55, 0x55, 0x55, 0x55, 0x55};
    // The length is 3 but eight bytes are written, so the buffer needs room for the padded length.
    // The 0x55 bytes behind the text must count as zeros, or the result would differ from the
    // block above.
    cipher.encryptBuffer(shortInPlace.data(), shortInPlace.data(), 3);
    EXPECT_EQ(shortInPlace, inPlace);

    std::vector<unsigned char> back(8, 0xEE);
    cipher.decryptBuffer(out.data(), back.data(), 8);
    // The padding comes back as zeros. The original length of 3 is not stored in the cipher text,
    // so the caller has to keep it.
    EXPECT_EQ(back, padded);
    cipher.decryptBuffer(out.data(), out.data(), 8);
    EXPECT_EQ(out, padded);
}

TEST(BlockCipherTest, DecryptingAPartialBlockIsRefused)
{
    BlockCipher cipher;
    keyed(cipher, fromHex("00"));
    // Twelve bytes are one whole block and half of another. Encryption would pad the rest, but
    // decryption refuses the length.
    std::vector<unsigned char> bytes(12, 1);
    EXPECT_THROW(cipher.decryptBuffer(bytes.data(), bytes.data(), 12), Base::Exception);
}
