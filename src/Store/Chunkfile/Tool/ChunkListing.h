#ifndef STORE_CHUNKLISTING_H
#define STORE_CHUNKLISTING_H

#include "Base/Core/String.h"

#include <ostream>
#include <string>

// The listing that chunkwalk writes: the file header, unless brief the format's base types, then
// one line per chunk (offset, id as letters or in hex, kind, cause, time stamp as number and local
// time, body length) followed by the decoded fields of its body (BodyListing), then how the file
// ended. A damaged file is listed as far as it reads,
// followed by the error and its offset.
class ChunkListing {
public:
    ChunkListing(std::ostream& out, const std::string& lineEnd, bool brief);

    // True only when the file ends exactly behind its last chunk.
    bool list(const Base::String& path);

private:
    void writeLine(const std::string& line);

    std::ostream& m_out;
    std::string m_lineEnd;
    bool m_brief;
};

#endif
