// Sessions written as session documents with their projects, experiments, windows and view systems, and
// read back through every document family; session documents read element by element.
#include "Base/Core/Exception.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/SessionDocument/XmlSessionReader.h"

#include <xercesc/dom/DOM.hpp>

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"
#include "Support/WorkspaceFiles.h"
#include "Support/XmlLint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

// Puts the body between the start and end tag of a session named S. The body brings its own line
// feeds; an empty one gives a session without children.
std::string sessionDocument(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Session xmlns=\"urn:kestrelle:experiment-documents\" "
           "name=\"S\">\n" +
        body + "</Session>\n";
}

// Every file below the folder by its path relative to it, with its content.
std::map<std::string, std::string> filesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Directories are passed over, so two folders compare equal when their regular files have
        // the same relative names and contents, even if an empty folder differs.
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = readTextFile(entry.path().string());
        }
    }
    return files;
}

// A session of two projects with two experiments each; each experiment with a structure, a view system and
// a window, each project with a window, a group and a layout.
struct SessionToWrite {
    // The order of the members matters, as they are initialised from top to bottom: `folder` is
    // made from `temporary`, and `session` takes `log`.
    TemporaryFolder temporary;
    std::string folder = temporary.file("Work/");
    CallLog log;
    RecordingSession session{log, L"S"};
    std::vector<std::unique_ptr<RecordingProject>> projects;

    SessionToWrite()
    {
        fs::create_directories(folder);
        const Base::String experiments(folder + "Experiments/", false);
        // The project's file is given as a bare name, unlike the experiments' files, which carry
        // the full folder. After writing it is found as Projects/Alpha.xml below the session's
        // folder.
        for (const wchar_t* projectName : {L"Alpha", L"Beta"}) {
            auto project =
                std::make_unique<RecordingProject>(log, projectName, L"1", L"", Base::String(projectName) + L".xml");
            project->icon = L"p.png";
            project->windowName = projectName;
            project->activeLayout = L"Main";
            RecordingWindow* window = project->windows.createWindow(L"Overview", L"Overview of the project");
            window->setGridLayout(1, 2);
            window->addPanel(L"List", L"Tip", L"Table")->setGridPosition(0, 1, 1, 1);
            project->windows.createWindowGroup(L"All", L"All windows", L"all.png", L"Overview")
                ->addWindowRef(L"Overview");
            Store::WindowLayout* layout = project->createWindowLayout(L"Main");
            layout->addWindowSettings(L"Overview", 800, 600, 10, 20, L"maximised", L"");
            // Gives Alpha1, Alpha2, Beta1 and Beta2. The counts of four in the tests below come
            // from these four experiments, the counts of two from the two projects.
            for (int index = 1; index <= 2; ++index) {
                const Base::String name = Base::String(projectName) + std::to_wstring(index);
                auto experiment =
                    std::make_unique<RecordingExperiment>(log, name, L"1", L"", experiments + name + L".xml",
                                                          experiments + name + L"Structure.xml", name + L".vsys", L"");
                // The structure gets the same path that the experiment was given for its structure
                // document just above; the two have to agree for the document to be found when
                // read back.
                experiment->addExperimentStructure(
                    new RecordingStructure(log, name + L"Structure", L"", L"", experiments + name + L"Structure.xml"));
                auto viewSystem = std::make_unique<TestViewSystem>("built");
                viewSystem->addTestView(L"Z_Fw", L"Image", L"Tip", L"Display");
                // release() gives up ownership here, so from now on the view system is the
                // experiment's to look after.
                experiment->setViewSystem(viewSystem.release());
                experiment->addInstrument(L"Tip", L"TipData", L"", L"", L"");
                experiment->createWindow(L"Scan", L"Scan window")->addStretch(2);
                project->experiments.push_back(std::move(experiment));
            }
            // Has to come before the move, which leaves `project` null. The pointer given to the
            // session stays valid, since moving a unique_ptr does not move the object it owns.
            session.addProject(project.get());
            projects.push_back(std::move(project));
        }
        session.setMainWindowSettings(-20, 5, 1024, 768);
        // Drops the calls made while building, so the log starts empty for the test.
        log.clear();
    }

    std::string file() const { return folder + "S.xml"; }
    void write()
    {
        // Makes a new writer for each call, so a test can change the projects and write again to
        // the same file.
        const std::unique_ptr<Store::SessionWriter> writer(
            Store::SessionWriterFactory().createFileSessionWriter(Base::String(file(), false), &session));
        writer->write();
    }
};

