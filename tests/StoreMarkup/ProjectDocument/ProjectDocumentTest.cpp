// Projects written as project documents, with the experiments that ask for it, and read back into
// recording projects; project documents read with every element and the failures of reading and writing.
#include "Base/Core/Exception.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/ProjectDocument/XmlProjectReader.h"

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
#include <functional>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace fs = std::filesystem;

// Left open after the namespaces, so that each case can add its own attributes and the closing
// bracket.
const std::string rootStart = "<Project xmlns=\"urn:kestrelle:experiment-documents\" "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// A project with the least content that can be written, and the file it goes to. The order of the
// members matters: the file path is made from the temporary folder, and the project is built from
// the log and the path, so each must be declared before the member that uses it.
struct ProjectToWrite {
    TemporaryFolder temporary;
    std::string file = temporary.file("Projects/P.xml");
    CallLog log;
    RecordingProject project{log, L"P", L"1.0", L"", Base::String(file, false)};

    ProjectToWrite()
    {
        fs::create_directories(temporary.file("Projects"));
        // All three values are required by the writer. The failure test clears one at a time and
        // expects an exception for each.
        project.icon = L"p.png";
        project.windowName = L"Project";
        project.activeLayout = L"L";
    }
    void write()
    {
        // The factory is a temporary and is gone after this statement, while the writer is still
        // used. The caller owns the returned writer.
        const std::unique_ptr<Store::ProjectWriter> writer(
            Store::ProjectWriterFactory().createFileProjectWriter(Base::String(file, false), &project));
        writer->write();
    }
};

TEST(ProjectDocumentTest, ProjectsAreWrittenLineByLine)
{
    // The build function changes a project that already has the default icon, window name and
    // active layout; lines is the complete document expected from it.
    struct Case {
        const char* description;
        std::function<void(RecordingProject&)> build;
        std::vector<std::string> lines;
    };
    // Empty strings are blank lines of the document. They separate the groups of elements and are
    // written even where a group has no element, so the empty project has two of them before
    // ProjectWindow. In the second case the layout that is not set to floating is written as
    // integrated, and the settings with an empty last argument get no glueParentWindowRef
    // attribute, while those with Main do.
    const std::vector<Case> cases = {
        {"an empty project",
         [](RecordingProject&) {},
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", rootStart + " name=\"P\" version=\"1.0\">", "", "",
          "  <ProjectWindow icon=\"p.png\" name=\"Project\"/>", "", "", "  <ActiveLayout name=\"L\"/>", "</Project>"}},
        {"scripts, layouts with and without settings",
         [](RecordingProject& project) {
             project.addScriptUri(L"run.py");
             Store::WindowLayout* floating = project.createWindowLayout(L"Float");
             floating->setFloating(true);
             floating->addWindowSettings(L"Main", 640, 480, -20, 0, L"visible", L"");
             floating->addWindowSettings(L"Tools", 1, 2, 3, 4, L"hidden", L"Main");
             project.createWindowLayout(L"Docked");
             project.activeLayout = L"Float";
         },
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", rootStart + " name=\"P\" version=\"1.0\">", "",
          "  <ScriptURI fileSpec=\"run.py\"/>", "", "", "  <ProjectWindow icon=\"p.png\" name=\"Project\"/>", "",
          "  <WindowLayout name=\"Float\" type=\"floating\">",
          "    <WindowSettings windowRef=\"Main\" sizeX=\"640\" sizeY=\"480\" posX=\"-20\" posY=\"0\" "
          "visible=\"visible\"/>",
          "    <WindowSettings windowRef=\"Tools\" sizeX=\"1\" sizeY=\"2\" posX=\"3\" posY=\"4\" visible=\"hidden\" "
          "glueParentWindowRef=\"Main\"/>",
          "  </WindowLayout>", "  <WindowLayout name=\"Docked\" type=\"integrated\"/>", "",
          "  <ActiveLayout name=\"Float\"/>", "</Project>"}},
        {"a window puts its description after the project window",
         [](RecordingProject& project) { project.windows.createWindow(L"W", L"c"); },
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", rootStart + " name=\"P\" version=\"1.0\">", "", "",
          "  <ProjectWindow icon=\"p.png\" name=\"Project\"/>", "", "", "  <WindowDescription>",
          "    <Window name=\"W\" caption=\"c\">", "      <Layout>", "        <BoxSpecification/>", "      </Layout>",
          "    </Window>", "", "  </WindowDescription>", "", "", "  <ActiveLayout name=\"L\"/>", "</Project>"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.description);
        ProjectToWrite written;
        // Runs after the defaults are set, so a case may replace them, as the second one does with
        // the active layout.
        entry.build(written.project);
        written.write();
        EXPECT_THAT(documentLines(readTextFile(written.file)), ElementsAreArray(entry.lines));
        // The line comparison fixes the layout of the text; this check makes sure that the
        // expected lines themselves follow the schema.
        EXPECT_TRUE(validatesAgainst(written.file, "VaDU-Project.xsd"));

        // Read back and written again, the document stays the same.
        WorkspaceReadSetup setup;
        RecordingProject* back = setup.readProject(written.file);
        // Must be read before the next write, which goes to the same file and replaces this text.
        const std::string first = readTextFile(written.file);
        // Whatever the reader lost or changed would show here as a difference between the two
        // texts, including the blank lines and the attributes left out.
        Store::XmlProjectWriter(Base::String(written.file, false), back).write();
        EXPECT_EQ(readTextFile(written.file), first);
    }
}

