#ifndef STORE_XMLTEXTCURSOR_H
#define STORE_XMLTEXTCURSOR_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace Store {

class XmlOutputFile;

// Appends to a document's text through a pointer, for the writers of long documents: a part asks for room
// for the most it can become, copies its pieces without a check each and says where it ended. The parts
// are collected in a buffer of the cursor's own that stays in the processor's cache and is appended to the
// text whenever it is full, so that no room is cleared ahead of its use; after finish the text holds exactly
// the parts that were ended. A part that was not ended (its writing threw) adds nothing, and a cursor
// left without finish (a document given up) leaves its last parts out. A cursor on an output file hands
// each full buffer to the file's new file instead (XmlOutputFile::writeAhead), so that a long document is
// neither held whole nor copied once more on its way to the file.
class XmlTextCursor {
public:
    explicit XmlTextCursor(std::string& text);
    // After the file's text so far.
    explicit XmlTextCursor(XmlOutputFile& file);
    ~XmlTextCursor();
    // The parts still in the buffer go to the text or the file; the cursor may go on writing.
    void finish();

    XmlTextCursor(const XmlTextCursor&) = delete;
    XmlTextCursor& operator=(const XmlTextCursor&) = delete;

    // Where the next part begins, with room for `count` bytes after it.
    char* getRoom(size_t count)
    {
        if (static_cast<size_t>(m_end - m_at) < count) {
            makeRoom(count);
        }
        return m_at;
    }
    // The part written up to `end` (within the room asked for) belongs to the text.
    void endPart(char* end) { m_at = end; }
    void append(const char* bytes, size_t count) { endPart(copyBytes(getRoom(count), bytes, count)); }
    void append(const std::string& bytes) { append(bytes.data(), bytes.size()); }

    // The length of the text so far; a length given back to setSize drops what was ended after it. A
    // cursor on a file drops only what it has not handed to the file yet (std::logic_error otherwise).
    size_t getSize() const { return getHandedSize() + static_cast<size_t>(m_at - m_buffer.get()); }
    void setSize(size_t size);

    static char* copyBytes(char* at, const char* bytes, size_t count)
    {
        std::memcpy(at, bytes, count);
        return at + count;
    }
    // Fixed markup, copied without measuring it.
    template <size_t length> static char* copyMarkup(char* at, const char (&markup)[length])
    {
        return copyBytes(at, markup, length - 1);
    }
    // The blanks of an indentation.
    static char* writeBlanks(char* at, int count)
    {
        std::memset(at, ' ', static_cast<size_t>(count));
        return at + count;
    }

private:
    void makeRoom(size_t count);
    size_t getHandedSize() const;

    // One of the two is set.
    std::string* m_text;
    XmlOutputFile* m_file;
    std::unique_ptr<char[]> m_buffer;
    char* m_at;
    char* m_end;
};

}  // namespace Store

#endif
