/*
 * Builds the bytes of commands for the server tests: a 32-bit number lowest byte first, and a file
 * list as mnemonic, text length and text.
 */
#ifndef TESTS_MAIN_SERVER_COMMANDBYTES_H
#define TESTS_MAIN_SERVER_COMMANDBYTES_H

#include <cstdint>
#include <string>

// Commands as another program puts them on the wire.

inline std::string littleEndian32(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        // Shifting makes this independent of the host's byte order: 10 becomes 0A 00 00 00.
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

inline std::string fileListCommand(const std::string& text)
{
    return "FILS" + littleEndian32(static_cast<uint32_t>(text.size())) + text;
}

#endif
