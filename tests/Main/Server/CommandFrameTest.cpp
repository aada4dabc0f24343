/*
 * Tests how commands are read and decoded, without a socket: ScriptedPeer plays the connection and
 * readCommandFrame pulls bytes from it through a callback. The tests climb from the inside out:
 * splitting text into arguments, joining these into a list separated by semicolons, reading one
 * frame, and handling a frame, which returns the list and logs what was dropped. Each test is a
 * table of cases, and a peer serves one read only, since it remembers how far it has been
 * consumed.
 */
#include "Main/Server/CommandFrame.h"

#include "CommandBytes.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Main::CommandFrame;
using Status = CommandFrame::Status;

// A peer that hands over its bytes `chunk` at a time, then closes or (with `failsAtEnd`) fails
// as a receive that timed out does.
struct ScriptedPeer {
    std::string bytes;
    size_t chunk = 4096;
    bool failsAtEnd = false;
    // Counts what the reader has really pulled, so a test can compare it with the frame's own
    // count and notice bytes consumed past the command.
    size_t taken = 0;

    CommandFrame read()
    {
        return Main::readCommandFrame([this](char* buffer, size_t length) -> std::ptrdiff_t {
            // With the script used up, 0 reports an orderly close and -1 a failed receive, as recv
            // does.
            if (taken == bytes.size()) {
                return failsAtEnd ? -1 : 0;
            }
            // The least of the room asked for, the chunk and what is left. With chunk 3, a reader
            // asking for 4 bytes gets 3 and has to ask again.
            const size_t count = std::min({length, chunk, bytes.size() - taken});
            std::memcpy(buffer, bytes.data() + taken, count);
            taken += count;
            return static_cast<std::ptrdiff_t>(count);
        });
    }
};

std::vector<std::string> split(const std::string& text)
{
    // The size goes along with the pointer, so a NUL inside the text reaches the splitter instead
    // of being cut off beforehand.
    return Main::splitArguments(text.data(), text.size());
}

TEST(CommandFrameTest, SplitsACommandLineOfPaths)
{
    using Arguments = std::vector<std::string>;
    struct Case {
        std::string text;
        Arguments arguments;
    };
    // Texts with a NUL inside are built with an explicit length; from a bare literal, std::string
    // would stop at the NUL and the case would test nothing.
    const Case cases[] = {
        {"\"/d/run 1/x_0001.zelb\" /d/y_0001.zelb", {"/d/run 1/x_0001.zelb", "/d/y_0001.zelb"}},
        {"\"C:\\Data\\a b.zelb\" D:\\x.zelb", {"C:\\Data\\a b.zelb", "D:\\x.zelb"}},  // backslashes stay
        {"ab\"c d\"e", {"abc de"}},  // a quote opens inside an argument
        {"\"a b\"c", {"a bc"}},  // a closing quote before a letter does not end it
        {"\"a\"b\"c d\"", {"abc d"}},  // and a quote may open again
        {"\"\"", {""}},  // one empty argument
        {"\"\" \"\"", {"", ""}},  // two
        {"a\"\" b", {"a", "b"}},  // a closing quote before white space ends the argument
        {"'a \"b\" c' d", {"a \"b\" c", "d"}},  // the other quote is an ordinary character
        {"a\\\"b \\'c", {"a\"b", "'c"}},  // a backslash before a quote only makes it ordinary
        {"\"\\\"x\"", {"\"x"}},
        {"a\\ b\\", {"a\\", "b\\"}},  // any other backslash is copied
        {"\"open to the end", {"open to the end"}},
        {"\t a\r\nb\v\fc  ", {"a", "b", "c"}},
        {"", {}},
        {" \t\r\n", {}},
        {std::string("a\0b", 3), {"a"}},  // a NUL byte ends the text
        {std::string("\"x\0 y\"", 6), {"x"}},
        {"\xA0x a\x85z \xE9", {"\xA0x", "a\x85z", "\xE9"}},  // bytes from 0x80 on never separate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split(c.text), c.arguments) << c.text;
    }
    // The length bounds the text as much as a NUL does.
    EXPECT_EQ(Main::splitArguments("ab cd", 4), (Arguments{"ab", "c"}));
    // Three bytes are an opening quote, a letter and a backslash. The quote after them lies
    // outside the length, so the backslash counts as an ordinary one and is copied.
    EXPECT_EQ(Main::splitArguments("\"a\\\"", 3), (Arguments{"a\\"}));
    EXPECT_EQ(Main::splitArguments(nullptr, 0), Arguments{});
}