TEST(ProjectDocumentTest, ElementsGiveTheirCallsInDocumentOrder)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Projects/P.xml");
    // The first argument lands between ProjectWindow and ActiveLayout, the second before
    // ProjectWindow, which is why the script is the first call after createProject below. The
    // window settings leave out visible and the glue parent on purpose, to show what the reader
    // passes on for them.
    writeTextFile(
        file,
        projectDocument("  <WindowDescription><Window name=\"A\" caption=\"a\"><Layout><BoxSpecification/>"
                        "</Layout></Window></WindowDescription>\n"
                        "  <WindowDescription><WindowGroup name=\"G\" caption=\"g\" icon=\"i\">"
                        "<WindowRef windowRef=\"A\"/></WindowGroup></WindowDescription>\n"
                        "  <WindowLayout name=\"L\" type=\"integrated\">\n"
                        "    <WindowSettings windowRef=\"A\" sizeX=\"1\" sizeY=\"2\" posX=\"-3\" posY=\"4\"/>\n"
                        "  </WindowLayout>\n  <WindowLayout name=\"Empty\" type=\"floating\"/>\n",
                        "  <ScriptURI fileSpec=\"a &amp; b.py\"/>\n"));
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    WorkspaceReadSetup setup;
    RecordingProject* project = setup.readProject(file);
    // The whole log is compared, so order and number of calls count. Attributes that are absent
    // still reach the project: the settings of A arrive as visible with an empty glue parent, and
    // the bare BoxSpecification gives a noFrame border and an auto, vertical box. The entity in
    // the script name arrives as a plain ampersand, and the layout types become true or false for
    // setFloating.
    EXPECT_THAT(setup.log,
                ElementsAre("createProject(P, 1, , " + file + ")", "addScriptUri(a & b.py)",
                            "setProjectWindowIcon(p.png)", "setProjectWindowName(Project)", "createWindow(A, a)",
                            "A.setBorderStyle(noFrame)", "A.setBoxLayout(auto, vertical)",
                            "createWindowGroup(G, g, i, )", "G.addWindowRef(A)", "createWindowLayout(L)",
                            "L.setFloating(false)", "L.addWindowSettings(A, 1, 2, -3, 4, visible, )",
                            "createWindowLayout(Empty)", "Empty.setFloating(true)", "setActiveLayout(L)"));
    // The two WindowDescription elements fill the same collection: the window comes from the
    // first, the group that refers to it from the second.
    EXPECT_EQ(project->windows.windows.size(), 1u);
    EXPECT_EQ(project->windows.windowGroups.size(), 1u);
    const std::vector<std::string> trace = capture.getTraceMessages(Base::Info);
    // Only the presence of these entries is checked; the trace may hold others, in any order.
    EXPECT_THAT(trace, Contains("XPR:  PARSING -> " + file));
    EXPECT_THAT(trace, Contains("XPR:    projectFile = " + file));
    EXPECT_THAT(trace, Contains("BPC:    windowRef = A"));
    EXPECT_THAT(trace, Contains("BWDC: >Window<"));
}

