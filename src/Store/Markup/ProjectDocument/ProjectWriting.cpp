/*
 * Writes a project as an XML document that the project reader can read back, and makes the readers
 * and writers for such files. XmlProjectWriter::write first completes the file name and checks the
 * project's own texts, then streams the elements in a fixed order into an XmlOutputFile, and
 * commits it at the end. Experiments that need writing go to documents of their own while the
 * project's elements are being streamed. Texts of single experiments and layouts are checked only
 * when their turn comes, with the output still uncommitted. The factories hand out new objects
 * that the caller owns.
 */
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/ExperimentWriter.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/ProjectDocument/WindowLayout.h"
#include "Store/Markup/ProjectDocument/XmlProjectReader.h"
#include "Store/Markup/Writing/XmlBaseMatchWriter.h"
#include "Store/Markup/Writing/XmlEscape.h"
#include "Store/Markup/Writing/XmlMatchWriter.h"

#include "Base/Core/Exception.h"
#include "Base/Files/FileSpec.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Store {

namespace {

// Called before it is known whether there is such an element, so the log can name ScriptURI or
// WindowLayout for a project that has none.
void projectTrace(const wchar_t* element)
{
    STORE_TRACE(Info, L"XPW:  write <" << element << L">");
}

// Puts a blank before the attribute, so calls can follow one another directly after the tag name.
// Only the value is escaped; the name goes out as given and has to be a valid XML name.
void projectAttribute(std::ostream& out, const char* name, const Base::String& value)
{
    out << ' ' << name << "=\"" << escapeXmlAttribute(value) << '"';
}

// Digits and a minus sign need no escaping, so the number goes straight to the stream.
void projectAttribute(std::ostream& out, const char* name, int value)
{
    out << ' ' << name << "=\"" << value << '"';
}

// A text the reader requires, refused before anything is written.
void requireProjectText(const Base::String& value, const wchar_t* tag, const wchar_t* attribute,
                        const Base::String& fileName)
{
    // An empty script gives "Tag >ScriptURI< in XML file p.xml has no, empty, or wrong attribute
    // fileSpec".
    if (value.empty()) {
        failLogged(L"Tag >" + Base::String(tag) + L"< in XML file " + fileName +
                   L" has no, empty, or wrong attribute " + Base::String(attribute));
    }
}

}  // namespace

// The last "/"-separated piece of a file name, empty pieces passed over; the whole name without "/".
Base::String getLastSlashPiece(const Base::String& fileName)
{
    // For "a/b.xml/" end drops from 8 to 7, the slash is found at 1, and the piece is the 5
    // characters from 2: "b.xml".
    size_t end = fileName.size();
    while (end > 0 && fileName[end - 1] == L'/') {
        --end;
    }
    const size_t slash = fileName.rfind(L'/', end == 0 ? 0 : end - 1);
    // A name of slashes alone leaves end at 0 while rfind still finds the slash at 0. Without the
    // test for end, begin would be 1 and the length end - begin would wrap around; with it the
    // result is empty.
    const size_t begin = (slash == Base::String::npos || end == 0) ? 0 : slash + 1;
    return Base::String(fileName.substr(begin, end - begin));
}

// The project is borrowed, not owned, and may be null here; write refuses it then.
XmlProjectWriter::XmlProjectWriter(const Base::String& fileName, Project* project)
    : m_fileName(fileName), m_project(project)
{
}

XmlProjectWriter::~XmlProjectWriter() = default;

// Fills the caller's string and returns a reference to that same string, not to the member. It is
// the name as given, which may differ from the completed path that write uses.
Base::String& XmlProjectWriter::getFileName(Base::String& fileName)
{
    fileName = m_fileName;
    return fileName;
}