TEST(SessionDocumentTest, SessionWithProjectsExperimentsAndWindowsReadsBackTheSame)
{
    SessionToWrite written;
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    written.write();
    // The references name just Alpha.xml and Beta.xml, without the Projects folder in which the
    // files lie. The reader has to add that folder again.
    EXPECT_THAT(documentLines(readTextFile(written.file())),
                ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                            "<Session xmlns=\"urn:kestrelle:experiment-documents\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" name=\"S\">",
                            "  <ProjectURI fileSpec=\"Alpha.xml\"/>", "  <ProjectURI fileSpec=\"Beta.xml\"/>",
                            "  <MainWindowSettings xPos=\"-20\" yPos=\"5\" width=\"1024\" height=\"768\"/>",
                            "</Session>"));
    // Taken before anything is read, to be compared with the files after the second writing at the
    // end.
    const std::map<std::string, std::string> first = filesBelow(written.folder);
    // A selection with at least one document of each kind written here: session, project,
    // experiment, structure and view system.
    const std::map<std::string, const char*> schemas = {{"S.xml", "VaDU-Session.xsd"},
                                                        {"Projects/Alpha.xml", "VaDU-Project.xsd"},
                                                        {"Projects/Beta.xml", "VaDU-Project.xsd"},
                                                        {"Experiments/Alpha1.xml", "VaDU-Experiment.xsd"},
                                                        {"Experiments/Beta2.xml", "VaDU-Experiment.xsd"},
                                                        {"Experiments/Alpha1Structure.xml", "VaDU-Structure.xsd"},
                                                        {"Experiments/Beta2.vsys", "VaDU-ViewSystem.xsd"}};
    for (const auto& entry : schemas) {
        EXPECT_TRUE(first.count(entry.first) == 1) << entry.first;
        EXPECT_TRUE(validatesAgainst(written.folder + entry.first, entry.second)) << entry.first;
    }

    WorkspaceReadSetup setup;
    RecordingSession* back = setup.readSession(written.file());
    ASSERT_EQ(back->projects.size(), 2u);
    EXPECT_THAT(setup.log, Contains("addProject(Alpha)"));
    // One call per project, as each has a single layout with one window in it. The empty last
    // argument is the group, which was given as empty text.
    EXPECT_EQ(std::count(setup.log.begin(), setup.log.end(),
                         std::string("Main.addWindowSettings(Overview, 800, 600, 10, 20, maximised, )")),
              2);
    EXPECT_EQ(std::count(setup.log.begin(), setup.log.end(), std::string("Scan.addStretch(2)")), 4);
    EXPECT_EQ(std::count(setup.log.begin(), setup.log.end(), std::string("createView(Z_Fw, Image, Tip, Display, )")),
              4);
    // The settings come last in the log although the session was told of them only once, after its
    // projects: they are applied when all projects have been added.
    EXPECT_EQ(setup.log.back(), "setMainWindowSettings(-20, 5, 1024, 768)");

    // Written again from what was read, every file is the same.
    const std::unique_ptr<Store::SessionWriter> again(
        Store::SessionWriterFactory().createFileSessionWriter(Base::String(written.file(), false), back));
    again->write();
    // Comparing whole maps also catches a file that the second writing added or lost, not just
    // changed content.
    EXPECT_EQ(filesBelow(written.folder), first);
}

