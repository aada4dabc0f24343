#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersWriter.h"

#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/ViewSystem/ViewSystemParameter.h"
#include "Store/Markup/Writing/ModelPrefetch.h"
#include "Store/Markup/Writing/XmlEscape.h"
#include "Store/Markup/Writing/XmlNumberText.h"
#include "Store/Markup/Writing/XmlTextCursor.h"

#include "Base/Values/VString.h"
#include "Base/Values/Value.h"

#include <charconv>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace Store {

namespace {

// A start tag with a name attribute on a line of its own.
void appendNamedTag(XmlTextCursor& out, int indentation, const char* tag, const Base::String& name)
{
    const size_t tagLength = std::strlen(tag);
    char* at = out.getRoom(static_cast<size_t>(indentation) + tagLength + 12 + name.size() * xmlEscapedCharacterRoom);
    at = XmlTextCursor::writeBlanks(at, indentation);
    *at++ = '<';
    at = XmlTextCursor::copyBytes(at, tag, tagLength);
    at = XmlTextCursor::copyBytes(at, " name=\"", 7);
    at = writeXmlAttribute(at, name);
    at = XmlTextCursor::copyBytes(at, "\">\r\n", 4);
    out.endPart(at);
}

void appendEndTag(XmlTextCursor& out, int indentation, const char* tag)
{
    const size_t tagLength = std::strlen(tag);
    char* at = out.getRoom(static_cast<size_t>(indentation) + tagLength + 5);
    at = XmlTextCursor::writeBlanks(at, indentation);
    at = XmlTextCursor::copyBytes(at, "</", 2);
    at = XmlTextCursor::copyBytes(at, tag, tagLength);
    at = XmlTextCursor::copyBytes(at, ">\r\n", 3);
    out.endPart(at);
}

// A text value's characters, asked for ahead of its turn.
void prefetchText(const XmlViewSystemParametersWriter::StoredParameter& parameter)
{
    if (parameter.piece == 3 && typeid(*parameter.value) == typeid(Base::VString)) {
        __builtin_prefetch(static_cast<const Base::VString&>(*parameter.value).getText().data());
    }
}

// How many places ahead of its turn a parameter object, and a text value's characters, are asked for:
// far enough for the load to have arrived, near enough for it to be still in the cache.
constexpr size_t objectLookAhead = 16;
constexpr size_t textLookAhead = 8;
// The most bytes the decimal text of an int takes ("-2147483648").
constexpr size_t integerRoom = 11;
// The most bytes of a parameter's fixed text: its start tag, its value's start and end tag and its end tag.
constexpr size_t parameterRoom = 128;

}  // namespace

XmlViewSystemParametersWriter::XmlViewSystemParametersWriter(const Base::String& fileName, ViewSystem* viewSystem)
    : m_fileName(fileName), m_viewSystem(viewSystem)
{
    XmlPathAssigner().getOutputFileName(L"Experiments", m_fileName);
}

XmlViewSystemParametersWriter::~XmlViewSystemParametersWriter() = default;

void XmlViewSystemParametersWriter::write()
{
    if (m_viewSystem == nullptr) {
        return;
    }
    XmlOutputFile file(m_fileName);
    traceStep(L"write <ViewSystemParameters>");
    // The document goes to the file's new file as it is built; the target is replaced only by the commit.
    writeHeader(file.getText());
    {
        XmlTextCursor out(file);
        std::vector<View*> views;
        m_viewSystem->getViews(views);
        for (View* view : views) {
            writeView(*view, out, 2);
        }
        out.append("</ViewSystemParameters>\r\n", 25);
        out.finish();
    }
    file.commit();
}

void XmlViewSystemParametersWriter::traceStep(const wchar_t* text)
{
    STORE_TRACE(Info, L"XVSPW:  " << text);
}

void XmlViewSystemParametersWriter::writeHeader(std::string& out)
{
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    out += xmlLineEnd;
    out += "<ViewSystemParameters xmlns=\"" + escapeXmlAttribute(documentNamespaceUri) + "\" xmlns:xsi=\"" +
        escapeXmlAttribute(schemaInstanceNamespaceUri) + "\">";
    out += xmlLineEnd;
}

void XmlViewSystemParametersWriter::writeView(View& view, XmlTextCursor& out, int indentation)
{
    // What the view's processors store is gathered for the whole view before any of it is written: the
    // model's objects lie apart from one another, and asking for each some places ahead of its turn lets
    // their loads overlap where a walk from one to the next waited for each in turn.
    gatherView(view, m_gathered);
    const ViewParameters& gathered = m_gathered;
    if (gathered.stored.empty()) {
        return;
    }
    out.append(xmlLineEnd, 2);
    appendNamedTag(out, indentation, "View", view.getName());
    size_t first = 0;
    for (size_t i = 0; i < gathered.processorNames.size(); ++i) {
        const size_t end = gathered.storedEnds[i];
        if (first == end) {
            continue;
        }
        appendNamedTag(out, indentation + 2, "Processor", *gathered.processorNames[i]);
        for (size_t k = first; k < end; ++k) {
            if (k + textLookAhead < gathered.stored.size()) {
                prefetchText(gathered.stored[k + textLookAhead]);
            }
            writeParameter(gathered.stored[k], out);
        }
        appendEndTag(out, indentation + 2, "Processor");
        first = end;
    }
    appendEndTag(out, indentation, "View");
}