TEST(ProjectDocumentTest, AnyGlobalRootIsReadThroughTheProjectTable)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Projects/P.xml");
    const std::string ns = " xmlns=\"urn:kestrelle:experiment-documents\"";
    // A root other than Project. It has neither name nor version, so the project is created with
    // both empty, and the content below it is read as usual.
    writeTextFile(file,
                  "<WindowDescription" + ns +
                      "><Window name=\"W\" caption=\"c\"><Layout><BoxSpecification/></Layout></Window>"
                      "</WindowDescription>");
    WorkspaceReadSetup setup;
    setup.readProject(file);
    EXPECT_THAT(setup.log,
                ElementsAre("createProject(, , , " + file + ")", "createWindow(W, c)", "W.setBorderStyle(noFrame)",
                            "W.setBoxLayout(auto, vertical)"));

    LogCapture capture;
    // Set up only now, so the warnings it holds come from the reads that follow.
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    writeTextFile(file, "<Window" + ns + " name=\"W\" caption=\"c\"><Layout><BoxSpecification/></Layout></Window>");
    // Each read gets its own setup, because the log would otherwise still hold the calls of the
    // read before.
    WorkspaceReadSetup skipped;
    skipped.readProject(file);
    // The project takes its name from the root's name attribute, whatever the root is. The Window
    // element then has no command at this level: it is skipped with a warning, and its layout
    // makes no calls either.
    EXPECT_THAT(skipped.log, ElementsAre("createProject(W, , , " + file + ")"));
    EXPECT_THAT(capture.getErrlogMessages(Base::Warning),
                Contains("Tag <Window> in XML file " + file + " is unknown by schema, or has no command assigned!"));

    // Settings outside a layout have no layout to go to.
    writeTextFile(file, "<WindowSettings" + ns + " windowRef=\"W\" sizeX=\"1\" sizeY=\"1\" posX=\"1\" posY=\"1\"/>");
    WorkspaceReadSetup outside;
    // Here the read ends with an exception instead of a warning, because the element does have a
    // command, but one that needs an enclosing WindowLayout.
    EXPECT_EQ(thrownText<Store::StoreException>([&] { outside.readProject(file); }),
              "Tag >WindowSettings< in XML file " + file + " has no WindowLayout to belong to");
}

