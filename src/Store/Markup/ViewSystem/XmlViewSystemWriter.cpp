#include "Store/Markup/ViewSystem/XmlViewSystemWriter.h"

#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/Writing/XmlEscape.h"

#include <string>
#include <vector>

namespace Store {

namespace {

void viewSystemTrace(const wchar_t* element)
{
    STORE_TRACE(Info, L"XVSW:  write <" << element << L">");
}

void viewSystemAttribute(std::string& out, const char* name, const Base::String& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendXmlAttribute(out, value);
    out += '"';
}

void viewSystemIndent(std::string& out, int count)
{
    out.append(static_cast<size_t>(count), ' ');
}

void viewSystemEndTag(std::string& out, int indentation, const char* tag)
{
    viewSystemIndent(out, indentation);
    out += "</";
    out += tag;
    out += '>';
    out += xmlLineEnd;
}

// The free attributes of a view, processor or controller, one Attribute line each.
template <class Owner>
void writeAttributes(std::string& out, Owner& owner, const std::vector<Base::String>& names, int indentation)
{
    for (const Base::String& name : names) {
        viewSystemTrace(L"Attribute");
        viewSystemIndent(out, indentation);
        out += "<Attribute";
        viewSystemAttribute(out, "name", name);
        viewSystemAttribute(out, "value", owner.getAttribute(name));
        out += "/>";
        out += xmlLineEnd;
    }
}

// The end of a processor's or controller's start tag, its attributes and its end tag.
template <class Owner> void writeAttributedElement(std::string& out, Owner& owner, const char* tag, int indentation)
{
    std::vector<Base::String> names;
    owner.getAttributeNames(names);
    if (names.empty()) {
        out += "/>";
        out += xmlLineEnd;
        return;
    }
    out += '>';
    out += xmlLineEnd;
    writeAttributes(out, owner, names, indentation + 2);
    viewSystemEndTag(out, indentation, tag);
}

}  // namespace

XmlViewSystemWriter::XmlViewSystemWriter(const Base::String& fileName, ViewSystem* viewSystem)
    : m_fileName(fileName), m_viewSystem(viewSystem)
{
}

XmlViewSystemWriter::~XmlViewSystemWriter() = default;

void XmlViewSystemWriter::write()
{
    if (m_viewSystem == nullptr) {
        return;
    }
    Base::String fileName = m_fileName;
    XmlPathAssigner().getOutputFileName(L"Experiments", fileName);
    XmlOutputFile file(fileName);
    viewSystemTrace(L"ViewSystem");
    // Nothing reaches the file before the commit; the document is built in the file's own text.
    std::string& out = file.getText();
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    out += xmlLineEnd;
    out += "<ViewSystem";
    viewSystemAttribute(out, "xmlns", documentNamespaceUri);
    viewSystemAttribute(out, "xmlns:xsi", schemaInstanceNamespaceUri);
    out += '>';
    out += xmlLineEnd;
    std::vector<View*> views;
    m_viewSystem->getViews(views);
    for (View* view : views) {
        writeView(out, *view, 2);
    }
    out += "</ViewSystem>";
    out += xmlLineEnd;
    file.commit();
}

void XmlViewSystemWriter::writeView(std::string& out, View& view, int indentation)
{
    viewSystemTrace(L"View");
    out += xmlLineEnd;
    viewSystemIndent(out, indentation);
    out += "<View";
    viewSystemAttribute(out, "name", view.getName());
    viewSystemAttribute(out, "type", view.getType());
    viewSystemAttribute(out, "source", view.getSource());
    if (!view.getTarget().empty()) {
        viewSystemAttribute(out, "target", view.getTarget());
    }
    out += '>';
    out += xmlLineEnd;

    std::vector<Base::String> names;
    view.getAttributeNames(names);
    writeAttributes(out, view, names, indentation + 2);
    std::vector<Processor*> processors;
    view.getProcessors(processors);
    for (Processor* processor : processors) {
        writeProcessor(out, *processor, indentation + 2);
    }
    std::vector<Controller*> controllers;
    view.getControllers(controllers);
    for (Controller* controller : controllers) {
        writeController(out, *controller, indentation + 2);
    }
    viewSystemEndTag(out, indentation, "View");
}

void XmlViewSystemWriter::writeProcessor(std::string& out, Processor& processor, int indentation)
{
    viewSystemTrace(L"Processor");
    viewSystemIndent(out, indentation);
    out += "<Processor";
    viewSystemAttribute(out, "name", processor.getName());
    viewSystemAttribute(out, "type", processor.getType());
    if (!processor.getExperimentElement().empty()) {
        viewSystemAttribute(out, "experimentElement", processor.getExperimentElement());
    }
    // The schema's default is true, so only a processor that must not be cloned says so.
    if (!processor.isCloneable()) {
        viewSystemAttribute(out, "cloneable", L"false");
    }
    writeAttributedElement(out, processor, "Processor", indentation);
}

void XmlViewSystemWriter::writeController(std::string& out, Controller& controller, int indentation)
{
    viewSystemTrace(L"Controller");
    viewSystemIndent(out, indentation);
    out += "<Controller";
    viewSystemAttribute(out, "name", controller.getName());
    viewSystemAttribute(out, "type", controller.getType());
    if (!controller.getExperimentElement().empty()) {
        viewSystemAttribute(out, "experimentElement", controller.getExperimentElement());
    }
    writeAttributedElement(out, controller, "Controller", indentation);
}

}  // namespace Store