TEST(SessionDocumentTest, ProjectsAreAddedBeforeTheMainWindowSettings)
{
    TemporaryFolder folder;
    const std::string file = folder.file("S.xml");
    // Placed in the Projects folder beside the session, because that is where the bare reference
    // A.xml leads.
    writeTextFile(folder.file("Projects/A.xml"), projectDocument(""));
    // The same project is named twice on purpose. The calls below show that duplicates are not
    // merged: the document is read, created and added once for each reference.
    writeTextFile(file,
                  sessionDocument("  <ProjectURI fileSpec=\"A.xml\"/>\n  <ProjectURI fileSpec=\"A.xml\"/>\n"
                                  "  <MainWindowSettings xPos=\"-20\" yPos=\"0\" width=\"3\" height=\"4\"/>\n"));
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    WorkspaceReadSetup setup;
    setup.readSession(file);
    const std::string project = folder.file("Projects/A.xml");
    // ElementsAre fixes the whole sequence: the session is created first, each project is complete
    // with its icon, name and layout before it is added, and the window settings close the list.
    EXPECT_THAT(setup.log,
                ElementsAre("createSession(S, " + file + ")", "createProject(P, 1, , " + project + ")",
                            "setProjectWindowIcon(p.png)", "setProjectWindowName(Project)", "setActiveLayout(L)",
                            "addProject(P)", "createProject(P, 1, , " + project + ")", "setProjectWindowIcon(p.png)",
                            "setProjectWindowName(Project)", "setActiveLayout(L)", "addProject(P)",
                            "setMainWindowSettings(-20, 0, 3, 4)"));
    const std::vector<std::string> trace = capture.getTraceMessages(Base::Info);
    // The session says that it goes on after each project, so two references give two such lines.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "BSC:  Continue Parsing -> " + file), 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "BSC:  " + std::string(51, '=')), 4);

    // The schema refuses an empty number before any command runs; the command refuses it too.
    const Store::XmlPlatform platform;
    // Building the element by hand leaves out the parser and with it the schema, which is the one
    // way here to bring an empty number to the command. The caller owns the document made this
    // way.
    xercesc::DOMDocument* document =
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS")->createDocument(nullptr, u"Session", nullptr);
    xercesc::DOMElement* settings = document->createElement(u"MainWindowSettings");
    // The other three attributes are valid, so the empty width set below is the one thing the
    // command can object to.
    for (const char16_t* name : {u"xPos", u"yPos", u"height"}) {
        settings->setAttribute(name, u"1");
    }
    settings->setAttribute(u"width", u"");
    CallLog log;
    RecordingSession session(log, L"S");
    Store::SessionNode node(settings, Store::XmlSessionInfo(&session, L"s.xml", L"/", nullptr));
    // The file name in the message comes from the session info; no s.xml is opened.
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { node.visit(); }),
              L"Tag >MainWindowSettings< in XML file s.xml has no, empty, or wrong attribute width");
    // An empty log shows that the numbers are checked before the session is told of any of them.
    EXPECT_THAT(log, ElementsAre());
    // Frees the element as well, since Xerces keeps nodes in the memory of their document. It has
    // to stay after the last use of the node.
    document->release();
}

TEST(SessionDocumentTest, SessionWithoutProjectsTracesTheProjectStepOnce)
{
    TemporaryFolder folder;
    CallLog log;
    RecordingSession session(log, L"S");
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    Store::XmlSessionWriter(Base::String(folder.file("S.xml"), false), &session).write();
    // The step for <ProjectURI> is traced even though there is no project and so no such element
    // in the file.
    EXPECT_THAT(capture.getTraceMessages(Base::Info),
                ElementsAre("XSW:  write <Session>", "XSW:  write <ProjectURI>", "XSW:  write <MainWindowSettings>"));
    // The four lines are the XML declaration, the session's start tag, the main window settings
    // and the end tag.
    EXPECT_EQ(documentLines(readTextFile(folder.file("S.xml"))).size(), 4u);
    EXPECT_TRUE(validatesAgainst(folder.file("S.xml"), "VaDU-Session.xsd"));
}

TEST(SessionDocumentTest, FailuresKeepTheOldDocuments)
{
    SessionToWrite written;
    written.write();
    // The state after a good run, with which the documents are compared once the second run has
    // failed.
    const std::map<std::string, std::string> first = filesBelow(written.folder);
    // The second project cannot be written: neither the session nor anything before it changes its document.
    written.projects[1]->activeLayout.clear();
    written.projects[0]->activeLayout = L"Other";
    // The message names Beta's document and not the session's, although the session's writer was
    // started: the error of the nested project comes through unchanged.
    EXPECT_EQ(thrownText<Store::StoreException>([&] { written.write(); }),
              "Tag >ActiveLayout< in XML file " + written.folder +
                  "Projects/Beta.xml has no, empty, or wrong "
                  "attribute name");
    EXPECT_EQ(readTextFile(written.file()), first.at("S.xml"));
    EXPECT_EQ(readTextFile(written.folder + "Projects/Beta.xml"), first.at("Projects/Beta.xml"));

    // A session whose project would replace the session document itself.
    TemporaryFolder other;
    CallLog log;
    RecordingSession session(log, L"S");
    RecordingProject self(log, L"P", L"1", L"", L"S.xml");
    // Filled in because an empty layout name is refused, as shown above. This way the project has
    // nothing else wrong with it and the clash of the files is what remains.
    self.icon = self.windowName = self.activeLayout = L"x";
    session.addProject(&self);
    fs::create_directories(other.file("Projects"));
    const std::string file = other.file("Projects/S.xml");
    // Asks just that a StoreException is thrown; its wording is left open. thrownText gives
    // nothingThrownText when no exception comes.
    EXPECT_NE(thrownText<Store::StoreException>(
                  [&] { Store::XmlSessionWriter(Base::String(file, false), &session).write(); }),
              nothingThrownText);
    EXPECT_FALSE(fs::exists(file));

    // The missing session is noticed when the writer is made, before a write() could touch a file.
    // The type is Base::Exception here, not StoreException.
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { Store::SessionWriterFactory().createFileSessionWriter(L"s.xml", nullptr); }),
              L"Error writing session: No session specified");
    WorkspaceReadSetup setup;
    // Some factories are given and others are null: one gap is enough to refuse the reader. No
    // s.xml was made for this, so the arguments are judged before the file.
    EXPECT_EQ(thrownMessage<Base::Exception>([&] {
                  Store::SessionReaderFactory().createFileSessionReader(L"s.xml", nullptr, &setup.sessions,
                                                                        &setup.projects, &setup.experiments,
                                                                        &setup.structures, nullptr);
              }),
              L"SessionReaderFactory: Missing Factory.");
}

