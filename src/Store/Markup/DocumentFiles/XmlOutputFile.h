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
// the process's default permissions, a replaced one keeps its own.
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
    // The file is made readable and writable by its owner only, also when it replaces another.
    void setOwnerOnly() { m_ownerOnly = true; }

    // Writes the text and puts the file in place; throws StoreException naming the target when
    // anything fails.
    void commit();

private:
    [[noreturn]] void fail(const wchar_t* what, int error);
    void removeTemporary();

    Base::String m_fileName;
    std::string m_target;
    std::string m_temporary;
    int m_descriptor = -1;
    bool m_ownerOnly = false;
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
