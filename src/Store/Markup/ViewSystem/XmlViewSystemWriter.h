#ifndef STORE_XMLVIEWSYSTEMWRITER_H
#define STORE_XMLVIEWSYSTEMWRITER_H

#include "Store/Markup/ViewSystem/ViewSystemWriter.h"

#include <string>

namespace Store {

class Controller;
class Processor;
class View;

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
    // Each appends its element to the document's text.
    void writeView(std::string& out, View& view, int indentation);
    void writeProcessor(std::string& out, Processor& processor, int indentation);
    void writeController(std::string& out, Controller& controller, int indentation);

    Base::String m_fileName;
    ViewSystem* m_viewSystem;
};

}  // namespace Store

#endif
