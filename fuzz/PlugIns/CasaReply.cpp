// The reply line of CasaXPS read from arbitrary bytes, given in pieces whose sizes the first byte
// chooses: the line never holds more than the cap, never a carriage return or line feed, reading
// stops at the first line feed or when the cap is passed, and the outcome does not depend on how the
// bytes were split.
#include "FuzzSupport.h"

#include "PlugIns/VamasOut/HandOver/CasaReply.h"

#include <algorithm>
#include <string>

namespace {

PlugIn::CasaReply readInPieces(const char* bytes, size_t size, size_t piece, size_t& taken)
{
    PlugIn::CasaReply reply;
    taken = 0;
    while (taken < size && reply.getState() == PlugIn::CasaReply::Reading) {
        const size_t length = std::min(piece, size - taken);
        const size_t used = reply.add(bytes + taken, length);
        taken += used;
        if (used < length) {
            break;
        }
    }
    return reply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    // As text for the report of a failure: every byte as its own Latin-1 character.
    std::wstring latin1;
    for (size_t i = 0; i < size; ++i) {
        latin1.push_back(static_cast<wchar_t>(data[i]));
    }
    const Base::String input(latin1);
    size_t wholeTaken = 0;
    const PlugIn::CasaReply whole = readInPieces(bytes, size, size == 0 ? 1 : size, wholeTaken);
    const size_t piece = size == 0 ? 1 : 1 + static_cast<uint8_t>(bytes[0]) % 7;
    size_t piecesTaken = 0;
    const PlugIn::CasaReply pieces = readInPieces(bytes, size, piece, piecesTaken);
    if (whole.getLine().size() > PlugIn::CasaReply::maxLength) {
        Fuzz::fail("the line stays within the cap", input);
    }
    if (whole.getLine().find_first_of("\r\n") != std::string::npos) {
        Fuzz::fail("the line holds no carriage return or line feed", input);
    }
    const size_t lineFeed = std::string(bytes, size).find('\n');
    if (whole.getState() == PlugIn::CasaReply::Complete && wholeTaken != lineFeed + 1) {
        Fuzz::fail("reading stops after the first line feed", input);
    }
    if (whole.getState() != pieces.getState() || whole.getLine() != pieces.getLine() || wholeTaken != piecesTaken ||
        whole.isConfirmed() != pieces.isConfirmed()) {
        Fuzz::fail("the outcome does not depend on how the bytes come", input);
    }
    if (whole.isConfirmed() !=
        (whole.getState() == PlugIn::CasaReply::Complete && whole.getLine().find("OK") != std::string::npos)) {
        Fuzz::fail("a complete line with OK is a confirmation", input);
    }
    return 0;
}
