// Base64 decoding of arbitrary text: a refusal (std::runtime_error) is an outcome; what decodes
// encodes back to the canonical form of the same bytes, and a decoded text without zero
// characters encodes and decodes back to itself.
#include "FuzzSupport.h"

#include "Base/Cipher/Base64.h"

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
        Fuzz::fail("decoded bytes encode and decode back to themselves", text);
    }
    Base::String decoded;
    try {
        decoded = Base::base64DecodeStr(text);
    } catch (const std::runtime_error&) {
        Fuzz::fail("a text that decodes as bytes decodes as text", text);
    }
    if (decoded.find(L'\0') == Base::String::npos && Base::base64DecodeStr(Base::base64EncodeStr(decoded)) != decoded) {
        Fuzz::fail("a decoded text encodes and decodes back to itself", text, decoded);
    }
    return 0;
}
