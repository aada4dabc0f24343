/*
 * Saves an experiment as a document together with the companion documents it refers to. One method
 * writes the root's attributes, the instruments, scripts, element-parameter files, view-system
 * parameters and window description in that order, and calls the companions' writers along the
 * way. File names reported by the experiment decide where references point, and the same resolved
 * folder is used for the companions, so that a reader starting from the document finds them. The
 * main file is committed only after all other steps have succeeded.
 */
#include "Store/Markup/Experiment/XmlExperimentWriter.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/XmlExperimentStructureParametersWriter.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/Structure/ExperimentStructureWriter.h"
#include "Store/Markup/ViewSystem/XmlViewSystemWriter.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersWriter.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"
#include "Store/Markup/Writing/XmlBaseMatchWriter.h"
#include "Store/Markup/Writing/XmlEscape.h"
#include "Store/Markup/Writing/XmlMatchWriter.h"

#include "Base/Config/Configuration.h"
#include "Base/Files/FileSpec.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Store {

namespace {

void experimentTrace(const wchar_t* step)
{
    STORE_TRACE(Info, L"XEW:  " << step);
}

void experimentAttribute(std::ostream& out, const char* name, const Base::String& value)
{
    out << ' ' << name << "=\"" << escapeXmlAttribute(value) << '"';
}

// The reference as written into the document: a bare name when it lies in the document's folder and a
// reader finds it there by that name.
Base::String writtenReference(const Base::String& reference, const Base::String& documentFolder)
{
    return getWrittenReference(L"Experiments", reference, documentFolder);
}

// The name of the view-system parameters file made for a view-system document: its file name with the
// extension replaced by ".viep".
Base::String generatedViewSystemParametersName(const Base::String& viewSystemPath)
{
    // The folder is cut off before the extension is looked for, so a dot in a folder name does no
    // harm: v1.2/main gives main.viep. Only the last extension goes: views/main.view.xml becomes
    // main.view.xml, then main.view, and finally main.view.viep.
    Base::String name = viewSystemPath;
    const size_t separator = name.find_last_of(L"/\\");
    if (separator != Base::String::npos) {
        name = name.substr(separator + 1);
    }
    const size_t dot = name.rfind(L'.');
    if (dot != Base::String::npos) {
        name = name.substr(0, dot);
    }
    return name + L".viep";
}

}  // namespace

XmlExperimentWriter::XmlExperimentWriter() = default;

XmlExperimentWriter::XmlExperimentWriter(const Base::String& fileName, Experiment* experiment)
    : m_fileName(fileName), m_experiment(experiment)
{
}

XmlExperimentWriter::~XmlExperimentWriter() = default;

