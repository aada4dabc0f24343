#include "Base/Cipher/Base64.h"

#include <stdexcept>
#include <string>

namespace Base {

namespace {

const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

}  // namespace

String base64Encode(const std::vector<uint8_t>& bytes)
{
    String text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t value = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        text += wchar_t(alphabet[(value >> 18) & 63]);
        text += wchar_t(alphabet[(value >> 12) & 63]);
        text += wchar_t(alphabet[(value >> 6) & 63]);
        text += wchar_t(alphabet[value & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t value = uint32_t(bytes[i]) << 16;
        if (rest == 2) {
            value |= uint32_t(bytes[i + 1]) << 8;
        }
        text += wchar_t(alphabet[(value >> 18) & 63]);
        text += wchar_t(alphabet[(value >> 12) & 63]);
        text += rest == 2 ? wchar_t(alphabet[(value >> 6) & 63]) : L'=';
        text += L'=';
    }
    return text;
}

String base64EncodeStr(const String& text)
{
    if (text.empty()) {
        return String();
    }
    const std::string utf8 = text.getString(false);
    return base64Encode(std::vector<uint8_t>(utf8.begin(), utf8.end()));
}

std::vector<uint8_t> base64Decode(const String& text)
{
    const std::string ansi = text.getString(true);
    if (ansi.size() % 4 != 0) {
        throw std::runtime_error("Non-Valid base64!");
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(ansi.size() / 4 * 3);
    for (std::size_t group = 0; group < ansi.size(); group += 4) {
        uint32_t value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t position = group + k;
            const char c = ansi[position];
            if (c == '=') {
                if (position == ansi.size() - 1) {
                    value <<= 6;
                    bytes.push_back(static_cast<uint8_t>(value >> 16));
                    bytes.push_back(static_cast<uint8_t>(value >> 8));
                    return bytes;
                }
                if (position == ansi.size() - 2) {
                    bytes.push_back(static_cast<uint8_t>(value >> 4));
                    return bytes;
                }
                throw std::runtime_error("Invalid Padding in Base 64!");
            }
            const int v = sextet(c);
            if (v < 0) {
                throw std::runtime_error("Non-Valid Character in Base 64!");
            }
            value = (value << 6) | static_cast<uint32_t>(v);
        }
        bytes.push_back(static_cast<uint8_t>(value >> 16));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

String base64DecodeStr(const String& text)
{
    if (text.empty()) {
        return String();
    }
    const std::vector<uint8_t> bytes = base64Decode(text);
    return String(std::string(bytes.begin(), bytes.end()), false);
}

}  // namespace Base
