#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersWriter.h"

#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/ViewSystem/ViewSystemParameter.h"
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

// The most bytes the decimal text of an int takes ("-2147483648").
constexpr size_t integerRoom = 11;

}  // namespace

// The fixed text around a parameter's name and value, made once per document: a parameter is then its
// name and its value between these pieces.
struct XmlViewSystemParametersWriter::ParameterPieces {
    explicit ParameterPieces(int indentation)
    {
        const std::string outer(static_cast<size_t>(indentation), ' ');
        const std::string inner(static_cast<size_t>(indentation + 2), ' ');
        open = outer + "<Parameter name=\"";
        const char* const tags[] = {"Cardinal", "Double", "Boolean", "String"};
        for (int kind = 0; kind < 4; ++kind) {
            afterName[kind] = std::string("\">") + xmlLineEnd + inner + "<" + tags[kind] + ">";
            close[kind] = std::string("</") + tags[kind] + ">" + xmlLineEnd + outer + "</Parameter>" + xmlLineEnd;
            room[kind] = open.size() + afterName[kind].size() + close[kind].size();
        }
    }

    std::string open;
    std::string afterName[4];
    std::string close[4];
    // The bytes of the pieces of each kind together.
    size_t room[4];
};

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
    // Nothing reaches the file before the commit; the document is built in the file's own text.
    std::string& text = file.getText();
    writeHeader(text);
    {
        XmlTextCursor out(text);
        // Views at 2, their processors at 4, the processors' parameters at 6.
        const ParameterPieces pieces(6);
        std::vector<View*> views;
        m_viewSystem->getViews(views);
        for (View* view : views) {
            writeView(*view, out, pieces, 2);
        }
        out.append("</ViewSystemParameters>\r\n", 25);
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

void XmlViewSystemParametersWriter::writeView(View& view, XmlTextCursor& out, const ParameterPieces& pieces,
                                              int indentation)
{
    const size_t start = out.getSize();
    out.append(xmlLineEnd, 2);
    appendNamedTag(out, indentation, "View", view.getName());
    bool written = false;
    std::vector<Processor*> processors;
    view.getProcessors(processors);
    for (Processor* processor : processors) {
        written = writeProcessor(*processor, out, pieces, indentation + 2) || written;
    }
    if (!written) {
        out.setSize(start);
        return;
    }
    appendEndTag(out, indentation, "View");
}

bool XmlViewSystemParametersWriter::writeProcessor(Processor& processor, XmlTextCursor& out,
                                                   const ParameterPieces& pieces, int indentation)
{
    // One list per thread serves every processor: no list to allocate for each.
    thread_local std::vector<ViewSystemParameter*> parameters;
    thread_local std::vector<StoredParameter> stored;
    const Base::String& processorName = processor.getName();
    parameters.clear();
    processor.getParameters(parameters);
    // First what each parameter stores, asked of all of them in turn: the model's objects lie scattered,
    // and these independent looks overlap where writing each at once waited for every one in a row.
    stored.clear();
    for (ViewSystemParameter* parameter : parameters) {
        const int piece = getParameterPiece(*parameter);
        if (piece < 0) {
            continue;
        }
        const Base::String& name = parameter->getName();
        const Base::Value& value = parameter->getValue();
        __builtin_prefetch(name.data());
        __builtin_prefetch(&value);
        stored.push_back(StoredParameter{&name, &value, piece});
    }
    if (stored.empty()) {
        return false;
    }
    appendNamedTag(out, indentation, "Processor", processorName);
    for (size_t i = 0; i < stored.size(); ++i) {
        if (i + 2 < stored.size()) {
            prefetchText(stored[i + 2]);
        }
        writeParameter(stored[i], out, pieces);
    }
    appendEndTag(out, indentation, "Processor");
    return true;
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

void XmlViewSystemParametersWriter::writeParameter(const StoredParameter& parameter, XmlTextCursor& out,
                                                   const ParameterPieces& pieces)
{
    const int piece = parameter.piece;
    const Base::Value& value = *parameter.value;
    // Room for the most the parameter can become, asked for once; its pieces are then copied without a
    // check each. A text value is escaped from where it is held, without a copy per parameter.
    const Base::String* text = nullptr;
    Base::String converted;
    size_t valueRoom = 0;
    switch (piece) {
    case 0: valueRoom = integerRoom; break;
    case 1: valueRoom = xmlDoubleRoom; break;
    case 2: valueRoom = 5; break;
    default:
        if (typeid(value) == typeid(Base::VString)) {
            text = &static_cast<const Base::VString&>(value).getText();
        } else {
            converted = value.toString();
            text = &converted;
        }
        valueRoom = text->size() * xmlEscapedCharacterRoom;
        break;
    }
    const Base::String& name = *parameter.name;
    char* at = out.getRoom(pieces.room[piece] + name.size() * xmlEscapedCharacterRoom + valueRoom);
    at = XmlTextCursor::copyBytes(at, pieces.open.data(), pieces.open.size());
    at = writeXmlAttribute(at, name);
    at = XmlTextCursor::copyBytes(at, pieces.afterName[piece].data(), pieces.afterName[piece].size());
    switch (piece) {
    case 0: at = std::to_chars(at, at + integerRoom, value.toInt()).ptr; break;
    case 1: at = writeXmlDouble(at, value.toDouble()); break;
    case 2:
        at = value.toBoolean() ? XmlTextCursor::copyBytes(at, "true", 4) : XmlTextCursor::copyBytes(at, "false", 5);
        break;
    // Element text that reads back to the same characters, with the double quote written as in attributes.
    default: at = writeXmlText(at, *text, true); break;
    }
    at = XmlTextCursor::copyBytes(at, pieces.close[piece].data(), pieces.close[piece].size());
    out.endPart(at);
}

}  // namespace Store
