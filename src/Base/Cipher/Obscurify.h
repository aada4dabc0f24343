#ifndef BASE_OBSCURIFY_H
#define BASE_OBSCURIFY_H

#include "Base/Core/String.h"

#include <cstdint>
#include <memory>

namespace Base {

// Hides a short text under a caller's key (Blowfish, electronic codebook, zero padding). This
// obscures; it does not protect secrets. An empty key throws Base::Exception on use.
class Obscurify {
public:
    explicit Obscurify(const String& key);
    Obscurify(const Obscurify&) = delete;
    Obscurify& operator=(const Obscurify&) = delete;
    ~Obscurify();

    // The cipher bytes of the text's ANSI form, zero-padded to a multiple of 8 and followed by
    // one zero byte. Owned by this object; valid until the next call or destruction.
    unsigned char* getEncrypted(const String& text, uint32_t& length);
    // The text up to the first zero byte of the decrypted bytes.
    String getDecrypted(const unsigned char* cipher, uint32_t length);

private:
    String m_key;
    String m_decrypted;
    std::unique_ptr<unsigned char[]> m_output;
};

}  // namespace Base

#endif
