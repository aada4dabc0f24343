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

#include <sstream>
#include <string>
#include <vector>

namespace Store {

namespace {

std::string parametersIndent(int count)
{
    return std::string(static_cast<size_t>(count), ' ');
}

// Element text that reads back to the same characters, with the double quote written as in attributes.
std::string escapeParameterText(const Base::String& text)
{
    const std::string escaped = escapeXmlText(text);
    std::string result;
    result.reserve(escaped.size());
    for (const char character : escaped) {
        if (character == '"') {
            result += "&quot;";
        } else {
            result += character;
        }
    }
    return result;
}

void valueLine(std::ostream& out, int indentation, const char* tag, const std::string& text)
{
    out << parametersIndent(indentation) << '<' << tag << '>' << text << "</" << tag << '>' << xmlLineEnd;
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
    std::ostream& out = file.getStream();
    writeHeader(out);
    std::ostringstream body;
    std::vector<View*> views;
    m_viewSystem->getViews(views);
    for (View* view : views) {
        writeView(*view, body, 2);
    }
    out << body.str() << "</ViewSystemParameters>" << xmlLineEnd;
    file.commit();
}

void XmlViewSystemParametersWriter::traceStep(const wchar_t* text)
{
    STORE_TRACE(Info, L"XVSPW:  " << text);
}

void XmlViewSystemParametersWriter::writeHeader(std::ostream& out)
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << xmlLineEnd << "<ViewSystemParameters xmlns=\""
        << escapeXmlAttribute(documentNamespaceUri) << "\" xmlns:xsi=\""
        << escapeXmlAttribute(schemaInstanceNamespaceUri) << "\">" << xmlLineEnd;
}

void XmlViewSystemParametersWriter::writeView(View& view, std::ostream& out, int indentation)
{
    std::ostringstream processorsText;
    bool written = false;
    std::vector<Processor*> processors;
    view.getProcessors(processors);
    for (Processor* processor : processors) {
        written = writeProcessor(*processor, processorsText, indentation + 2) || written;
    }
    if (!written) {
        return;
    }
    out << xmlLineEnd << parametersIndent(indentation) << "<View name=\"" << escapeXmlAttribute(view.getName()) << "\">"
        << xmlLineEnd << processorsText.str() << parametersIndent(indentation) << "</View>" << xmlLineEnd;
}

bool XmlViewSystemParametersWriter::writeProcessor(Processor& processor, std::ostream& out, int indentation)
{
    std::ostringstream parametersText;
    bool written = false;
    std::vector<ViewSystemParameter*> parameters;
    processor.getParameters(parameters);
    for (ViewSystemParameter* parameter : parameters) {
        written = writeParameter(*parameter, parametersText, indentation + 2) || written;
    }
    if (!written) {
        return false;
    }
    out << parametersIndent(indentation) << "<Processor name=\"" << escapeXmlAttribute(processor.getName()) << "\">"
        << xmlLineEnd << parametersText.str() << parametersIndent(indentation) << "</Processor>" << xmlLineEnd;
    return true;
}

bool XmlViewSystemParametersWriter::writeParameter(ViewSystemParameter& parameter, std::ostream& out, int indentation)
{
    if (!parameter.isPersistent()) {
        return false;
    }
    std::ostringstream line;
    const Base::ValueType kind = parameter.getType();
    switch (kind) {
    case Base::ValueVoid: return false;
    case Base::ValueInteger: writeCardinal(parameter.getValue(), line, indentation + 2); break;
    case Base::ValueDouble: writeDouble(parameter.getValue(), line, indentation + 2); break;
    case Base::ValueBoolean: writeBoolean(parameter.getValue(), line, indentation + 2); break;
    case Base::ValueString: writeString(parameter.getValue(), line, indentation + 2); break;
    default: {
        const Base::String message =
            Base::locatedMessage(L"Unexpected parameter type " + Base::String(std::to_wstring(static_cast<int>(kind))),
                                 __LINE__, L"XmlViewSystemParametersWriter.cpp");
        STORE_TRACE(Error, message);
        STORE_ERRLOG(Error, message);
        throw StoreException(message);
    }
    }
    out << parametersIndent(indentation) << "<Parameter name=\"" << escapeXmlAttribute(parameter.getName()) << "\">"
        << xmlLineEnd << line.str() << parametersIndent(indentation) << "</Parameter>" << xmlLineEnd;
    return true;
}

void XmlViewSystemParametersWriter::writeCardinal(const Base::Value& value, std::ostream& out, int indentation)
{
    valueLine(out, indentation, "Cardinal", std::to_string(value.toInt()));
}

void XmlViewSystemParametersWriter::writeBoolean(const Base::Value& value, std::ostream& out, int indentation)
{
    valueLine(out, indentation, "Boolean", value.toBoolean() ? "true" : "false");
}

void XmlViewSystemParametersWriter::writeDouble(const Base::Value& value, std::ostream& out, int indentation)
{
    valueLine(out, indentation, "Double", formatXmlDouble(value.toDouble()));
}

void XmlViewSystemParametersWriter::writeString(const Base::Value& value, std::ostream& out, int indentation)
{
    valueLine(out, indentation, "String", escapeParameterText(value.toString()));
}

}  // namespace Store
