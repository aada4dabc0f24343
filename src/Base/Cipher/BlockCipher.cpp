#include "Base/Cipher/BlockCipher.h"

#include "Base/Cipher/BlockCipherTables.h"
#include "Base/Core/Exception.h"

#include <cstring>

namespace Base {

namespace {

constexpr unsigned blockSize = 8;

uint32_t readWord(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

void writeWord(uint32_t word, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(word >> 24);
    bytes[1] = static_cast<unsigned char>(word >> 16);
    bytes[2] = static_cast<unsigned char>(word >> 8);
    bytes[3] = static_cast<unsigned char>(word);
}

}  // namespace

BlockCipher::BlockCipher()
{
    std::memcpy(m_p.data(), blowfishInitialP, sizeof(blowfishInitialP));
    for (unsigned box = 0; box < 4; ++box) {
        std::memcpy(m_s[box].data(), blowfishInitialS[box], sizeof(blowfishInitialS[box]));
    }
}

void BlockCipher::setKey(const unsigned char* key, unsigned length)
{
    // The schedule cycles through the key bytes; without one there is nothing to cycle.
    if (key == nullptr || length == 0) {
        throw Exception(L"BlockCipher: the key is empty");
    }
    std::memcpy(m_p.data(), blowfishInitialP, sizeof(blowfishInitialP));
    for (unsigned box = 0; box < 4; ++box) {
        std::memcpy(m_s[box].data(), blowfishInitialS[box], sizeof(blowfishInitialS[box]));
    }
    unsigned position = 0;
    for (uint32_t& word : m_p) {
        uint32_t data = 0;
        for (int i = 0; i < 4; ++i) {
            data = (data << 8) | key[position];
            position = (position + 1) % length;
        }
        word ^= data;
    }
    uint32_t left = 0;
    uint32_t right = 0;
    for (std::size_t i = 0; i < m_p.size(); i += 2) {
        encryptBlock(left, right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    for (auto& box : m_s) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            encryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

uint32_t BlockCipher::round(uint32_t x) const
{
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xff]) ^ m_s[2][(x >> 8) & 0xff]) + m_s[3][x & 0xff];
}

void BlockCipher::encryptBlock(uint32_t& left, uint32_t& right) const
{
    uint32_t l = left;
    uint32_t r = right;
    for (unsigned i = 0; i < 16; i += 2) {
        l ^= m_p[i];
        r ^= round(l);
        r ^= m_p[i + 1];
        l ^= round(r);
    }
    l ^= m_p[16];
    r ^= m_p[17];
    left = r;
    right = l;
}

void BlockCipher::decryptBlock(uint32_t& left, uint32_t& right) const
{
    uint32_t l = left;
    uint32_t r = right;
    for (unsigned i = 17; i > 1; i -= 2) {
        l ^= m_p[i];
        r ^= round(l);
        r ^= m_p[i - 1];
        l ^= round(r);
    }
    l ^= m_p[1];
    r ^= m_p[0];
    left = r;
    right = l;
}

unsigned BlockCipher::paddedLength(unsigned length)
{
    return (length + blockSize - 1) / blockSize * blockSize;
}

unsigned BlockCipher::encryptBuffer(const unsigned char* input, unsigned char* output, unsigned length) const
{
    const unsigned padded = paddedLength(length);
    for (unsigned offset = 0; offset < padded; offset += blockSize) {
        unsigned char* block = output + offset;
        const unsigned present = length - offset < blockSize ? length - offset : blockSize;
        if (block != input + offset) {
            std::memcpy(block, input + offset, present);
        }
        std::memset(block + present, 0, blockSize - present);
        uint32_t left = readWord(block);
        uint32_t right = readWord(block + 4);
        encryptBlock(left, right);
        writeWord(left, block);
        writeWord(right, block + 4);
    }
    return padded;
}

void BlockCipher::decryptBuffer(const unsigned char* input, unsigned char* output, unsigned length) const
{
    if (length % blockSize != 0) {
        throw Exception(L"BlockCipher: cipher length is not a multiple of 8");
    }
    for (unsigned offset = 0; offset < length; offset += blockSize) {
        unsigned char* block = output + offset;
        if (block != input + offset) {
            std::memcpy(block, input + offset, blockSize);
        }
        uint32_t left = readWord(block);
        uint32_t right = readWord(block + 4);
        decryptBlock(left, right);
        writeWord(left, block);
        writeWord(right, block + 4);
    }
}

}  // namespace Base
