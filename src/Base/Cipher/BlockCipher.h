#ifndef BASE_BLOCKCIPHER_H
#define BASE_BLOCKCIPHER_H

#include <array>
#include <cstdint>

namespace Base {

// The Blowfish block cipher (64-bit blocks, 16 rounds). Buffers are processed in electronic
// codebook mode, each block as two big-endian 32-bit words. Used by one caller at a time.
class BlockCipher {
public:
    BlockCipher();
    BlockCipher(const BlockCipher&) = delete;
    BlockCipher& operator=(const BlockCipher&) = delete;

    // Key schedule; the key is repeated to fill the P-array, bytes beyond the first 72 are
    // unused. Throws Base::Exception for an empty key.
    void setKey(const unsigned char* key, unsigned length);

    void encryptBlock(uint32_t& left, uint32_t& right) const;
    void decryptBlock(uint32_t& left, uint32_t& right) const;

    // The length rounded up to the next multiple of 8.
    static unsigned paddedLength(unsigned length);

    // Encrypts length bytes, zero-padding the last block; output (which may be input) must
    // hold paddedLength(length) bytes. Returns the padded length.
    unsigned encryptBuffer(const unsigned char* input, unsigned char* output, unsigned length) const;
    // Decrypts whole blocks in place or into output; throws Base::Exception when length is not
    // a multiple of 8. Padding is left in place.
    void decryptBuffer(const unsigned char* input, unsigned char* output, unsigned length) const;

private:
    uint32_t round(uint32_t x) const;

    std::array<uint32_t, 18> m_p;
    std::array<std::array<uint32_t, 256>, 4> m_s;
};

}  // namespace Base

#endif
