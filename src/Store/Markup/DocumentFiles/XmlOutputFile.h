#ifndef STORE_XMLOUTPUTFILE_H
#define STORE_XMLOUTPUTFILE_H

#include "Base/Core/String.h"

#include <ostream>
#include <streambuf>
#include <string>

namespace Store {

// A document that is written completely or not at all. The text is collected in memory and,
// on commit, written to a new file beside the target, which then replaces the target in one
// step; until then, and after any failure, the target keeps its old content. A new target gets
// the process's default permissions, a replaced one keeps its own. A writer of a long document may
// hand its bytes to the new file as it goes (writeAhead) instead of collecting them all.
class XmlOutputFile {
public:
    // Checks that a file can be created in the target's folder; throws StoreException naming the
    // target when it cannot.
    explicit XmlOutputFile(const Base::String& fileName);
    // Without a commit the target stays as it was.
    ~XmlOutputFile();

    XmlOutputFile(const XmlOutputFile&) = delete;
    XmlOutputFile& operator=(const XmlOutputFile&) = delete;

    // The document's bytes: UTF-8, lines ended by xmlLineEnd. The stream and the text are the same
    // document: what either takes is appended in the order it is given.
    std::ostream& getStream() { return m_stream; }
    std::string& getText() { return m_text; }
    const Base::String& getFileName() const { return m_fileName; }
    // The file is made readable and writable by its owner only, also when it replaces another; asked
    // before any of the document is written.
    void setOwnerOnly() { m_ownerOnly = true; }

    // The text collected so far and then `count` bytes go to the new file now, ahead of the commit, so
    // that a long document is not held whole in memory; the target is still replaced only by the
    // commit. Throws StoreException naming the target when they cannot be written.
    void writeAhead(const char* bytes, size_t count);
    // The document's length so far: what was written ahead and the text.
    size_t getSize() const { return m_writtenAhead + m_text.size(); }

    // Writes the text and puts the file in place; throws StoreException naming the target when
    // anything fails.
    void commit();

private:
    [[noreturn]] void fail(const wchar_t* what, int error);
    void removeTemporary();
    void startWriting();
    void writeBytes(const char* bytes, size_t count);

    Base::String m_fileName;
    std::string m_target;
    std::string m_temporary;
    int m_descriptor = -1;
    size_t m_writtenAhead = 0;
    bool m_ownerOnly = false;
    bool m_madeOwnerOnly = false;
    // The stream appends straight to the text, so that a long document is held once, not copied
    // out of a string stream at the commit.
    class TextAppender : public std::streambuf {
    public:
        explicit TextAppender(std::string& text) : m_text(text) { }

    protected:
        int_type overflow(int_type character) override;
        std::streamsize xsputn(const char* characters, std::streamsize count) override;

    private:
        std::string& m_text;
    };
    std::string m_text;
    TextAppender m_appender{m_text};
    std::ostream m_stream{&m_appender};
};

}  // namespace Store

#endif