TEST(ProjectDocumentTest, ExperimentsAreReadFromTheirDocumentsAndWrittenWhereTheyAreRead)
{
    ProjectToWrite written;
    // Ends with a slash, because the file names are appended to it directly.
    const std::string experiments = written.temporary.file("Experiments/");
    // Each experiment gets its own document and structure path in the Experiments folder, which
    // lies beside the Projects folder of the project document.
    for (const wchar_t* name : {L"E1", L"E2"}) {
        auto experiment = std::make_unique<RecordingExperiment>(
            written.log, name, L"1", L"", Base::String(experiments, false) + name + L".xml",
            Base::String(experiments, false) + name + L"Structure.xml", L"", L"");
        experiment->addExperimentStructure(
            new RecordingStructure(written.log, Base::String(name) + L"Structure", L"", L"",
                                   Base::String(experiments, false) + name + L"Structure.xml"));
        experiment->addInstrument(L"Tip", L"TipData", L"", L"", L"");
        written.project.experiments.push_back(std::move(experiment));
    }
    // Nothing else creates the experiment documents checked below, so writing the project also
    // writes the experiments it holds.
    written.write();
    const std::vector<std::string> lines = documentLines(readTextFile(written.file));
    // Skips the XML declaration and the root tag and takes the next three lines: the blank line
    // and one reference per experiment. The reference keeps only the file name, so
    // Experiments/E1.xml is written as E1.xml.
    EXPECT_THAT(
        std::vector<std::string>(lines.begin() + 2, lines.begin() + 5),
        ElementsAre("", "  <ExperimentRef experimentURI=\"E1.xml\"/>", "  <ExperimentRef experimentURI=\"E2.xml\"/>"));
    EXPECT_TRUE(validatesAgainst(written.file, "VaDU-Project.xsd"));
    EXPECT_TRUE(validatesAgainst(experiments + "E1.xml", "VaDU-Experiment.xsd"));
    EXPECT_TRUE(validatesAgainst(experiments + "E2.xml", "VaDU-Experiment.xsd"));

    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    WorkspaceReadSetup setup;
    RecordingProject* back = setup.readProject(written.file);
    // The references name no folder, yet both documents are found: reading a project in Projects
    // looks for them in the Experiments folder next to it, the same place they were written to.
    // The assertion stops the test, since the checks after it mean little without both
    // experiments.
    ASSERT_EQ(back->experiments.size(), 2u);
    EXPECT_THAT(setup.log, Contains("addExperiment(E1)"));
    EXPECT_THAT(setup.log, Contains("addExperiment(E2)"));
    const std::vector<std::string> trace = capture.getTraceMessages(Base::Info);
    const std::string rule = "BPC:  " + std::string(51, '=');
    // Two experiments are read in the middle of the project document. Each accounts for two rules
    // and for one line saying that parsing of the project goes on, which makes four and two.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), rule), 4);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "BPC:  Continue Parsing -> " + written.file), 2);
}

TEST(ProjectDocumentTest, FailuresKeepTheOldDocument)
{
    // The message holds <f> where the path of the document belongs, because the temporary folder
    // is known only when the case runs.
    struct Case {
        const char* description;
        std::function<void(RecordingProject&)> build;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no active layout", [](RecordingProject& project) { project.activeLayout.clear(); },
         "Tag >ActiveLayout< in XML file <f> has no, empty, or wrong attribute name"},
        {"no project window icon", [](RecordingProject& project) { project.icon.clear(); },
         "Tag >ProjectWindow< in XML file <f> has no, empty, or wrong attribute icon"},
        {"no project window name", [](RecordingProject& project) { project.windowName.clear(); },
         "Tag >ProjectWindow< in XML file <f> has no, empty, or wrong attribute name"},
        {"an experiment without file name",
         [](RecordingProject& project) {
             // The experiment stays in the project after this function returns, so the log given
             // to it must live on as well; a local one would leave it with a dangling reference.
             static CallLog unused;
             project.experiments.push_back(
                 std::make_unique<RecordingExperiment>(unused, L"E", L"", L"", L"", L"", L"", L""));
         },
         "Tag >ExperimentRef< in XML file <f> has no, empty, or wrong attribute experimentURI"},
        {"an empty script reference",
         [](RecordingProject& project) {
             // The first script is valid, so the writer fails only after it has already handled
             // part of the document.
             project.scripts = {L"run.py", L""};
         },
         "Tag >ScriptURI< in XML file <f> has no, empty, or wrong attribute fileSpec"},
        {"a window without caption", [](RecordingProject& project) { project.windows.createWindow(L"W", L""); },
         "Tag >Window< in XML file <f> has no, empty, or wrong attribute caption"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.description);
        ProjectToWrite written;
        writeTextFile(written.file, "old");
        entry.build(written.project);
        std::string message = entry.message;
        // Each message must contain <f>: if it were not found, replace would throw out_of_range.
        // The 3 is the length of the mark.
        message.replace(message.find("<f>"), 3, written.file);
        EXPECT_EQ(thrownText<Store::StoreException>([&] { written.write(); }), message);
        // The earlier content is intact after each failure, including those met late in the
        // document such as the missing active layout, so no part of a failed write reaches the
        // file.
        EXPECT_EQ(readTextFile(written.file), "old");
    }
}

