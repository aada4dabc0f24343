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

#include "Base/Values/Value.h"

#include <charconv>
#include <ostream>
#include <string>
#include <string_view>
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

void appendValueLine(std::string& out, int indentation, const char* tag, std::string_view text)
{
    appendIndent(out, indentation);
    out += '<';
    out += tag;
    out += '>';
    out += text;
    out += "</";
    out += tag;
    out += '>';
    out += xmlLineEnd;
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
    // Nothing reaches the file before the commit; each view is made in one buffer, used again.
    std::ostream& stream = file.getStream();
    std::string text;
    text.reserve(1 << 16);
    writeHeader(text);
    stream << text;
    std::vector<View*> views;
    m_viewSystem->getViews(views);
    for (View* view : views) {
        text.clear();
        writeView(*view, text, 2);
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    stream << "</ViewSystemParameters>" << xmlLineEnd;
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
    const size_t start = out.size();
    appendNamedTag(out, indentation, "Processor", processor.getName());
    bool written = false;
    std::vector<ViewSystemParameter*> parameters;
    processor.getParameters(parameters);
    for (ViewSystemParameter* parameter : parameters) {
        written = writeParameter(*parameter, out, indentation + 2) || written;
    }
    if (!written) {
        out.resize(start);
        return false;
    }
    appendEndTag(out, indentation, "Processor");
    return true;
}

bool XmlViewSystemParametersWriter::writeParameter(ViewSystemParameter& parameter, std::string& out, int indentation)
{
    if (!parameter.isPersistent()) {
        return false;
    }
    const Base::ValueType kind = parameter.getType();
    if (kind == Base::ValueVoid) {
        return false;
    }
    const size_t start = out.size();
    appendNamedTag(out, indentation, "Parameter", parameter.getName());
    switch (kind) {
    case Base::ValueInteger: writeCardinal(parameter.getValue(), out, indentation + 2); break;
    case Base::ValueDouble: writeDouble(parameter.getValue(), out, indentation + 2); break;
    case Base::ValueBoolean: writeBoolean(parameter.getValue(), out, indentation + 2); break;
    case Base::ValueString: writeString(parameter.getValue(), out, indentation + 2); break;
    default: {
        out.resize(start);
        const Base::String message =
            Base::locatedMessage(L"Unexpected parameter type " + Base::String(std::to_wstring(static_cast<int>(kind))),
                                 __LINE__, L"XmlViewSystemParametersWriter.cpp");
        STORE_TRACE(Error, message);
        STORE_ERRLOG(Error, message);
        throw StoreException(message);
    }
    }
    appendEndTag(out, indentation, "Parameter");
    return true;
}

void XmlViewSystemParametersWriter::writeCardinal(const Base::Value& value, std::string& out, int indentation)
{
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value.toInt());
    appendValueLine(out, indentation, "Cardinal", std::string_view(digits, static_cast<size_t>(end.ptr - digits)));
}

void XmlViewSystemParametersWriter::writeBoolean(const Base::Value& value, std::string& out, int indentation)
{
    appendValueLine(out, indentation, "Boolean", value.toBoolean() ? "true" : "false");
}

void XmlViewSystemParametersWriter::writeDouble(const Base::Value& value, std::string& out, int indentation)
{
    appendValueLine(out, indentation, "Double", formatXmlDouble(value.toDouble()));
}

void XmlViewSystemParametersWriter::writeString(const Base::Value& value, std::string& out, int indentation)
{
    appendIndent(out, indentation);
    out += "<String>";
    appendParameterText(out, value.toString());
    out += "</String>";
    out += xmlLineEnd;
}

}  // namespace Store