void XmlViewSystemParametersWriter::gatherView(View& view, ViewParameters& gathered)
{
    // The lists are kept from view to view, but the model is handed each one empty, as a list of its own:
    // a model may append to what it is given.
    gathered.processors.clear();
    view.getProcessors(gathered.processors);
    for (Processor* processor : gathered.processors) {
        prefetchModelObject(processor, processorPrefetchLines);
    }
    gathered.processorNames.clear();
    gathered.parameters.clear();
    gathered.parameterEnds.clear();
    for (Processor* processor : gathered.processors) {
        const Base::String& name = processor->getName();
        __builtin_prefetch(name.data());
        gathered.processorNames.push_back(&name);
        gathered.list.clear();
        processor->getParameters(gathered.list);
        gathered.parameters.insert(gathered.parameters.end(), gathered.list.begin(), gathered.list.end());
        gathered.parameterEnds.push_back(gathered.parameters.size());
    }
    const std::vector<ViewSystemParameter*>& parameters = gathered.parameters;
    const size_t count = parameters.size();
    for (size_t j = 0; j < count && j < objectLookAhead; ++j) {
        prefetchModelObject(parameters[j], parameterPrefetchLines);
    }
    gathered.stored.clear();
    gathered.storedEnds.clear();
    size_t j = 0;
    for (const size_t end : gathered.parameterEnds) {
        for (; j < end; ++j) {
            if (j + objectLookAhead < count) {
                prefetchModelObject(parameters[j + objectLookAhead], parameterPrefetchLines);
            }
            ViewSystemParameter& parameter = *parameters[j];
            const int piece = getParameterPiece(parameter);
            if (piece < 0) {
                continue;
            }
            const Base::String& name = parameter.getName();
            const Base::Value& value = parameter.getValue();
            __builtin_prefetch(name.data());
            __builtin_prefetch(&value);
            gathered.stored.push_back(StoredParameter{&name, &value, piece});
        }
        gathered.storedEnds.push_back(gathered.stored.size());
    }
}

int XmlViewSystemParametersWriter::getParameterPiece(ViewSystemParameter& parameter)
{
    if (!parameter.isPersistent()) {
        return -1;
    }
    const Base::ValueType kind = parameter.getType();
    switch (kind) {
    case Base::ValueVoid: return -1;
    case Base::ValueInteger: return 0;
    case Base::ValueDouble: return 1;
    case Base::ValueBoolean: return 2;
    case Base::ValueString: return 3;
    default: {
        const Base::String message =
            Base::locatedMessage(L"Unexpected parameter type " + Base::String(std::to_wstring(static_cast<int>(kind))),
                                 __LINE__, L"XmlViewSystemParametersWriter.cpp");
        STORE_TRACE(Error, message);
        STORE_ERRLOG(Error, message);
        throw StoreException(message);
    }
    }
}

void XmlViewSystemParametersWriter::writeParameter(const StoredParameter& parameter, XmlTextCursor& out)
{
    const Base::Value& value = *parameter.value;
    // Room for the most the parameter can become, asked for once; its pieces are then copied without a
    // check each, the fixed ones without measuring them. A text value is escaped from where it is held,
    // without a copy per parameter.
    const Base::String* text = nullptr;
    Base::String converted;
    size_t valueRoom = xmlDoubleRoom;
    if (parameter.piece == 3) {
        if (typeid(value) == typeid(Base::VString)) {
            text = &static_cast<const Base::VString&>(value).getText();
        } else {
            converted = value.toString();
            text = &converted;
        }
        valueRoom = text->size() * xmlEscapedCharacterRoom;
    }
    const Base::String& name = *parameter.name;
    char* at = out.getRoom(parameterRoom + name.size() * xmlEscapedCharacterRoom + valueRoom);
    // The processor's parameters stand at 6 blanks, their values at 8.
    at = XmlTextCursor::copyMarkup(at, "      <Parameter name=\"");
    at = writeXmlAttribute(at, name);
    switch (parameter.piece) {
    case 0:
        at = XmlTextCursor::copyMarkup(at, "\">\r\n        <Cardinal>");
        at = std::to_chars(at, at + integerRoom, value.toInt()).ptr;
        at = XmlTextCursor::copyMarkup(at, "</Cardinal>\r\n      </Parameter>\r\n");
        break;
    case 1:
        at = XmlTextCursor::copyMarkup(at, "\">\r\n        <Double>");
        at = writeXmlDouble(at, value.toDouble());
        at = XmlTextCursor::copyMarkup(at, "</Double>\r\n      </Parameter>\r\n");
        break;
    case 2:
        at = XmlTextCursor::copyMarkup(at, "\">\r\n        <Boolean>");
        at = value.toBoolean() ? XmlTextCursor::copyMarkup(at, "true") : XmlTextCursor::copyMarkup(at, "false");
        at = XmlTextCursor::copyMarkup(at, "</Boolean>\r\n      </Parameter>\r\n");
        break;
    default:
        at = XmlTextCursor::copyMarkup(at, "\">\r\n        <String>");
        // Element text that reads back to the same characters, with the double quote written as in
        // attributes.
        at = writeXmlText(at, *text, true);
        at = XmlTextCursor::copyMarkup(at, "</String>\r\n      </Parameter>\r\n");
        break;
    }
    out.endPart(at);
}

}  // namespace Store
