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

#include "Base/Values/VString.h"
#include "Base/Values/Value.h"

#include <charconv>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Store {

namespace {

void appendIndent(std::string& out, int count)
{
    out.append(static_cast<size_t>(count), ' ');
}

// Element text that reads back to the same characters, with the double quote written as in attributes.
void appendParameterText(std::string& out, const Base::String& text)
{
    const size_t start = out.size();
    appendXmlText(out, text);
    for (size_t at = out.find('"', start); at != std::string::npos; at = out.find('"', at)) {
        out.replace(at, 1, "&quot;");
    }
}

// A start or end tag with a name attribute on a line of its own.
void appendNamedTag(std::string& out, int indentation, const char* tag, const Base::String& name)
{
    appendIndent(out, indentation);
    out += '<';
    out += tag;
    out += " name=\"";
    appendXmlAttribute(out, name);
    out += "\">";
    out += xmlLineEnd;
}

void appendEndTag(std::string& out, int indentation, const char* tag)
{
    appendIndent(out, indentation);
    out += "</";
    out += tag;
    out += '>';
    out += xmlLineEnd;
}

// The fixed text around a parameter's name and value at one indentation, made once per thread: a
// parameter is then five appends, the name and the value between these pieces.
struct ParameterPieces {
    explicit ParameterPieces(int depth) : indentation(depth)
    {
        const std::string outer(static_cast<size_t>(indentation), ' ');
        const std::string inner(static_cast<size_t>(indentation + 2), ' ');
        open = outer + "<Parameter name=\"";
        const char* const tags[] = {"Cardinal", "Double", "Boolean", "String"};
        for (int kind = 0; kind < 4; ++kind) {
            afterName[kind] = std::string("\">") + xmlLineEnd + inner + "<" + tags[kind] + ">";
            close[kind] = std::string("</") + tags[kind] + ">" + xmlLineEnd + outer + "</Parameter>" + xmlLineEnd;
        }
    }

    int indentation;
    std::string open;
    std::string afterName[4];
    std::string close[4];
};

// A text value's characters, asked for ahead of its turn.
void prefetchText(const XmlViewSystemParametersWriter::StoredParameter& parameter)
{
    if (parameter.piece == 3 && typeid(*parameter.value) == typeid(Base::VString)) {
        __builtin_prefetch(static_cast<const Base::VString&>(*parameter.value).getText().data());
    }
}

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
    // Nothing reaches the file before the commit; the document is built in the file's own text.
    std::string& text = file.getText();
    writeHeader(text);
    std::vector<View*> views;
    m_viewSystem->getViews(views);
    for (View* view : views) {
        writeView(*view, text, 2);
    }
    text += "</ViewSystemParameters>";
    text += xmlLineEnd;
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

void XmlViewSystemParametersWriter::writeView(View& view, std::string& out, int indentation)
{
    const size_t start = out.size();
    out += xmlLineEnd;
    appendNamedTag(out, indentation, "View", view.getName());
    bool written = false;
    std::vector<Processor*> processors;
    view.getProcessors(processors);
    for (Processor* processor : processors) {
        written = writeProcessor(*processor, out, indentation + 2) || written;
    }
    if (!written) {
        out.resize(start);
        return;
    }
    appendEndTag(out, indentation, "View");
}

bool XmlViewSystemParametersWriter::writeProcessor(Processor& processor, std::string& out, int indentation)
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
        writeParameter(stored[i], out, indentation + 2);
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

void XmlViewSystemParametersWriter::writeParameter(const StoredParameter& parameter, std::string& out, int indentation)
{
    thread_local std::unique_ptr<ParameterPieces> pieces;
    if (!pieces || pieces->indentation != indentation) {
        pieces = std::make_unique<ParameterPieces>(indentation);
    }
    const int piece = parameter.piece;
    out += pieces->open;
    appendXmlAttribute(out, *parameter.name);
    out += pieces->afterName[piece];
    const Base::Value& value = *parameter.value;
    switch (piece) {
    case 0: {
        char digits[16];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value.toInt());
        out.append(digits, end.ptr);
        break;
    }
    case 1: appendXmlDouble(out, value.toDouble()); break;
    case 2: out += value.toBoolean() ? "true" : "false"; break;
    default:
        // A plain text value is escaped from where it is held, without a copy per parameter.
        if (typeid(value) == typeid(Base::VString)) {
            appendParameterText(out, static_cast<const Base::VString&>(value).getText());
        } else {
            appendParameterText(out, value.toString());
        }
        break;
    }
    out += pieces->close[piece];
}

}  // namespace Store