TEST(CommandFrameTest, FileListJoinsTheArgumentsReadAsLatin1)
{
    struct Case {
        std::string text;
        QString list;
    };
    // Two empty arguments give ";", the one separator between them, while a single empty argument
    // gives the same empty list as no arguments at all. The byte E9 is read as Latin-1, so it
    // equals the UTF-8 pair C3 A9 on the right.
    const Case cases[] = {
        {"\"/d/run 1/x_0001.zelb\" /d/y_0001.zelb", "/d/run 1/x_0001.zelb;/d/y_0001.zelb"},
        {"/d/a_0001.zelb", "/d/a_0001.zelb"},
        {"\"\" \"\"", ";"},
        {"\"\"", ""},
        {"   ", ""},
        {"", ""},
        {"/d/\xE9t\xE9_0001.zelb", QString::fromUtf8("/d/\xC3\xA9t\xC3\xA9_0001.zelb")},
        {std::string("/d/a\0/d/b", 9), "/d/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Main::decodeFileList(c.text), c.list) << c.text;
    }
}

TEST(CommandFrameTest, ReadsOneCommandAndNothingPastIt)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool failsAtEnd;
        Status status;
        uint32_t mnemonic;
        size_t received;
        // Grows with what is known: 4 until the mnemonic is whole, 8 for a file list until its
        // length is whole, then 8 plus that length. In the short text case 8 + 3 = 11 bytes arrive
        // of 8 + 10 = 18.
        size_t expected;
        std::string text;
    };
    const uint32_t fils = CommandFrame::FileListMnemonic;
    const uint32_t gbye = CommandFrame::GoodbyeMnemonic;
    // Exactly the longest text accepted; one byte more is refused as too long.
    const std::string megabyte(CommandFrame::MaxTextLength, 'm');
    // The mnemonic is a number with its first byte lowest, so "ABCD" reads as 0x44434241. It stays
    // 0 while fewer than four bytes have arrived.
    const Case cases[] = {
        {"goodbye", "GBYE", false, Status::Complete, gbye, 4, 4, ""},
        {"second command unread", "GBYEFILS", false, Status::Complete, gbye, 4, 4, ""},
        {"unknown", "ABCD", false, Status::Complete, 0x44434241, 4, 4, ""},
        {"file list", fileListCommand("/d/a b") + "GBYE", false, Status::Complete, fils, 14, 14, "/d/a b"},
        {"empty file list", fileListCommand(""), false, Status::Complete, fils, 8, 8, ""},
        {"binary text", fileListCommand(std::string("\0\xFF\x01", 3)), false, Status::Complete, fils, 11, 11,
         std::string("\0\xFF\x01", 3)},
        {"longest text", fileListCommand(megabyte), false, Status::Complete, fils, 8 + megabyte.size(),
         8 + megabyte.size(), megabyte},
        {"bare connection", "", false, Status::Empty, 0, 0, 4, ""},
        {"silence", "", true, Status::Incomplete, 0, 0, 4, ""},
        {"short mnemonic", "GB", false, Status::Incomplete, 0, 2, 4, ""},
        {"short length", "FILS\x03", false, Status::Incomplete, fils, 5, 8, ""},
        {"short text", "FILS" + littleEndian32(10) + "abc", false, Status::Incomplete, fils, 11, 18, ""},
        {"short text, then silence", "FILS" + littleEndian32(10) + "abc", true, Status::Incomplete, fils, 11, 18, ""},
        // Refused from the length alone: nothing of the text is read or made room for.
        {"text one byte too long", "FILS" + littleEndian32(CommandFrame::MaxTextLength + 1) + "abc", false,
         Status::TooLong, fils, 8, 9 + CommandFrame::MaxTextLength, ""},
        {"largest length", "FILS\xFF\xFF\xFF\xFF" + std::string(64, 'x'), false, Status::TooLong, fils, 8,
         8 + 0xFFFFFFFFull, ""},
    };
    // Chunks of 1 and 3 break up the mnemonic and the length field; 4 MiB is more than the longest
    // command, so there the chunk never limits a read.
    for (const size_t chunk : {size_t(1), size_t(3), size_t(1) << 22}) {
        for (const Case& c : cases) {
            ScriptedPeer peer{c.bytes, chunk, c.failsAtEnd};
            const CommandFrame frame = peer.read();
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            EXPECT_EQ(frame.status, c.status);
            EXPECT_EQ(frame.mnemonic, c.mnemonic);
            EXPECT_EQ(frame.received, c.received);
            // What follows a complete command must still be with the peer: "GBYEFILS" leaves 4 of
            // its 8 bytes untaken.
            EXPECT_EQ(peer.taken, c.received);
            EXPECT_EQ(frame.expected, c.expected);
            // Matches the flag because each case that fails at the end also runs out of bytes
            // before its command is complete.
            EXPECT_EQ(frame.failed, c.failsAtEnd);
            // A plain comparison keeps a mismatch in the longest text from printing a megabyte
            // twice.
            EXPECT_TRUE(frame.text == c.text);
        }
    }
}

