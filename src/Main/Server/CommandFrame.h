#ifndef MAIN_COMMANDFRAME_H
#define MAIN_COMMANDFRAME_H

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Main {

// One command as the command server reads it from a connection. Every connection carries one
// command: a 4-byte mnemonic, compared as one little-endian 32-bit word, and for "FILS" a
// little-endian 32-bit text length N followed by N bytes of Latin-1 text (a command line of
// paths). Nothing is ever sent back.
struct CommandFrame {
    static constexpr uint32_t FileListMnemonic = 0x534C4946;  // "FILS"
    static constexpr uint32_t GoodbyeMnemonic = 0x45594247;  // "GBYE"
    // A longer text is refused before anything is allocated for it: a file list of a few
    // thousand paths stays far below it.
    static constexpr uint32_t MaxTextLength = 1u << 20;

    enum class Status {
        Empty,  // the peer closed before a byte arrived (a bare connect, as a port probe makes)
        Complete,  // the mnemonic, and for "FILS" its text, arrived whole
        Incomplete,  // the peer closed, failed or fell silent part way
        TooLong  // "FILS" announced more than MaxTextLength bytes; its text was not read
    };

    Status status = Status::Empty;
    uint32_t mnemonic = 0;
    uint32_t textLength = 0;  // N of a "FILS" once its length arrived
    size_t expected = 4;  // the bytes the command has as far as it is known
    size_t received = 0;
    bool failed = false;  // the source reported a failure or a time-out
    std::string text;  // a complete "FILS" text, N bytes as they came
};

// Fills up to `length` bytes of `buffer`: the count moved (at most length), 0 when the peer has
// closed, negative on a failure or time-out.
using CommandByteSource = std::function<std::ptrdiff_t(char* buffer, size_t length)>;

// Reads one command. Never asks the source for more than the command holds, so a second
// command on the same connection stays unread.
CommandFrame readCommandFrame(const CommandByteSource& source);

// Splits a command line in the way of the "FILS" text: arguments separated by white space
// (tab, line feed, vertical tab, form feed, carriage return, space), a double or single quote
// opens a quote that groups white space and is dropped, the same quote closes it (and ends the
// argument when white space follows), a backslash before a quote makes the quote an ordinary
// character, any other backslash stays. The text ends at its first NUL byte or after `length`
// bytes.
std::vector<std::string> splitArguments(const char* text, size_t length);

// The arguments of a "FILS" text read as Latin-1 and joined with ";"; empty when there is none
// or only one empty argument.
QString decodeFileList(const std::string& text);

// What the server does with a command it read: a warning for a command it drops or does not
// know, and for "FILS" the file list to queue (empty when there is nothing to queue).
QString handleCommandFrame(const CommandFrame& frame);

}  // namespace Main

#endif
