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

void viewSystemAttribute(std::ostream& out, const char* name, const Base::String& value)
{
    out << ' ' << name << "=\"" << escapeXmlAttribute(value) << '"';
}

std::string viewSystemIndent(int count)
{
    return std::string(static_cast<size_t>(count), ' ');
}

// The free attributes of a view, processor or controller, one Attribute line each.
template <class Owner>
void writeAttributes(std::ostream& out, Owner& owner, const std::vector<Base::String>& names, int indentation)
{
    for (const Base::String& name : names) {
        viewSystemTrace(L"Attribute");
        out << viewSystemIndent(indentation) << "<Attribute";
        viewSystemAttribute(out, "name", name);
        viewSystemAttribute(out, "value", owner.getAttribute(name));
        out << "/>" << xmlLineEnd;
    }
}

// The end of a processor's or controller's start tag, its attributes and its end tag.
template <class Owner> void writeAttributedElement(std::ostream& out, Owner& owner, const char* tag, int indentation)
{
    std::vector<Base::String> names;
    owner.getAttributeNames(names);
    if (names.empty()) {
        out << "/>" << xmlLineEnd;
        return;
    }
    out << '>' << xmlLineEnd;
    writeAttributes(out, owner, names, indentation + 2);
    out << viewSystemIndent(indentation) << "</" << tag << '>' << xmlLineEnd;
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
    std::ostream& out = file.getStream();
    viewSystemTrace(L"ViewSystem");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << xmlLineEnd << "<ViewSystem";
    viewSystemAttribute(out, "xmlns", documentNamespaceUri);
    viewSystemAttribute(out, "xmlns:xsi", schemaInstanceNamespaceUri);
    out << '>' << xmlLineEnd;
    std::vector<View*> views;
    m_viewSystem->getViews(views);
    for (View* view : views) {
        writeView(out, *view, 2);
    }
    out << "</ViewSystem>" << xmlLineEnd;
    file.commit();
}

void XmlViewSystemWriter::writeView(std::ostream& out, View& view, int indentation)
{
    viewSystemTrace(L"View");
    out << xmlLineEnd << viewSystemIndent(indentation) << "<View";
    viewSystemAttribute(out, "name", view.getName());
    viewSystemAttribute(out, "type", view.getType());
    viewSystemAttribute(out, "source", view.getSource());
    if (!view.getTarget().empty()) {
        viewSystemAttribute(out, "target", view.getTarget());
    }
    out << '>' << xmlLineEnd;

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
    out << viewSystemIndent(indentation) << "</View>" << xmlLineEnd;
}

void XmlViewSystemWriter::writeProcessor(std::ostream& out, Processor& processor, int indentation)
{
    viewSystemTrace(L"Processor");
    out << viewSystemIndent(indentation) << "<Processor";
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

void XmlViewSystemWriter::writeController(std::ostream& out, Controller& controller, int indentation)
{
    viewSystemTrace(L"Controller");
    out << viewSystemIndent(indentation) << "<Controller";
    viewSystemAttribute(out, "name", controller.getName());
    viewSystemAttribute(out, "type", controller.getType());
    if (!controller.getExperimentElement().empty()) {
        viewSystemAttribute(out, "experimentElement", controller.getExperimentElement());
    }
    writeAttributedElement(out, controller, "Controller", indentation);
}

}  // namespace Store