TEST(CommandFrameTest, HandlingWarnsOfWhatItDropsOrDoesNotKnow)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool failsAtEnd;
        QString list;
        std::vector<std::string> warnings;
    };
    // Unknown mnemonics are logged as signed 32-bit numbers, so four FF bytes appear as -1.
    // Matching is by exact bytes: "fils" is unknown. A goodbye and a bare connection give an empty
    // list without a warning.
    const Case cases[] = {
        {"file list",
         fileListCommand("\"/d/run 1/x_0001.zelb\" /d/y_0001.zelb"),
         false,
         "/d/run 1/x_0001.zelb;/d/y_0001.zelb",
         {}},
        {"goodbye from outside", "GBYE", false, "", {}},
        {"bare connection", "", false, "", {}},
        {"unknown", "ABCD", false, "", {"Command server has ignored unknown mnemonic >1145258561<"}},
        {"unknown, high bit", "\xFF\xFF\xFF\xFF", false, "", {"Command server has ignored unknown mnemonic >-1<"}},
        {"lower case", "fils", false, "", {"Command server has ignored unknown mnemonic >1936484710<"}},
        {"silence", "", true, "", {"Command server has dropped an incomplete command: >0< of >4< bytes arrived"}},
        {"short mnemonic",
         "FIL",
         false,
         "",
         {"Command server has dropped an incomplete command: >3< of >4< bytes arrived"}},
        {"short text",
         "FILS" + littleEndian32(10) + "abc",
         false,
         "",
         {"Command server has dropped an incomplete command: >11< of >18< bytes arrived"}},
        {"largest length",
         "FILS\xFF\xFF\xFF\xFF",
         false,
         "",
         {"Command server has dropped a file list of >4294967295< bytes, more than >1048576<"}},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the warnings compared below are this case's alone.
        LogCapture capture;
        capture.setLevel(Base::Errlog, L"Main", Base::Warning);
        ScriptedPeer peer{c.bytes, 4096, c.failsAtEnd};
        EXPECT_EQ(Main::handleCommandFrame(peer.read()), c.list) << c.name;
        EXPECT_EQ(capture.getErrlogMessages(Base::Warning), c.warnings) << c.name;
    }
}

}  // namespace