// A project document in an experiments folder, with an experiment of its own name: writing the experiment's
// document there would lose it to the project document.
TEST(ProjectDocumentTest, AnExperimentIsNotWrittenOverItsProjectDocument)
{
    TemporaryFolder temporary;
    // The project document lies in Experiments, the folder that also receives the experiments'
    // documents.
    const std::string file = temporary.file("Experiments/P.xml");
    writeTextFile(file, "old");
    CallLog log;
    RecordingProject project(log, L"P", L"1.0", L"", Base::String(file, false));
    project.icon = L"p.png";
    project.windowName = L"Project";
    project.activeLayout = L"L";
    const Base::String structure(temporary.file("Experiments/EStructure.xml"), false);
    fs::create_directories(temporary.file("Source"));
    // The experiment comes from Source/P.xml, so its own path differs from the project's. Its
    // reference is just P.xml, which for a project in Experiments leads to Experiments/P.xml, the
    // project document itself. The structure has a different file name and plays no part in the
    // clash.
    auto experiment = std::make_unique<RecordingExperiment>(
        log, L"E", L"1", L"", Base::String(temporary.file("Source/P.xml"), false), structure, L"", L"");
    experiment->addExperimentStructure(new RecordingStructure(log, L"EStructure", L"", L"", structure));
    experiment->addInstrument(L"Tip", L"TipData", L"", L"", L"");
    project.experiments.push_back(std::move(experiment));
    EXPECT_EQ(thrownText<Store::StoreException>(
                  [&] { Store::XmlProjectWriter(Base::String(file, false), &project).write(); }),
              "Experiment E would replace the project document " + file);
    // The clash is found before anything is written over the project document.
    EXPECT_EQ(readTextFile(file), "old");
}

TEST(ProjectDocumentTest, FactoriesRefuseMissingParts)
{
    CallLog log;
    RecordingProjectFactory projects(log);
    RecordingExperimentFactory experiments(log);
    RecordingStructureFactory structures(log, "");
    Store::ProjectReaderFactory factory;
    // Leaves out one of the three factories per round: 0 the project factory, 1 the experiment
    // factory, 2 the structure factory. The message names the ProjectFactory in all three rounds.
    for (int missing = 0; missing < 3; ++missing) {
        EXPECT_EQ(thrownMessage<Base::Exception>([&] {
                      factory.createFileProjectReader(L"p.xml", nullptr, missing == 0 ? nullptr : &projects,
                                                      missing == 1 ? nullptr : &experiments,
                                                      missing == 2 ? nullptr : &structures, nullptr);
                  }),
                  L"ProjectReaderFactory: No ProjectFactory given.");
    }
    // A missing project is refused when the writer is made, not later when it writes.
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { Store::ProjectWriterFactory().createFileProjectWriter(L"p.xml", nullptr); }),
              L"Error in ProjectWriter: No Project!");
    RecordingProject project(log, L"P", L"1", L"", L"p.xml");
    // The path differs from the one the project carries, p.xml, to show that the writer goes by
    // the path it was given.
    const std::unique_ptr<Store::ProjectWriter> writer(
        Store::ProjectWriterFactory().createFileProjectWriter(L"/x/p.xml", &project));
    Base::String fileName;
    EXPECT_EQ(writer->getFileName(fileName), L"/x/p.xml");
    // The writer refers to the caller's project and does not copy it, so the project has to
    // outlive the writer.
    EXPECT_EQ(writer->getProject(), &project);
}

TEST(ProjectDocumentTest, ReferencesAreTheLastSlashPiece)
{
    // Only the forward slash separates, so a path with backslashes comes back whole. Slashes at
    // the end are passed over: "a/b.xml/" gives b.xml, not an empty piece. Where no piece exists,
    // as in "//" or an empty text, the result is empty.
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {{L"C:/data/x/e.xml", L"e.xml"},
                                                                      {L"C:\\data\\e.xml", L"C:\\data\\e.xml"},
                                                                      {L"e.xml", L"e.xml"},
                                                                      {L"a/b.xml/", L"b.xml"},
                                                                      {L"//", L""},
                                                                      {L"", L""}};
    for (const auto& entry : cases) {
        EXPECT_EQ(Store::getLastSlashPiece(entry.first), entry.second) << Base::String(entry.first).getString(false);
    }
}

}  // namespace
