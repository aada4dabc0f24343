#include "Store/Markup/Structure/XmlExperimentStructureWriter.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/PackageName.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/DocumentFiles/XercesBase64.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"
#include "Store/Markup/Writing/ExperimentStructure.h"
#include "Store/Markup/Writing/XmlEscape.h"

#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace Store {

namespace {

// The structures that the current thread is writing, so that one including itself is refused.
thread_local std::vector<const ExperimentStructure*> structuresBeingWritten;

class WritingMark {
public:
    explicit WritingMark(const ExperimentStructure* structure) { structuresBeingWritten.push_back(structure); }
    ~WritingMark() { structuresBeingWritten.pop_back(); }
    WritingMark(const WritingMark&) = delete;
    WritingMark& operator=(const WritingMark&) = delete;
};

void trace(const wchar_t* step)
{
    BASE_TRACE(getPackageName(), Base::Info, L"XESW:  " << step);
}

void structureAttribute(std::ostream& out, const char* name, const Base::String& value)
{
    out << ' ' << name << "=\"" << escapeXmlAttribute(value) << '"';
}

void indent(std::ostream& out, int count)
{
    out << std::string(static_cast<size_t>(count), ' ');
}

// Splits at the first full stop: a dot in the first part moves the rest into the second.
void splitAtFirst(const Base::String& text, wchar_t separator, Base::String& first, Base::String& second)
{
    const size_t position = text.find(separator);
    if (position == Base::String::npos) {
        first = text;
        second.clear();
        return;
    }
    first = text.substr(0, position);
    second = text.substr(position + 1);
}

}  // namespace

XmlExperimentStructureWriter::XmlExperimentStructureWriter() = default;

XmlExperimentStructureWriter::XmlExperimentStructureWriter(ExperimentStructure* structure) : m_structure(structure)
{
    if (m_structure != nullptr) {
        Base::String name, version, description;
        m_structure->getExperimentStructureInfo(name, version, description, m_fileName);
    }
}

XmlExperimentStructureWriter::~XmlExperimentStructureWriter() = default;

void XmlExperimentStructureWriter::write()
{
    trace(L"write <ExperimentStructure>");
    if (m_structure == nullptr) {
        failLogged(L"No experiment structure to write to XML file " + m_fileName);
    }
    if (std::find(structuresBeingWritten.begin(), structuresBeingWritten.end(), m_structure) !=
        structuresBeingWritten.end()) {
        failLogged(L"Experiment structure of XML file " + m_fileName + L" includes itself");
    }
    if (structuresBeingWritten.size() >= DocumentReadGuard::maximumDepth) {
        failLogged(L"Experiment structure of XML file " + m_fileName + L" nests includes deeper than " +
                   Base::String(std::to_wstring(DocumentReadGuard::maximumDepth)) + L" levels");
    }
    WritingMark mark(m_structure);

    XmlOutputFile file(m_fileName);
    std::ostream& out = file.getStream();

    Base::String name, version, description, ownFileName;
    m_structure->getExperimentStructureInfo(name, version, description, ownFileName);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << xmlLineEnd;
    out << "<ExperimentStructure";
    structureAttribute(out, "xmlns", documentNamespaceUri);
    structureAttribute(out, "xmlns:xsi", schemaInstanceNamespaceUri);
    out << xmlLineEnd;
    out << std::string(21, ' ') << "name=\"" << escapeXmlAttribute(name) << '"';
    structureAttribute(out, "version", version);
    if (!description.empty()) {
        structureAttribute(out, "description", description);
    }
    out << '>' << xmlLineEnd << xmlLineEnd;

    const Base::String ownFolder = Base::FileSpec(m_fileName).getPathName();
    const std::vector<ExperimentStructure*> included = m_structure->getExperimentStructure();
    if (!included.empty()) {
        trace(L"write <ExperimentStructureURI>");
        for (ExperimentStructure* structure : included) {
            Base::String includedName, includedVersion, includedDescription, includedFile;
            if (structure != nullptr) {
                structure->getExperimentStructureInfo(includedName, includedVersion, includedDescription, includedFile);
            }
            if (structure == nullptr || !isPathInsideFolder(includedFile, ownFolder)) {
                failLogged(L"Included experiment structure file >" + includedFile + L"< of XML file " + m_fileName +
                           L" does not lie in the document's folder or below it");
            }
            // A reader looks for a bare name from a folder other than the kind folder inside it.
            const Base::String reference = getWrittenReference(L"Experiments", includedFile, ownFolder);
            indent(out, 2);
            out << "<ExperimentStructureURI";
            structureAttribute(out, "fileSpec", reference);
            out << "/>" << xmlLineEnd;
            XmlExperimentStructureWriter(structure).write();
        }
        out << xmlLineEnd;
    }

    trace(L"write <ExperimentElementInstance>");
    for (ExperimentElementInstance* instance : m_structure->getExperimentElementInstance()) {
        indent(out, 2);
        out << "<ExperimentElementInstance";
        structureAttribute(out, "name", instance->getName());
        structureAttribute(out, "elementType", instance->getElementType());
        structureAttribute(out, "catalogue", instance->getCatalogName());
        out << '>' << xmlLineEnd;
        for (Base::String parameterName : instance->getDeploymentParameterNames()) {
            Base::String value;
            instance->getDeploymentParameter(parameterName, value);
            indent(out, 4);
            out << "<DeploymentParameter";
            structureAttribute(out, "name", parameterName);
            structureAttribute(out, "value", value);
            out << "/>" << xmlLineEnd;
        }
        indent(out, 2);
        out << "</ExperimentElementInstance>" << xmlLineEnd << xmlLineEnd;
    }

    trace(L"write <Connection>");
    bool open = false;
    Base::String previousName, previousPort;
    for (const auto& connection : m_structure->getConnections()) {
        Base::String sourceName, sourcePort, destinationName, rest, destinationPort, colour;
        splitAtFirst(connection.first, L'.', sourceName, sourcePort);
        splitAtFirst(connection.second, L'.', destinationName, rest);
        splitAtFirst(rest, L',', destinationPort, colour);
        if (!open || sourceName != previousName || sourcePort != previousPort) {
            if (open) {
                indent(out, 2);
                out << "</Connection>" << xmlLineEnd << xmlLineEnd;
            }
            indent(out, 2);
            out << "<Connection>" << xmlLineEnd;
            indent(out, 4);
            out << "<SourceRef";
            structureAttribute(out, "name", sourceName);
            structureAttribute(out, "port", sourcePort);
            out << "/>" << xmlLineEnd;
            open = true;
            previousName = sourceName;
            previousPort = sourcePort;
        }
        indent(out, 4);
        out << "<DestinationRef";
        structureAttribute(out, "name", destinationName);
        structureAttribute(out, "port", destinationPort);
        if (!colour.empty()) {
            structureAttribute(out, "colour", colour);
        }
        out << "/>" << xmlLineEnd;
    }
    if (open) {
        indent(out, 2);
        out << "</Connection>" << xmlLineEnd << xmlLineEnd;
    }

    for (const auto& script : m_structure->getScriptCode()) {
        indent(out, 2);
        out << "<ScriptCode";
        structureAttribute(out, "format", L"base");
        structureAttribute(out, "name", script.first);
        out << '>' << xmlLineEnd;
        // UTF-8, the encoding in which the reader decodes script code.
        out << encodeBase64Lines(script.second.getString(false));
        indent(out, 2);
        out << "</ScriptCode>" << xmlLineEnd << xmlLineEnd;
    }

    out << "</ExperimentStructure>" << xmlLineEnd;
    file.commit();
}

}  // namespace Store