void XmlExperimentWriter::write()
{
    experimentTrace(L"write <Experiment>");
    if (m_experiment == nullptr) {
        failLogged(L"No experiment to write to XML file " + m_fileName);
    }
    // Nothing written to this stream replaces the document until the commit at the end. The
    // companions are written by their own writers in between, so those already finished stay
    // changed if a later step fails.
    XmlOutputFile file(m_fileName);
    std::ostream& out = file.getStream();

    Base::String name, version, description, fileName, structureURI, viewSystemURI, stateRepresentative;
    // The fileName filled in here is the one the experiment reports, and the references are
    // resolved from it; the output itself goes to m_fileName.
    m_experiment->getExperimentInfo(name, version, description, fileName, structureURI, viewSystemURI,
                                    stateRepresentative);
    const Base::String folder = Base::FileSpec(fileName).getPathName();
    // Where a reader of the document resolves its references.
    Base::String directory = folder;
    // A file name without a folder lies in the folder of its kind. Only directory is filled in,
    // while folder stays empty, because the written references are shortened against the name as
    // the experiment gives it.
    if (directory.empty()) {
        XmlPathAssigner().assignXmlfilePath(L"Experiments", directory);
    }

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << xmlLineEnd;
    out << "<Experiment";
    experimentAttribute(out, "xmlns", documentNamespaceUri);
    experimentAttribute(out, "xmlns:xsi", schemaInstanceNamespaceUri);
    experimentAttribute(out, "name", name);
    experimentAttribute(out, "version", version);
    // Optional attributes are left out when empty; the name, the version and the two references
    // are written even then.
    if (!description.empty()) {
        experimentAttribute(out, "description", description);
    }
    experimentAttribute(out, "experimentStructureURI", writtenReference(structureURI, folder));
    // An empty value is meaningful: XmlExperimentReader takes it as an experiment without a view
    // system.
    experimentAttribute(out, "viewSystemURI", writtenReference(viewSystemURI, folder));
    if (!stateRepresentative.empty()) {
        experimentAttribute(out, "experimentStateRepresentative", stateRepresentative);
    }
    out << '>' << xmlLineEnd;

    {
        const std::unique_ptr<ExperimentStructureWriter> structureWriter(
            ExperimentStructureWriterFactory().createFileExperimentStructureWriter(m_experiment));
        structureWriter->write();
    }

    experimentTrace(L"write <Instrument>");
    int indentation = 2;
    const std::string blanks(static_cast<size_t>(indentation), ' ');
    for (const auto& instrument : m_experiment->getInstruments()) {
        out << xmlLineEnd << blanks << "<Instrument name =\"" << escapeXmlAttribute(instrument.first) << '"';
        // The data set is written in any case, while its variant and the parameter set with its
        // variant appear only when they are not empty.
        experimentAttribute(out, "dataSet", instrument.second.dataSet);
        if (!instrument.second.dataSetVariant.empty()) {
            experimentAttribute(out, "dataSetVariant", instrument.second.dataSetVariant);
        }
        if (!instrument.second.parameterSet.empty()) {
            experimentAttribute(out, "parameterSet", instrument.second.parameterSet);
        }
        if (!instrument.second.parameterSetVariant.empty()) {
            experimentAttribute(out, "parameterSetVariant", instrument.second.parameterSetVariant);
        }
        out << "/>" << xmlLineEnd;
    }

    experimentTrace(L"write <ScriptURI>");
    const std::vector<Base::String> scripts = m_experiment->getScriptURIs();
    // The check also covers the blank line, so an experiment without scripts adds nothing here.
    if (!scripts.empty()) {
        out << xmlLineEnd;
        XmlBaseMatchWriter().writeScriptUri(scripts, out, indentation);
    }

    experimentTrace(L"write <ExpermentStructureParametersURI>");
    out << xmlLineEnd;
    ExperimentElementParameterSetter* setter = m_experiment->getExperimentElementParameterSetter();
    // These two groups come first and are listed even if the setter does not name them. Others
    // follow in the setter's order without repeats: Active and Scan from the setter give Default,
    // Active, Scan.
    std::vector<Base::String> groups{L"Default", L"Active"};
    // A null setter merely shortens the list at this point; in output modes 0 and 1 the parameters
    // writer then throws, and this document is not committed.
    if (setter != nullptr) {
        for (const Base::String& group : setter->getGroupNames()) {
            if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
                groups.push_back(group);
            }
        }
    }
    // Mode 0, the default, puts all groups into one file, and mode 1 makes one file for each
    // group. For an experiment named Probe these are Probe.expp, or Probe__Default.expp,
    // Probe__Active.expp and so on. With any other number neither files nor references to them are
    // written.
    const int outputMode =
        Base::Configuration::getInstance().getIntegerValue(L"StoreMarkup.ExperimentParameterOutputMode", 0);
    // A file name made of the experiment's and a group's names must not reach into another folder.
    auto parameterFile = [&](const Base::String& parameterFileName) {
        // The explicit length 3 makes the null character part of the searched set; without it the
        // string would end after the backslash.
        if (parameterFileName.find_first_of(std::wstring(L"/\\\0", 3)) != Base::String::npos) {
            failLogged(L"Element-parameter file name >" + parameterFileName + L"< of experiment " + name +
                       L" in XML file " + fileName + L" is not a plain file name");
        }
        // The helper does two things: it writes the reference into this document and returns the
        // path for the writer. It must therefore be called exactly once for each file.
        out << blanks << "<ExperimentStructureParametersURI";
        experimentAttribute(out, "fileSpec", parameterFileName);
        out << "/>" << xmlLineEnd;
        // A bare name from a folder that is no kind folder is read from the kind folder inside it.
        return resolveDocumentTarget(L"Experiments", fileName, directory, parameterFileName);
    };
    if (outputMode == 0) {
        // The helper runs while the constructor's argument is evaluated, so the reference is in
        // the stream before the parameter file is written.
        XmlExperimentStructureParametersWriter(parameterFile(name + L".expp"), m_experiment)
            .writeGroups(groups, setter);
    } else if (outputMode == 1) {
        for (const Base::String& group : groups) {
            XmlExperimentStructureParametersWriter(parameterFile(name + L"__" + group + L".expp"), m_experiment)
                .writeGroup(group, setter);
        }
    }
    out << xmlLineEnd;

    // The companions go where a reader of this document will look for them.
    Base::String viewSystemPath;
    // Without a view system the path stays empty, which also rules out generating a parameters
    // file below.
    if (!viewSystemURI.empty()) {
        viewSystemPath = resolveDocumentTarget(L"Experiments", fileName, directory, viewSystemURI);
        XmlViewSystemWriter(viewSystemPath, m_experiment->getViewSystem()).write();
    }

    experimentTrace(L"write <ViewSystemParametersURI>");
    Base::String parametersReference = m_experiment->getViewSystemParametersURI();
    // A file is generated only if the experiment names none, a view-system document was written
    // and the configuration asks for it. The setting is false by default and is not even read when
    // one of the first two conditions fails.
    const bool generate = parametersReference.empty() && !viewSystemPath.empty() &&
        Base::Configuration::getInstance().getBoolValue(L"StoreMarkup.ViewSystemParameters.GenerateViep", false);
    if (generate) {
        // Yields a bare name without a folder, which is then resolved from the experiment document
        // like any other reference.
        parametersReference = generatedViewSystemParametersName(viewSystemPath);
    }
    // From here on, a reference of the experiment's own and a generated one are treated alike: the
    // element is written first, then the file it names.
    if (!parametersReference.empty()) {
        out << blanks << "<ViewSystemParametersURI";
        experimentAttribute(out, "fileSpec", writtenReference(parametersReference, folder));
        out << "/>" << xmlLineEnd;
        XmlViewSystemParametersWriter(resolveDocumentTarget(L"Experiments", fileName, directory, parametersReference),
                                      m_experiment->getViewSystem())
            .write();
    }

    experimentTrace(L"write <WindowDescription>");
    // Either count is enough, so windows without a group and groups without windows are both
    // written.
    if (m_experiment->getWindowGroupCount() != 0 || m_experiment->getWindowCount() != 0) {
        XmlMatchWriter(m_fileName, m_experiment).writeWindowDescription(out, indentation);
    }

    out << "</Experiment>" << xmlLineEnd;
    // The closing line must be in the stream before this call, which makes the new content take
    // the place of the old.
    file.commit();
}

}  // namespace Store
