// The command server's reading of one connection: the frame reader over fuzzed bytes that arrive
// in pieces and end with a close or a time-out, then what the server makes of the command, and the
// splitting of a file-list text on its own. Nothing may crash, read past what arrived, allocate for
// a text longer than the server accepts, or turn a text into a list longer than itself.
//
// Input: byte 0 chooses the mode (bit 0: split the rest as a file-list text; otherwise read it as
// the connection's bytes), how the connection ends (bit 1: a time-out, else a close) and the piece
// size of each receive (bits 2-5, 0 for all at once); the rest are the bytes.
#include "FuzzSupport.h"

#include "Main/Server/CommandFrame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

size_t textLengthUpToNul(const std::string& text)
{
    const size_t nul = text.find('\0');
    return nul == std::string::npos ? text.size() : nul;
}

void checkSplit(const std::string& text)
{
    const std::vector<std::string> arguments = Main::splitArguments(text.data(), text.size());
    size_t copied = 0;
    for (const std::string& argument : arguments) {
        check(argument.find('\0') == std::string::npos);
        copied += argument.size();
    }
    // Arguments are made of the text's bytes, and each further one needs a separator of its own.
    const size_t length = textLengthUpToNul(text);
    check(copied + (arguments.empty() ? 0 : arguments.size() - 1) <= length);
    const QString list = Main::decodeFileList(text);
    check(static_cast<size_t>(list.size()) <= length);
    check(!list.contains(QChar(0)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (mode & 1) {
        checkSplit(bytes);
        return 0;
    }
    const bool timesOut = (mode & 2) != 0;
    const size_t piece = (mode >> 2) & 0x0F;
    size_t taken = 0;
    const Main::CommandFrame frame = Main::readCommandFrame([&](char* buffer, size_t length) -> std::ptrdiff_t {
        check(length > 0);
        if (taken == bytes.size()) {
            return timesOut ? -1 : 0;
        }
        const size_t count = std::min({length, piece ? piece : length, bytes.size() - taken});
        std::memcpy(buffer, bytes.data() + taken, count);
        taken += count;
        return static_cast<std::ptrdiff_t>(count);
    });
    check(frame.received == taken);
    check(frame.received <= frame.expected);
    using Status = Main::CommandFrame::Status;
    switch (frame.status) {
    case Status::Empty: check(taken == 0 && !timesOut); break;
    case Status::Incomplete: check(taken == bytes.size() && frame.received < frame.expected); break;
    case Status::TooLong: check(frame.received == 8 && frame.textLength > Main::CommandFrame::MaxTextLength); break;
    case Status::Complete:
        check(frame.received == frame.expected);
        check(frame.text.size() == (frame.mnemonic == Main::CommandFrame::FileListMnemonic ? frame.textLength : 0));
        break;
    }
    check(frame.text.size() <= Main::CommandFrame::MaxTextLength);
    const QString list = Main::handleCommandFrame(frame);
    check(list.isEmpty() ||
          (frame.status == Status::Complete && frame.mnemonic == Main::CommandFrame::FileListMnemonic));
    if (!frame.text.empty()) {
        checkSplit(frame.text);
    }
    return 0;
}
