// Base64 decoding of arbitrary text: a refusal is an outcome; what decodes encodes back to the
// canonical form of the same bytes.
#include "Base/Cipher/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Base::String text(std::string(reinterpret_cast<const char*>(data), size), true);
    std::vector<uint8_t> bytes;
    try {
        bytes = Base::base64Decode(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (Base::base64Decode(Base::base64Encode(bytes)) != bytes) {
        std::abort();
    }
    return 0;
}
