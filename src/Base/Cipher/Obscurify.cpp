#include "Base/Cipher/Obscurify.h"

#include "Base/Cipher/BlockCipher.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Base {

namespace {

// The first `characters` bytes of the ANSI form; a character the form cannot carry (an
// embedded NUL ends it) is not read past the end.
std::string ansiBytes(const String& text)
{
    std::string bytes = text.getString(true);
    bytes.resize(std::min(bytes.size(), text.size()));
    return bytes;
}

void keyCipher(BlockCipher& cipher, const String& key)
{
    const std::string bytes = ansiBytes(key);
    cipher.setKey(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
}

}  // namespace

Obscurify::Obscurify(const String& key) : m_key(key)
{
}

Obscurify::~Obscurify() = default;

unsigned char* Obscurify::getEncrypted(const String& text, uint32_t& length)
{
    m_output.reset();
    BlockCipher cipher;
    keyCipher(cipher, m_key);
    const std::string bytes = ansiBytes(text);
    const auto size = static_cast<unsigned>(bytes.size());
    const unsigned padded = BlockCipher::paddedLength(size);
    std::unique_ptr<unsigned char[]> output(new unsigned char[padded + 1]());
    cipher.encryptBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), output.get(), size);
    m_output = std::move(output);
    length = padded;
    return m_output.get();
}

String Obscurify::getDecrypted(const unsigned char* cipher, uint32_t length)
{
    BlockCipher engine;
    keyCipher(engine, m_key);
    if (cipher == nullptr) {
        length = 0;
    }
    const unsigned padded = BlockCipher::paddedLength(length);
    // One zero byte beyond the last block ends the text at the latest there.
    std::vector<unsigned char> plain(padded + 1, 0);
    if (length > 0) {
        std::memcpy(plain.data(), cipher, length);
    }
    engine.decryptBuffer(plain.data(), plain.data(), padded);
    m_decrypted = String(reinterpret_cast<const char*>(plain.data()), true);
    return m_decrypted;
}

}  // namespace Base
