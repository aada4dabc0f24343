#ifndef STORE_XMLVIEWSYSTEMWRITER_H
#define STORE_XMLVIEWSYSTEMWRITER_H

#include "Store/Markup/ViewSystem/ViewSystemWriter.h"

#include <string>
#include <vector>

namespace Store {

class Controller;
class Processor;
class View;
class XmlTextCursor;

// Writes a view system as a view-system document: its views with their attributes, processors and
// controllers. The parameter values of the processors go to the view-system parameters document.
class XmlViewSystemWriter : public ViewSystemWriter {
public:
    // A file name without a folder is placed into the folder of the kind "Experiments", where a reader
    // given the same name looks for it.
    XmlViewSystemWriter(const Base::String& fileName, ViewSystem* viewSystem);
    ~XmlViewSystemWriter() override;

    XmlViewSystemWriter(const XmlViewSystemWriter&) = delete;
    XmlViewSystemWriter& operator=(const XmlViewSystemWriter&) = delete;

    // Without a view system nothing is written and no file is touched. The document replaces the file only
    // once it is complete; throws StoreException when it cannot be written, and passes on what the model
    // throws, leaving the file as it was.
    void write() override;

private:
    void trace(const wchar_t* element);
    // Each appends its element to the document's text.
    void writeView(XmlTextCursor& out, View& view, int indentation);
    void writeProcessor(XmlTextCursor& out, Processor& processor, int indentation);
    void writeController(XmlTextCursor& out, Controller& controller, int indentation);
    template <class Owner>
    void writeAttributes(XmlTextCursor& out, Owner& owner, const std::vector<Base::String>& names, int indentation);
    template <class Owner, size_t length>
    void writeAttributedElement(XmlTextCursor& out, Owner& owner, const char (&tag)[length], int indentation);

    Base::String m_fileName;
    ViewSystem* m_viewSystem;
    bool m_tracing = false;
    // The attribute names of one element at a time, in one list for the whole document.
    std::vector<Base::String> m_names;
};

}  // namespace Store

#endif