void XmlProjectWriter::write()
{
    if (m_project == nullptr) {
        failLogged(L"Error in ProjectWriter: No Project!");
    }
    // A bare name goes where a reader of the bare name looks for it.
    Base::String fileName = m_fileName;
    // Changes fileName in place. The directory, the messages and the experiment targets below all
    // build on the completed name, while m_fileName keeps the original.
    XmlPathAssigner().getOutputFileName(L"Projects", fileName);
    const Base::String directory = Base::FileSpec(fileName).getPathName();

    Base::String name, version, description, identityFile;
    m_project->getIdentity(name, version, description, identityFile);
    Base::String icon;
    m_project->getProjectWindowIcon(icon);
    const Base::String windowName = m_project->getProjectWindowName();
    const Base::String activeLayout = m_project->getActiveLayout();
    // The reader refuses a document in which the icon, the window name, the active layout's name
    // or a script's fileSpec is empty. Testing these here, before the output file is set up, keeps
    // such a document from being written. The description may be empty and is left out then.
    requireProjectText(name, L"Project", L"name", fileName);
    requireProjectText(version, L"Project", L"version", fileName);
    requireProjectText(icon, L"ProjectWindow", L"icon", fileName);
    requireProjectText(windowName, L"ProjectWindow", L"name", fileName);
    requireProjectText(activeLayout, L"ActiveLayout", L"name", fileName);
    std::vector<Base::String> scripts;
    m_project->getScriptUris(scripts);
    for (const Base::String& script : scripts) {
        requireProjectText(script, L"ScriptURI", L"fileSpec", fileName);
    }

    // From here on a failure leaves through an exception without reaching commit, which is what
    // keeps the previous document in place.
    XmlOutputFile file(fileName);
    std::ostream& out = file.getStream();
    projectTrace(L"Project");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << xmlLineEnd;
    out << "<Project";
    projectAttribute(out, "xmlns", documentNamespaceUri);
    projectAttribute(out, "xmlns:xsi", schemaInstanceNamespaceUri);
    projectAttribute(out, "name", name);
    projectAttribute(out, "version", version);
    if (!description.empty()) {
        projectAttribute(out, "description", description);
    }
    out << '>' << xmlLineEnd;

    int indentation = 2;
    // One indentation step, the same width as the number given to the other writers;
    // WindowSettings, one level deeper, gets it twice.
    const std::string blanks(2, ' ');
    projectTrace(L"ScriptURI");
    if (!scripts.empty()) {
        out << xmlLineEnd;
        XmlBaseMatchWriter().writeScriptUri(scripts, out, indentation);
    }

    projectTrace(L"ExperimentRef");
    out << xmlLineEnd;
    std::vector<Experiment*> experiments;
    m_project->getExperiments(experiments);
    if (m_project->getExperimentCount() != 0) {
        for (Experiment* experiment : experiments) {
            if (experiment == nullptr) {
                failLogged(L"No experiment to write for project " + name + L" in XML file " + fileName);
            }
            Base::String experimentName, experimentVersion, experimentDescription, experimentFile, structureURI,
                viewSystemURI, stateRepresentative;
            experiment->getExperimentInfo(experimentName, experimentVersion, experimentDescription, experimentFile,
                                          structureURI, viewSystemURI, stateRepresentative);
            // Only the last piece is stored: an experiment file "lab/Experiments/run1.xml" becomes
            // experimentURI="run1.xml". The reader finds it again by resolving that name against
            // the project document, so the folder is not recorded.
            const Base::String reference = getLastSlashPiece(experimentFile);
            requireProjectText(reference, L"ExperimentRef", L"experimentURI", fileName);
            out << blanks << "<ExperimentRef";
            projectAttribute(out, "experimentURI", reference);
            out << "/>" << xmlLineEnd;
            // The reference above is written for each experiment, but its document only for those
            // that ask for it; the others are expected to have theirs already.
            if (experiment->needsWriting()) {
                // Starts from the same folder name, file name, directory and reference as the
                // reader's resolveDocumentReference call, so that both sides arrive at the same
                // document.
                const Base::String target = resolveDocumentTarget(L"Experiments", fileName, directory, reference);
                // A project document in an experiments folder shares it with its experiments: the project
                // document, committed last, would replace the experiment's.
                if (target == fileName) {
                    failLogged(L"Experiment " + experimentName + L" would replace the project document " + fileName);
                }
                const std::unique_ptr<ExperimentWriter> writer(
                    ExperimentWriterFactory().createFileExperimentWriter(target, experiment));
                // Done before the project document is committed, so the new project document does
                // not appear ahead of the experiment documents written for it.
                writer->write();
            }
        }
    }

    projectTrace(L"ProjectWindow");
    // Closed at once: window descriptions and layouts follow as its siblings. The reader visits
    // children of both Project and ProjectWindow with the same commands.
    out << xmlLineEnd << blanks << "<ProjectWindow";
    projectAttribute(out, "icon", icon);
    projectAttribute(out, "name", windowName);
    out << "/>" << xmlLineEnd;

    projectTrace(L"WindowDescription");
    // Either count is enough: a project with window groups but no single windows still gets its
    // description, and one with neither gets no element.
    if (m_project->getWindowGroupCount() != 0 || m_project->getWindowCount() != 0) {
        out << xmlLineEnd;
        XmlMatchWriter(fileName, m_project).writeWindowDescription(out, indentation);
    }

    projectTrace(L"WindowLayout");
    out << xmlLineEnd;
    std::vector<WindowLayout*> layouts;
    m_project->getWindowLayouts(layouts);
    for (WindowLayout* layout : layouts) {
        if (layout == nullptr) {
            failLogged(L"No window layout to write for project " + name + L" in XML file " + fileName);
        }
        Base::String layoutName;
        layout->getName(layoutName);
        requireProjectText(layoutName, L"WindowLayout", L"name", fileName);
        out << blanks << "<WindowLayout";
        projectAttribute(out, "name", layoutName);
        // The reader compares with "floating" only, so that spelling must stay the same on both
        // sides.
        projectAttribute(out, "type", Base::String(layout->isFloating() ? L"floating" : L"integrated"));
        const int count = layout->getWindowSettingsCount();
        // A layout without settings becomes a single closed tag and skips the end tag below.
        if (count == 0) {
            out << "/>" << xmlLineEnd;
            continue;
        }
        out << '>' << xmlLineEnd;
        projectTrace(L"WindowSettings");
        for (int index = 0; index < count; ++index) {
            Base::String windowRef, visible, glue;
            // Zeroed because getWindowSettings fills them by reference; an implementation that
            // leaves one alone gives 0 rather than an undefined value.
            int sizeX = 0, sizeY = 0, posX = 0, posY = 0;
            layout->getWindowSettings(index, windowRef, sizeX, sizeY, posX, posY, visible, glue);
            requireProjectText(windowRef, L"WindowSettings", L"windowRef", fileName);
            out << blanks << blanks << "<WindowSettings";
            projectAttribute(out, "windowRef", windowRef);
            projectAttribute(out, "sizeX", sizeX);
            projectAttribute(out, "sizeY", sizeY);
            projectAttribute(out, "posX", posX);
            projectAttribute(out, "posY", posY);
            // The same default that the reader uses for a missing attribute, so an empty value
            // comes back as "visible" after a round trip.
            projectAttribute(out, "visible", visible.empty() ? Base::String(L"visible") : visible);
            // Left out when empty; on reading, the layout then gets an empty glue reference again.
            if (!glue.empty()) {
                projectAttribute(out, "glueParentWindowRef", glue);
            }
            out << "/>" << xmlLineEnd;
        }
        out << blanks << "</WindowLayout>" << xmlLineEnd;
    }

    projectTrace(L"ActiveLayout");
    out << xmlLineEnd << blanks << "<ActiveLayout";
    projectAttribute(out, "name", activeLayout);
    out << "/>" << xmlLineEnd;
    out << "</Project>" << xmlLineEnd;
    // Must stay the last step, after the end tag is in the stream: an earlier commit could replace
    // the old document with an incomplete one.
    file.commit();
}

