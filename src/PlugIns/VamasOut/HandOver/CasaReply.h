#ifndef VAMASOUT_CASAREPLY_H
#define VAMASOUT_CASAREPLY_H

// The one reply line of CasaXPS to an open request, read from the bytes of the connection as they
// come: a line feed ends it, a carriage return is dropped (the next byte counts as any other), and
// a line that grows beyond maxLength bytes without its end is given up. Outside input: nothing of it
// is kept beyond maxLength.

#include <cstddef>
#include <string>

namespace PlugIn {

class CasaReply {
public:
    static constexpr size_t maxLength = 4096;

    enum State { Reading, Complete, TooLong };

    // Takes bytes until the line is complete or too long; returns how many it took (the bytes after a
    // line feed are not taken).
    size_t add(const char* bytes, size_t length);

    State getState() const { return m_state; }
    // The line without its carriage returns and line feed.
    const std::string& getLine() const { return m_line; }
    // A complete line with "OK" anywhere in it.
    bool isConfirmed() const;

private:
    State m_state = Reading;
    std::string m_line;
};

}  // namespace PlugIn

#endif
