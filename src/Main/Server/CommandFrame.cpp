/*
 * Turns the bytes of one connection into a command and then into the file list to queue.
 * readCommandFrame pulls bytes through the caller's source and records in a CommandFrame how far
 * it got. handleCommandFrame then acts on that status: it logs a command it drops, or passes the
 * text of a complete file list to decodeFileList, which splits it with splitArguments. Nothing is
 * kept between calls, so the frame carries all that the second step knows.
 */
#include "Main/Server/CommandFrame.h"

#include "Base/Logging/LogManager.h"

#include <cstring>

namespace Main {

namespace {

const wchar_t* const FramePackage = L"Main";

bool isWhiteSpace(char byte)
{
    // Bytes from 0x80 on are Latin-1 letters and signs, never separators.
    switch (byte) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ': return true;
    default: return false;
    }
}

bool isQuote(char byte)
{
    return byte == '"' || byte == '\'';
}

// Works the same on a host of any byte order. The bytes 46 49 4C 53 (hex) give 0x534C4946, the
// FileListMnemonic. They must be unsigned: a signed byte from 0x80 on would spread its sign over
// the higher bytes.
uint32_t littleEndian(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
        static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Reads exactly `length` bytes; counts what arrived into the frame. False when the source ended
// or failed first.
bool receiveAll(const CommandByteSource& source, char* buffer, size_t length, CommandFrame& frame)
{
    size_t moved = 0;
    while (moved < length) {
        const std::ptrdiff_t result = source(buffer + moved, length - moved);
        // A count above what was asked for is treated as a failure too, since length - moved would
        // wrap around. Only a result of 0, the peer's close, leaves failed unset.
        if (result <= 0 || static_cast<size_t>(result) > length - moved) {
            frame.failed = result != 0;
            frame.received += moved;
            return false;
        }
        moved += static_cast<size_t>(result);
    }
    frame.received += moved;
    return true;
}

}  // namespace

CommandFrame readCommandFrame(const CommandByteSource& source)
{
    CommandFrame frame;
    unsigned char word[4];
    if (!receiveAll(source, reinterpret_cast<char*>(word), sizeof word, frame)) {
        // A time-out before the first byte sets failed, so it counts as Incomplete and gets
        // logged, unlike a plain close.
        frame.status =
            frame.received == 0 && !frame.failed ? CommandFrame::Status::Empty : CommandFrame::Status::Incomplete;
        return frame;
    }
    frame.mnemonic = littleEndian(word);
    if (frame.mnemonic != CommandFrame::FileListMnemonic) {
        frame.status = CommandFrame::Status::Complete;
        return frame;
    }
    // Raised before each read, so that a dropped command reports what was due: a text announced
    // with 10 bytes and cut after 3 gives 11 received of 18 expected.
    frame.expected += sizeof word;
    if (!receiveAll(source, reinterpret_cast<char*>(word), sizeof word, frame)) {
        frame.status = CommandFrame::Status::Incomplete;
        return frame;
    }
    frame.textLength = littleEndian(word);
    frame.expected += frame.textLength;
    if (frame.textLength > CommandFrame::MaxTextLength) {
        frame.status = CommandFrame::Status::TooLong;
        return frame;
    }
    std::string text(frame.textLength, '\0');
    // With a length of 0 the source is not asked again, and the frame is Complete with an empty
    // text.
    if (!receiveAll(source, text.data(), text.size(), frame)) {
        frame.status = CommandFrame::Status::Incomplete;
        return frame;
    }
    frame.text = std::move(text);
    frame.status = CommandFrame::Status::Complete;
    return frame;
}

std::vector<std::string> splitArguments(const char* text, size_t length)
{
    const void* nul = length ? std::memchr(text, '\0', length) : nullptr;
    const size_t end = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : length;
    std::vector<std::string> arguments;
    size_t at = 0;
    for (;;) {
        while (at < end && isWhiteSpace(text[at])) {
            ++at;
        }
        if (at == end) {
            return arguments;
        }
        char quote = 0;
        if (isQuote(text[at])) {
            quote = text[at++];
        }
        std::string argument;
        bool atSeparator = false;
        while (at < end && !atSeparator) {
            const char byte = text[at];
            // The closing quote ends the argument only before white space; otherwise the argument
            // goes on unquoted, so "a b"c becomes a bc. A quote left open runs to the end of the
            // text.
            if (quote != 0 && byte == quote) {
                ++at;
                if (at < end && isWhiteSpace(text[at])) {
                    atSeparator = true;
                } else {
                    quote = 0;
                }
            } else if (byte == '\\' && at + 1 < end && isQuote(text[at + 1])) {
                // Both bytes are consumed here, so the escaped quote neither opens nor closes a
                // group.
                argument += text[at + 1];
                at += 2;
            } else if (quote == 0 && isQuote(byte)) {
                quote = byte;
                ++at;
            } else if (quote == 0 && isWhiteSpace(byte)) {
                atSeparator = true;
            } else {
                argument += byte;
                ++at;
            }
        }
        if (atSeparator) {
            ++at;
        }
        // Reached for an empty quoted argument as well, so "" yields one empty string, while
        // trailing white space adds nothing.
        arguments.push_back(std::move(argument));
    }
}

QString decodeFileList(const std::string& text)
{
    QString list;
    // A flag rather than a test for an empty list: after an empty first argument the separator is
    // still due, so "" a gives ;a.
    bool first = true;
    for (const std::string& argument : splitArguments(text.data(), text.size())) {
        if (!first) {
            list += QLatin1Char(';');
        }
        first = false;
        list += QString::fromLatin1(argument.data(), static_cast<int>(argument.size()));
    }
    return list;
}

QString handleCommandFrame(const CommandFrame& frame)
{
    switch (frame.status) {
    case CommandFrame::Status::Empty: return QString();
    case CommandFrame::Status::Incomplete:
        BASE_ERRLOG(FramePackage, Base::Warning,
                    L"Command server has dropped an incomplete command: >" << frame.received << L"< of >"
                                                                           << frame.expected << L"< bytes arrived");
        return QString();
    case CommandFrame::Status::TooLong:
        BASE_ERRLOG(FramePackage, Base::Warning,
                    L"Command server has dropped a file list of >" << frame.textLength << L"< bytes, more than >"
                                                                   << CommandFrame::MaxTextLength << L"<");
        return QString();
    case CommandFrame::Status::Complete: break;
    }
    if (frame.mnemonic == CommandFrame::FileListMnemonic) {
        return decodeFileList(frame.text);
    }
    // A goodbye passes without a warning and has no effect here: the server's loop ends by its own
    // running flag, not by this word.
    if (frame.mnemonic != CommandFrame::GoodbyeMnemonic) {
        BASE_ERRLOG(FramePackage, Base::Warning,
                    L"Command server has ignored unknown mnemonic >" << static_cast<int32_t>(frame.mnemonic) << L"<");
    }
    return QString();
}

}  // namespace Main