ProjectFactory::ProjectFactory() = default;
ProjectFactory::ProjectFactory(const ProjectFactory&) = default;
ProjectFactory& ProjectFactory::operator=(const ProjectFactory&) = default;
ProjectFactory::~ProjectFactory() = default;

ProjectReader::ProjectReader() = default;
ProjectReader::ProjectReader(const ProjectReader&) = default;
ProjectReader& ProjectReader::operator=(const ProjectReader&) = default;
ProjectReader::~ProjectReader() = default;

ProjectWriter::ProjectWriter() = default;
ProjectWriter::ProjectWriter(const ProjectWriter&) = default;
ProjectWriter& ProjectWriter::operator=(const ProjectWriter&) = default;
ProjectWriter::~ProjectWriter() = default;

ProjectReaderFactory::ProjectReaderFactory() = default;
ProjectReaderFactory::ProjectReaderFactory(const ProjectReaderFactory&) = default;
ProjectReaderFactory& ProjectReaderFactory::operator=(const ProjectReaderFactory&) = default;
ProjectReaderFactory::~ProjectReaderFactory() = default;

// Refuses missing factories at once instead of at the first read. The user message and the view
// system factory are passed on unchecked. The caller owns the reader and must keep the factories
// alive while it is used.
ProjectReader* ProjectReaderFactory::createFileProjectReader(const Base::String& fileName,
                                                             Base::UserMessage* userMessage,
                                                             ProjectFactory* projectFactory,
                                                             ExperimentFactory* experimentFactory,
                                                             ExperimentStructureFactory* structureFactory,
                                                             ViewSystemFactory* viewSystemFactory)
{
    if (projectFactory == nullptr || experimentFactory == nullptr || structureFactory == nullptr) {
        throw Base::Exception(L"ProjectReaderFactory: No ProjectFactory given.");
    }
    return new XmlProjectReader(fileName, userMessage, projectFactory, experimentFactory, structureFactory,
                                viewSystemFactory);
}

ProjectWriterFactory::ProjectWriterFactory() = default;
ProjectWriterFactory::ProjectWriterFactory(const ProjectWriterFactory&) = default;
ProjectWriterFactory& ProjectWriterFactory::operator=(const ProjectWriterFactory&) = default;
ProjectWriterFactory::~ProjectWriterFactory() = default;

// Refuses a null project before a writer exists; write repeats the test for writers constructed
// directly. The caller owns the writer, and the project must outlive it.
ProjectWriter* ProjectWriterFactory::createFileProjectWriter(const Base::String& fileName, Project* project)
{
    if (project == nullptr) {
        throw Base::Exception(L"Error in ProjectWriter: No Project!");
    }
    return new XmlProjectWriter(fileName, project);
}

// The interface's other methods are pure virtual; these bodies are what an implementing class
// needs to construct, copy and destroy its base part.
WindowLayout::WindowLayout() = default;
WindowLayout::WindowLayout(const WindowLayout&) = default;
WindowLayout& WindowLayout::operator=(const WindowLayout&) = default;
WindowLayout::~WindowLayout() = default;

}  // namespace Store
