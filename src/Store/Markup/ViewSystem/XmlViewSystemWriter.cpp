#include "Store/Markup/ViewSystem/XmlViewSystemWriter.h"

#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/Writing/ModelPrefetch.h"
#include "Store/Markup/Writing/XmlEscape.h"
#include "Store/Markup/Writing/XmlTextCursor.h"

#include <cstring>
#include <string>
#include <vector>

namespace Store {

namespace {

// Room for an attribute of that name and value: blank, name, equals sign, quotes and the escaped value.
size_t attributeRoom(size_t nameLength, const Base::String& value)
{
    return nameLength + 4 + value.size() * xmlEscapedCharacterRoom;
}

template <size_t length> char* writeAttribute(char* at, const char (&name)[length], const Base::String& value)
{
    *at++ = ' ';
    at = XmlTextCursor::copyBytes(at, name, length - 1);
    at = XmlTextCursor::copyMarkup(at, "=\"");
    at = writeXmlAttribute(at, value);
    *at++ = '"';
    return at;
}

// Starts the element of a processor or a controller with its name, type and, when it has one, its
// experiment element; `room` holds the start markup and the further attributes the caller adds.
template <size_t length>
char* startModelElement(XmlTextCursor& out, int indentation, size_t room, const char (&start)[length],
                        const Base::String& name, const Base::String& type, const Base::String& experimentElement)
{
    char* at = out.getRoom(static_cast<size_t>(indentation) + room + attributeRoom(4, name) + attributeRoom(4, type) +
                           attributeRoom(17, experimentElement));
    at = XmlTextCursor::writeBlanks(at, indentation);
    at = XmlTextCursor::copyMarkup(at, start);
    at = writeAttribute(at, "name", name);
    at = writeAttribute(at, "type", type);
    if (!experimentElement.empty()) {
        at = writeAttribute(at, "experimentElement", experimentElement);
    }
    return at;
}

// How many processors ahead of its turn a processor's texts are asked for.
constexpr size_t processorTextLookAhead = 2;

void writeEndTag(XmlTextCursor& out, int indentation, const char* tag, size_t tagLength)
{
    char* at = out.getRoom(static_cast<size_t>(indentation) + tagLength + 5);
    at = XmlTextCursor::writeBlanks(at, indentation);
    at = XmlTextCursor::copyMarkup(at, "</");
    at = XmlTextCursor::copyBytes(at, tag, tagLength);
    at = XmlTextCursor::copyMarkup(at, ">\r\n");
    out.endPart(at);
}

}  // namespace

XmlViewSystemWriter::XmlViewSystemWriter(const Base::String& fileName, ViewSystem* viewSystem)
    : m_fileName(fileName), m_viewSystem(viewSystem)
{
}

XmlViewSystemWriter::~XmlViewSystemWriter() = default;

void XmlViewSystemWriter::trace(const wchar_t* element)
{
    if (m_tracing) {
        STORE_TRACE(Info, L"XVSW:  write <" << element << L">");
    }
}

void XmlViewSystemWriter::write()
{
    if (m_viewSystem == nullptr) {
        return;
    }
    Base::String fileName = m_fileName;
    XmlPathAssigner().getOutputFileName(L"Experiments", fileName);
    XmlOutputFile file(fileName);
    // Asked once for the document, not for each of its thousands of elements.
    m_tracing =
        Base::LogManager::_success && Base::LogManager::getInstance().isTracingEnabled(getPackageName(), Base::Info);
    trace(L"ViewSystem");
    // The document goes to the file's new file as it is built; the target is replaced only by the commit.
    {
        XmlTextCursor out(file);
        const Base::String& namespaceUri = documentNamespaceUri;
        const Base::String& instanceUri = schemaInstanceNamespaceUri;
        char* at = out.getRoom(64 + attributeRoom(5, namespaceUri) + attributeRoom(9, instanceUri));
        at = XmlTextCursor::copyMarkup(at, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ViewSystem");
        at = writeAttribute(at, "xmlns", namespaceUri);
        at = writeAttribute(at, "xmlns:xsi", instanceUri);
        out.endPart(XmlTextCursor::copyMarkup(at, ">\r\n"));
        std::vector<View*> views;
        m_viewSystem->getViews(views);
        for (View* view : views) {
            writeView(out, *view, 2);
        }
        out.append("</ViewSystem>\r\n", 15);
        out.finish();
    }
    file.commit();
}

// The free attributes of a view, processor or controller, one Attribute line each.
template <class Owner>
void XmlViewSystemWriter::writeAttributes(XmlTextCursor& out, Owner& owner, const std::vector<Base::String>& names,
                                          int indentation)
{
    for (const Base::String& name : names) {
        trace(L"Attribute");
        const Base::String value = owner.getAttribute(name);
        char* at =
            out.getRoom(static_cast<size_t>(indentation) + 15 + attributeRoom(4, name) + attributeRoom(5, value));
        at = XmlTextCursor::writeBlanks(at, indentation);
        at = XmlTextCursor::copyMarkup(at, "<Attribute");
        at = writeAttribute(at, "name", name);
        at = writeAttribute(at, "value", value);
        out.endPart(XmlTextCursor::copyMarkup(at, "/>\r\n"));
    }
}

// The end of a processor's or controller's start tag, its attributes and its end tag.
template <class Owner, size_t length>
void XmlViewSystemWriter::writeAttributedElement(XmlTextCursor& out, Owner& owner, const char (&tag)[length],
                                                 int indentation)
{
    m_names.clear();
    owner.getAttributeNames(m_names);
    if (m_names.empty()) {
        out.append("/>\r\n", 4);
        return;
    }
    out.append(">\r\n", 3);
    writeAttributes(out, owner, m_names, indentation + 2);
    writeEndTag(out, indentation, tag, length - 1);
}

void XmlViewSystemWriter::writeView(XmlTextCursor& out, View& view, int indentation)
{
    trace(L"View");
    const Base::String& name = view.getName();
    const Base::String& type = view.getType();
    const Base::String& source = view.getSource();
    const Base::String& target = view.getTarget();
    char* at = out.getRoom(static_cast<size_t>(indentation) + 12 + attributeRoom(4, name) + attributeRoom(4, type) +
                           attributeRoom(6, source) + attributeRoom(6, target));
    at = XmlTextCursor::copyMarkup(at, "\r\n");
    at = XmlTextCursor::writeBlanks(at, indentation);
    at = XmlTextCursor::copyMarkup(at, "<View");
    at = writeAttribute(at, "name", name);
    at = writeAttribute(at, "type", type);
    at = writeAttribute(at, "source", source);
    if (!target.empty()) {
        at = writeAttribute(at, "target", target);
    }
    out.endPart(XmlTextCursor::copyMarkup(at, ">\r\n"));

    m_names.clear();
    view.getAttributeNames(m_names);
    writeAttributes(out, view, m_names, indentation + 2);
    std::vector<Processor*> processors;
    view.getProcessors(processors);
    // The model's processors lie apart from one another: each is asked for ahead of its turn, its texts
    // a little later, so that their loads overlap the writing of the ones before.
    for (Processor* processor : processors) {
        prefetchModelObject(processor, processorPrefetchLines);
    }
    for (size_t i = 0; i < processors.size(); ++i) {
        if (i + processorTextLookAhead < processors.size()) {
            Processor& ahead = *processors[i + processorTextLookAhead];
            __builtin_prefetch(ahead.getName().data());
            __builtin_prefetch(ahead.getType().data());
            __builtin_prefetch(ahead.getExperimentElement().data());
        }
        writeProcessor(out, *processors[i], indentation + 2);
    }
    std::vector<Controller*> controllers;
    view.getControllers(controllers);
    for (Controller* controller : controllers) {
        writeController(out, *controller, indentation + 2);
    }
    writeEndTag(out, indentation, "View", 4);
}

void XmlViewSystemWriter::writeProcessor(XmlTextCursor& out, Processor& processor, int indentation)
{
    trace(L"Processor");
    char* at = startModelElement(out, indentation, 40, "<Processor", processor.getName(), processor.getType(),
                                 processor.getExperimentElement());
    // The schema's default is true, so only a processor that must not be cloned says so.
    if (!processor.isCloneable()) {
        at = XmlTextCursor::copyMarkup(at, " cloneable=\"false\"");
    }
    out.endPart(at);
    writeAttributedElement(out, processor, "Processor", indentation);
}

void XmlViewSystemWriter::writeController(XmlTextCursor& out, Controller& controller, int indentation)
{
    trace(L"Controller");
    char* at = startModelElement(out, indentation, 12, "<Controller", controller.getName(), controller.getType(),
                                 controller.getExperimentElement());
    out.endPart(at);
    writeAttributedElement(out, controller, "Controller", indentation);
}

}  // namespace Store
