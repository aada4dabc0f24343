#ifndef TESTS_SUPPORT_MULTIPAKREAD_H
#define TESTS_SUPPORT_MULTIPAKREAD_H

// MultiPak files as the tests read them: the header lines, the binary part's words and blocks, and the
// check of the whole file by the independent Python reader (tests/Support/multipak_check.py), which
// every test runs on every MultiPak file it writes.

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct MultiPakRead {
    std::vector<std::string> headerLines;  // between "SOFH" and "EOFH", without CR LF
    std::string binary;  // everything after "EOFH\r\n"
    bool valid = false;

    uint32_t word(size_t offset) const
    {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(static_cast<unsigned char>(binary.at(offset + i))) << (8 * i);
        }
        return value;
    }
    // The u32 at byte `field` of descriptor `index` (0-based).
    uint32_t descriptorWord(size_t index, size_t field) const { return word(16 + 96 * index + field); }
    std::string descriptorText(size_t index, size_t field, size_t size) const
    {
        const std::string raw = binary.substr(16 + 96 * index + field, size);
        return raw.substr(0, raw.find('\0'));
    }
    std::vector<double> block(size_t index) const
    {
        const uint32_t count = descriptorWord(index, 76) / 8;
        const uint32_t offset = descriptorWord(index, 80);
        std::vector<double> values(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint64_t bits = 0;
            for (size_t b = 0; b < 8; ++b) {
                bits |= static_cast<uint64_t>(static_cast<unsigned char>(binary.at(offset + 8 * i + b))) << (8 * b);
            }
            std::memcpy(&values[i], &bits, 8);
        }
        return values;
    }
    // The values of the header lines with the key, in order.
    std::vector<std::string> values(const std::string& key) const
    {
        std::vector<std::string> found;
        for (const std::string& line : headerLines) {
            if (line.rfind(key + ": ", 0) == 0) {
                found.push_back(line.substr(key.size() + 2));
            }
        }
        return found;
    }
    std::string value(const std::string& key) const
    {
        const std::vector<std::string> found = values(key);
        return found.empty() ? std::string() : found.front();
    }
};

inline MultiPakRead parseMultiPak(const std::string& content)
{
    MultiPakRead read;
    const std::string start = "SOFH\r\n";
    const size_t end = content.find("\r\nEOFH\r\n");
    if (content.compare(0, start.size(), start) != 0 || end == std::string::npos) {
        return read;
    }
    size_t position = start.size();
    while (position < end + 2) {
        const size_t lineEnd = content.find("\r\n", position);
        read.headerLines.push_back(content.substr(position, lineEnd - position));
        position = lineEnd + 2;
    }
    read.binary = content.substr(end + 8);
    read.valid = read.binary.size() >= 16;
    return read;
}

inline MultiPakRead readMultiPakFile(const std::string& path)
{
    return parseMultiPak(readTextFile(path));
}

// The independent reader's verdict on the file: its layout and, when given, every block's doubles.
inline void expectReaderAccepts(const std::string& path, const std::vector<std::vector<double>>& blocks = {})
{
    std::vector<std::string> arguments = {testDataPath("../Support/multipak_check.py"), path};
    TemporaryFolder folder;
    if (!blocks.empty()) {
        std::string expected;
        char number[40];
        for (const std::vector<double>& block : blocks) {
            for (size_t i = 0; i < block.size(); ++i) {
                std::snprintf(number, sizeof number, "%s%.17g", i == 0 ? "" : " ", block[i]);
                expected += number;
            }
            expected += "\n";
        }
        writeTextFile(folder.file("expected.txt"), expected);
        arguments.push_back(folder.file("expected.txt"));
    }
    const ProgramRun run = runProgram("python3", arguments);
    EXPECT_TRUE(run.started && run.exitCode == 0) << path << ":\n" << run.output;
}

#endif