// Texts that need escaping, lie beyond ASCII and beyond the Basic Multilingual Plane, or have blanks.
const wchar_t* const awkwardText = L"A & B <c> \"d\" 'e' \u00e4\u20ac \U0001F600 x";

TEST(SessionDocumentTest, AwkwardTextsAndLimitsReadBackAndWriteAgainTheSame)
{
    TemporaryFolder temporary;
    // Blanks and a letter beyond ASCII are put into the folder and the file names too, so paths
    // and references are tested along with the texts inside the documents.
    const std::string folder = temporary.file("My Work \u00e4/");
    fs::create_directories(folder);
    CallLog log;
    RecordingSession session{log, L"S-1.x_y"};
    const Base::String longName(std::wstring(100, L'n'));
    RecordingProject project(log, longName, L"1.0-beta", awkwardText, L"Pro ject \u00e4\U0001F600.xml");
    project.icon = awkwardText;
    project.windowName = awkwardText;
    project.activeLayout = L"Float";
    project.addScriptUri(L"scripts/a b&c.py");
    RecordingWindow* window = project.windows.createWindow(L"W", awkwardText);
    window->addPanel(L"P", awkwardText, awkwardText);
    project.windows.createWindowGroup(L"G", awkwardText, awkwardText, L"W")->addWindowRef(L"W");
    Store::WindowLayout* floating = project.createWindowLayout(L"Float");
    floating->setFloating(true);
    // The smallest and largest int, zero and a negative number have to survive the way to text and
    // back digit for digit; with 32 bits that includes -2147483648, whose positive counterpart
    // does not fit into an int.
    floating->addWindowSettings(L"W", std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, -1,
                                L"hidden", L"G");
    // A layout without any window settings, to see that an empty element is kept when the
    // documents are written again.
    project.createWindowLayout(L"empty");
    session.addProject(&project);
    session.setMainWindowSettings(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, -1);
    log.clear();

    const std::string file = folder + "S e s s i o n.xml";
    const std::unique_ptr<Store::SessionWriter> writer(
        Store::SessionWriterFactory().createFileSessionWriter(Base::String(file, false), &session));
    writer->write();
    const std::map<std::string, std::string> first = filesBelow(folder);
    EXPECT_TRUE(validatesAgainst(file, "VaDU-Session.xsd"));

    WorkspaceReadSetup setup;
    RecordingSession* back = nullptr;
    // An exception becomes text that the failure report can show. `back` then stays null, and the
    // ASSERT after it ends the test before the pointer is used.
    EXPECT_EQ(thrownText([&] { back = setup.readSession(file); }), nothingThrownText);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->projects.size(), 1u);
    EXPECT_THAT(back->settings, ElementsAre(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, -1));
    // getIdentity fills two texts; just the first, the name, is compared here.
    Base::String name, second;
    back->getIdentity(name, second);
    EXPECT_EQ(name, Base::String(L"S-1.x_y"));
    Base::String projectName, version, description, projectFile;
    back->projects[0]->getIdentity(projectName, version, description, projectFile);
    EXPECT_EQ(projectName, longName);
    EXPECT_EQ(version, Base::String(L"1.0-beta"));
    EXPECT_EQ(description, Base::String(awkwardText));
    EXPECT_EQ(back->projects[0]->getActiveLayout(), Base::String(L"Float"));
    Base::String icon;
    back->projects[0]->getProjectWindowIcon(icon);
    EXPECT_EQ(icon, Base::String(awkwardText));
    EXPECT_EQ(back->projects[0]->getProjectWindowName(), Base::String(awkwardText));

    std::unique_ptr<Store::SessionWriter> again(
        Store::SessionWriterFactory().createFileSessionWriter(Base::String(file, false), back));
    again->write();
    // Shows that escaping is undone on reading: if "&amp;" were read back as it stands, the second
    // writing would turn it into "&amp;amp;" and the files would differ.
    EXPECT_EQ(filesBelow(folder), first);
}

}  // namespace
