#ifndef BASE_BASE64_H
#define BASE_BASE64_H

#include "Base/Core/String.h"

#include <cstdint>
#include <vector>

namespace Base {

// Standard base64 (RFC 4648) without line breaks.
String base64Encode(const std::vector<uint8_t>& bytes);
// Encodes the text's UTF-8 bytes.
String base64EncodeStr(const String& text);
// Malformed text throws std::runtime_error: "Non-Valid base64!", "Invalid Padding in Base 64!"
// or "Non-Valid Character in Base 64!".
std::vector<uint8_t> base64Decode(const String& text);
// Decodes to bytes read as UTF-8.
String base64DecodeStr(const String& text);

}  // namespace Base

#endif
