// Window descriptions written by the match writer and read back inside project documents into recording
// windows: the lines of each element, the calls of each element in document order, and the failures.
#include "Base/Core/Exception.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/ProjectDocument/XmlProjectReader.h"
#include "Store/Markup/Windows/WindowDescriptionNode.h"
#include "Store/Markup/Writing/XmlMatchWriter.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"
#include "Support/WorkspaceFiles.h"
#include "Support/XmlLint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Element = Store::BasicGuiElement;

// Two windows and two groups with every kind of element and every way a layout value is written.
void addWindows(RecordingWindows& windows)
{
    // The caption holds an ampersand and both angle brackets. The ampersand and the opening
    // bracket are escaped in the document, the closing bracket is written as it stands, and
    // reading gives the original text back.
    RecordingWindow* main = windows.createWindow(L"Main", L"Main & <window>");
    main->setBorderStyle(Store::GuiContainer::BorderBox);
    main->setSpacing(4);
    main->setGridLayout(2, 3);
    Store::Panel* image = main->addPanel(L"Image", L"Tip", L"Display");
    // The vertical policy is the one the reader assumes for a missing attribute, so the writer
    // leaves it out and writes only the horizontal word. The row span of 1 in the next call is
    // left out for the same reason, while the column span of 2 is written.
    image->setSizePolicy(Element::SizePolicyFixed, Element::SizePolicyMinimumExpanding);
    image->setGridPosition(0, 1, 2, 1);
    // No layout setter is called on this panel, so its element has no LayoutInfo. For Box and
    // Inner, setting a position is enough to have the size policy and the alignment written too,
    // even where they were left unset.
    main->addPanel(L"Plain", L"Tip", L"Curve");
    main->addStretch(0);
    main->addStretch(-3);
    main->addStretch(5);
    Store::GuiContainer* box = main->addGuiContainer(L"Box");
    box->setBoxPosition(2);
    box->setBoxLayout(Element::AlignmentCenter, Element::DirectionVertical);
    Store::Panel* inner = box->addPanel(L"Inner", L"Tip", L"Display");
    inner->setAlignment(Element::AlignmentLeft, Element::AlignmentBottom);
    inner->setBoxPosition(0);
    RecordingWindow* empty = windows.createWindow(L"Empty", L"e");
    // Spacing 0 is written as no attribute at all, so reading the window back makes no setSpacing
    // call. The window has neither a grid nor a box layout set and still gets an empty
    // BoxSpecification, which is read as auto and vertical.
    empty->setSpacing(0);
    RecordingWindowGroup* tools = windows.createWindowGroup(L"Tools", L"Tool windows", L"t.png", L"");
    tools->addWindowRef(L"Main");
    // A reference without a name is dropped by the writer. The two references around it keep their
    // order.
    tools->addWindowRef(L"");
    tools->addWindowRef(L"Empty");
    // This group is the reverse of Tools: it has a primary window and no references, and is still
    // written with a start and an end line of its own. The empty primary window of Tools leaves
    // the attribute out and comes back as empty text.
    windows.createWindowGroup(L"Bare", L"b", L"b.png", L"Main");
}

// The outermost element stands at two blanks because the writer test passes an indentation of 2.
// An empty line follows each window but not each group. These lines and `readWindows` both depend
// on `addWindows`, so a call added there needs its line in both lists.
const std::vector<std::string> writtenWindows = {
    "",
    "  <WindowDescription>",
    "    <Window name=\"Main\" caption=\"Main &amp; &lt;window>\">",
    "      <Layout border=\"box\" spacing=\"4\">",
    "        <GridSpecification cols=\"2\" rows=\"3\"/>",
    "      </Layout>",
    "      <Panel name=\"Image\" experimentElementInstanceName=\"Tip\" panelType=\"Display\">",
    "        <LayoutInfo>",
    "          <SizePolicy horizontal=\"fixed\"/>",
    "          <Alignment horizontal=\"auto\" vertical=\"auto\"/>",
    "          <GridPosition col=\"0\" row=\"1\" colspan=\"2\"/>",
    "        </LayoutInfo>",
    "      </Panel>",
    "      <Panel name=\"Plain\" experimentElementInstanceName=\"Tip\" panelType=\"Curve\"/>",
    "      <Stretch/>",
    "      <Stretch/>",
    "      <Stretch value=\"5\"/>",
    "      <GuiContainer name=\"Box\">",
    "        <LayoutInfo>",
    "          <SizePolicy horizontal=\"preferred\" vertical=\"preferred\"/>",
    "          <Alignment horizontal=\"auto\" vertical=\"auto\"/>",
    "          <BoxPosition index=\"2\"/>",
    "        </LayoutInfo>",
    "        <Layout>",
    "          <BoxSpecification alignment=\"center\" direction=\"vertical\"/>",
    "        </Layout>",
    "        <Panel name=\"Inner\" experimentElementInstanceName=\"Tip\" panelType=\"Display\">",
    "          <LayoutInfo>",
    "            <SizePolicy horizontal=\"preferred\" vertical=\"preferred\"/>",
    "            <Alignment horizontal=\"left\" vertical=\"bottom\"/>",
    "            <BoxPosition index=\"0\"/>",
    "          </LayoutInfo>",
    "        </Panel>",
    "      </GuiContainer>",
    "    </Window>",
    "",
    "    <Window name=\"Empty\" caption=\"e\">",
    "      <Layout>",
    "        <BoxSpecification/>",
    "      </Layout>",
    "    </Window>",
    "",
    "    <WindowGroup name=\"Tools\" caption=\"Tool windows\" icon=\"t.png\">",
    "      <WindowRef windowRef=\"Main\"/>",
    "      <WindowRef windowRef=\"Empty\"/>",
    "    </WindowGroup>",
    "    <WindowGroup name=\"Bare\" caption=\"b\" icon=\"b.png\" primaryWindow=\"Main\">",
    "    </WindowGroup>",
    "  </WindowDescription>",
};

// The calls of reading `writtenWindows` back: a Stretch below 1 comes back as 0, an unset position as the
// one written.
const std::vector<std::string> readWindows = {
    "createWindow(Main, Main & <window>)",
    "Main.setBorderStyle(box)",
    "Main.setSpacing(4)",
    "Main.setGridLayout(2, 3)",
    "Main.addPanel(Image, Tip, Display)",
    "Image.setSizePolicy(fixed, minimumExpanding)",
    "Image.setAlignment(auto, auto)",
    "Image.setGridPosition(0, 1, 2, 1)",
    "Main.addPanel(Plain, Tip, Curve)",
    "Main.addStretch(0)",
    "Main.addStretch(0)",
    "Main.addStretch(5)",
    "Main.addGuiContainer(Box)",
    "Box.setSizePolicy(preferred, preferred)",
    "Box.setAlignment(auto, auto)",
    "Box.setBoxPosition(2)",
    "Box.setBorderStyle(noFrame)",
    "Box.setBoxLayout(center, vertical)",
    "Box.addPanel(Inner, Tip, Display)",
    "Inner.setSizePolicy(preferred, preferred)",
    "Inner.setAlignment(left, bottom)",
    "Inner.setBoxPosition(0)",
    "createWindow(Empty, e)",
    "Empty.setBorderStyle(noFrame)",
    "Empty.setBoxLayout(auto, vertical)",
    "createWindowGroup(Tools, Tool windows, t.png, )",
    "Tools.addWindowRef(Main)",
    "Tools.addWindowRef(Empty)",
    "createWindowGroup(Bare, b, b.png, Main)",
};

// The path serves three times: as the file written, as the file read, and as the last argument in
// the expected createProject line. Taking it from one place keeps the three equal.
std::string projectFile(const TemporaryFolder& folder)
{
    return folder.file("Projects/P.xml");
}

// The description goes to a string stream here, so the text can be compared line by line without
// the project document around it. The file name is only handed back by the writer.
TEST(WindowDescriptionTest, WindowsAreWrittenElementByElement)
{
    CallLog log;
    RecordingProject project(log, L"P", L"1", L"", L"/x/P.xml");
    addWindows(project.windows);
    Store::XmlMatchWriter writer(L"/x/P.xml", &project);
    EXPECT_EQ(writer.getWindowOwner(), &project);
    Base::String fileName;
    EXPECT_EQ(&writer.getFileName(fileName), &fileName);
    EXPECT_EQ(fileName, L"/x/P.xml");

    LogCapture capture;
    // The level has to be set before the write, because the messages checked below come from that
    // call.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    std::ostringstream out;
    int indentation = 2;
    writer.writeWindowDescription(out, indentation);
    // The indentation must come out as it went in, although nested elements are written deeper, so
    // that a caller can go on writing at its own level.
    EXPECT_EQ(indentation, 2);
    EXPECT_THAT(documentLines(out.str()), ElementsAreArray(writtenWindows));
    const std::vector<std::string> trace = capture.getTraceMessages(Base::Info);
    // This has to be an assertion that ends the test: with fewer than three messages,
    // `trace.begin() + 3` below would point past the end of the vector. Later messages are not
    // compared.
    ASSERT_GE(trace.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(trace.begin(), trace.begin() + 3),
                ElementsAre("XMW:  write <WindowDescription>", "XMW:  write <Window>", "XMW:  write <Layout>"));
}

// The round trip goes through a real file: build, write, validate against the schema, read into
// fresh recording windows, then write once more. The first half compares calls and the second half
// compares text, so a value lost in reading shows up even if the writer hides it in one of them.
TEST(WindowDescriptionTest, WrittenWindowsAreValidAndReadBackToTheSameCalls)
{
    TemporaryFolder folder;
    // The document lies in a subfolder, which has to exist before the writer opens its file.
    std::filesystem::create_directories(folder.file("Projects"));
    CallLog log;
    RecordingProject project(log, L"P", L"1", L"", Base::String(projectFile(folder), false));
    project.icon = L"p.png";
    project.windowName = L"Project";
    project.activeLayout = L"L";
    addWindows(project.windows);
    const std::unique_ptr<Store::ProjectWriter> writer(
        Store::ProjectWriterFactory().createFileProjectWriter(Base::String(projectFile(folder), false), &project));
    writer->write();
    EXPECT_TRUE(validatesAgainst(projectFile(folder), "VaDU-Project.xsd"));

    // The setup has a log of its own, so the calls made by `addWindows` on the first project do
    // not mix with those made by reading.
    WorkspaceReadSetup setup;
    RecordingProject* back = setup.readProject(projectFile(folder));
    // The order is part of the check: the project is created first, its icon and window name
    // follow, then come the windows and groups, and the active layout is set last, when the
    // windows it may refer to exist.
    std::vector<std::string> expected = {"createProject(P, 1, , " + projectFile(folder) + ")",
                                         "setProjectWindowIcon(p.png)", "setProjectWindowName(Project)"};
    expected.insert(expected.end(), readWindows.begin(), readWindows.end());
    expected.push_back("setActiveLayout(L)");
    EXPECT_THAT(setup.log, ElementsAreArray(expected));

    // Written again, the project read back gives the same document.
    const std::string first = readTextFile(projectFile(folder));
    // The second write goes to the same path, so the first text has to be fetched before it. Equal
    // text is expected although the two projects differ: the stretch of -3 is now 0 and the
    // nameless window reference is gone, but neither difference shows in the document.
    Store::XmlProjectWriter(Base::String(projectFile(folder), false), back).write();
    EXPECT_EQ(readTextFile(projectFile(folder)), first);
}

// Documents written by hand reach what the writer does not produce, such as a spacing of 0 or a
// negative stretch. Each body is placed in a window W, and `calls` lists only what follows the
// creation of that window.
TEST(WindowDescriptionTest, ElementsReadTheirDefaultsAndValues)
{
    struct Case {
        const char* description;
        std::string windowBody;
        std::vector<std::string> calls;
    };
    // The reader passes explicit values on unchanged: -3 arrives as -3 and spacing 0 as a call,
    // while the writer would have dropped both. Missing attributes get fixed defaults:
    // minimumExpanding for a size policy, auto for an alignment, 1 for a span and for a box
    // position index.
    const std::vector<Case> cases = {
        {"a Layout without attributes, a BoxSpecification without attributes",
         "<Layout><BoxSpecification/></Layout>",
         {"W.setBorderStyle(noFrame)", "W.setBoxLayout(auto, vertical)"}},
        {"spacing 0 is set as read, a direction alone",
         "<Layout border=\"panel\" spacing=\"0\"><BoxSpecification direction=\"horizontal\"/></Layout>",
         {"W.setBorderStyle(panel)", "W.setSpacing(0)", "W.setBoxLayout(auto, horizontal)"}},
        {"Stretch absent, 0 and -3",
         "<Layout><GridSpecification cols=\"1\" rows=\"1\"/></Layout><Stretch/><Stretch value=\"0\"/>"
         "<Stretch value=\"-3\"/>",
         {"W.setBorderStyle(noFrame)", "W.setGridLayout(1, 1)", "W.addStretch(0)", "W.addStretch(0)",
          "W.addStretch(-3)"}},
        {"layout info defaults",
         "<Layout><BoxSpecification/></Layout><Panel name=\"P\" experimentElementInstanceName=\"T\" panelType=\"x\">"
         "<LayoutInfo><SizePolicy/><Alignment/><GridPosition col=\"1\" row=\"2\"/></LayoutInfo></Panel>"
         "<GuiContainer name=\"C\"><LayoutInfo><SizePolicy vertical=\"expanding\"/><Alignment vertical=\"top\"/>"
         "<BoxPosition/></LayoutInfo><Layout><BoxSpecification/></Layout></GuiContainer>",
         {"W.setBorderStyle(noFrame)", "W.setBoxLayout(auto, vertical)", "W.addPanel(P, T, x)",
          "P.setSizePolicy(minimumExpanding, minimumExpanding)", "P.setAlignment(auto, auto)",
          "P.setGridPosition(1, 2, 1, 1)", "W.addGuiContainer(C)", "C.setSizePolicy(minimumExpanding, expanding)",
          "C.setAlignment(auto, top)", "C.setBoxPosition(1)", "C.setBorderStyle(noFrame)",
          "C.setBoxLayout(auto, vertical)"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.description);
        // Folder and setup are made anew for each case, so the log compared below holds the calls
        // of one document only.
        TemporaryFolder folder;
        writeTextFile(projectFile(folder),
                      projectDocument("  <WindowDescription><Window name=\"W\" caption=\"c\">" + entry.windowBody +
                                      "</Window></WindowDescription>\n"));
        WorkspaceReadSetup setup;
        setup.readProject(projectFile(folder));
        // The icon, the window name and the active layout come from the frame that
        // `projectDocument` puts around the body, so they are the same for each case.
        std::vector<std::string> expected = {"createProject(P, 1, , " + projectFile(folder) + ")",
                                             "setProjectWindowIcon(p.png)", "setProjectWindowName(Project)",
                                             "createWindow(W, c)"};
        expected.insert(expected.end(), entry.calls.begin(), entry.calls.end());
        expected.push_back("setActiveLayout(L)");
        EXPECT_THAT(setup.log, ElementsAreArray(expected));
    }
}

// Each case builds a project with one thing the writer must reject, and compares the whole
// message. Missing required attributes are reported with the tag and the file name, bad
// enumeration values with their number.
TEST(WindowDescriptionTest, WritingRefusesWhatCannotBeReadBack)
{
    struct Case {
        const char* description;
        std::function<void(RecordingWindows&, CallLog&)> build;
        const wchar_t* message;
    };
    const std::vector<Case> cases = {
        {"a window without name", [](RecordingWindows& w, CallLog&) { w.createWindow(L"", L"c"); },
         L"Tag >Window< in XML file /x/P.xml has no, empty, or wrong attribute name"},
        {"a window without caption", [](RecordingWindows& w, CallLog&) { w.createWindow(L"W", L""); },
         L"Tag >Window< in XML file /x/P.xml has no, empty, or wrong attribute caption"},
        {"a group without icon", [](RecordingWindows& w, CallLog&) { w.createWindowGroup(L"G", L"c", L"", L""); },
         L"Tag >WindowGroup< in XML file /x/P.xml has no, empty, or wrong attribute icon"},
        {"an element that is no panel, stretch or container",
         [](RecordingWindows& w, CallLog& log) {
             // `add` takes any element, so it can bring in one that is none of the three kinds the
             // writer knows.
             w.createWindow(L"W", L"c")->add(std::make_unique<StrayElement>(log));
         },
         L"Unsupported GUI element encountered during window contents save operation"},
        {"a border style outside its words",
         [](RecordingWindows& w, CallLog&) {
             w.createWindow(L"W", L"c")->setBorder(static_cast<Store::GuiContainer::BorderStyle>(7));
         },
         L"Unsupported attribute value >7< encountered during window contents save operation"},
        {"a direction outside its words",
         [](RecordingWindows& w, CallLog&) {
             w.createWindow(L"W", L"c")->setBox(Element::AlignmentAuto, static_cast<Element::Direction>(-1));
         },
         L"Unsupported attribute value >-1< encountered during window contents save operation"},
        {"a size policy outside its words",
         [](RecordingWindows& w, CallLog& log) {
             auto panel = std::make_unique<RecordingPanel>(log, L"P", L"T", L"x");
             // The policies are set before the panel is handed over, because the pointer is empty
             // after the move. Only the horizontal value is out of range, so the message must show
             // 9.
             panel->setPolicies(static_cast<Element::SizePolicy>(9), Element::SizePolicyFixed);
             w.createWindow(L"W", L"c")->add(std::move(panel));
         },
         L"Unsupported attribute value >9< encountered during window contents save operation"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.description);
        CallLog log;
        RecordingProject project(log, L"P", L"1", L"", L"/x/P.xml");
        // The log is passed along for the elements a case creates itself. It is declared before
        // the project and therefore outlives it.
        entry.build(project.windows, log);
        std::ostringstream out;
        int indentation = 2;
        EXPECT_EQ(thrownMessage<Store::StoreException>(
                      [&] { Store::XmlMatchWriter(L"/x/P.xml", &project).writeWindowDescription(out, indentation); }),
                  entry.message);
        // A failure must leave the stream untouched, even when it lies inside a window whose own
        // attributes are valid, so no half-written description is left behind.
        EXPECT_EQ(out.str(), "");
    }
}

// One node class serves two contexts, chosen by the info it is built from: the whole description,
// or one window or element in it. Asking for the info of the other context throws instead of
// giving an empty one.
TEST(WindowDescriptionTest, NodesGiveOnlyTheirOwnContext)
{
    CallLog log;
    RecordingProject project(log, L"P", L"1", L"", L"/x/P.xml");
    const Store::XmlWindowDescriptionInfo description(L"/x/P.xml", L"/x/", &project);
    EXPECT_EQ(description.getOwner(), &project);
    EXPECT_EQ(description.getProject(), &project);
    EXPECT_FALSE(description.isExperimentOwner());
    const Store::WindowDescriptionNode outer(nullptr, description);
    EXPECT_EQ(outer.getDescriptionInfo().getFileName(), L"/x/P.xml");
    // At the level of the whole description no window has been entered yet, so there is no current
    // element.
    EXPECT_EQ(outer.getCurrentElement(), nullptr);
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { outer.getWindowInfo(); }),
              L"No Access to XmlWindowInfo in a WindowDescriptionNode");

    RecordingWindow* window = project.windows.createWindow(L"W", L"c");
    Store::Panel* panel = window->addPanel(L"P", L"T", L"x");
    // The window info takes the address of `description`, which therefore has to outlive the node.
    // Through it the node still knows the file name, although it refuses to give the description
    // info itself.
    const Store::WindowDescriptionNode inWindow(nullptr, Store::XmlWindowInfo(&description, window, nullptr));
    EXPECT_EQ(inWindow.getCurrentElement(), static_cast<Store::BasicGuiElement*>(window));
    EXPECT_EQ(inWindow.getFileName(), L"/x/P.xml");
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { inWindow.getDescriptionInfo(); }),
              L"No Access to XmlWindowDescriptionInfo in a WindowNode");
    // With no window given, the element in the last argument becomes the current one; in the node
    // before, it was the window.
    const Store::WindowDescriptionNode inPanel(nullptr, Store::XmlWindowInfo(&description, nullptr, panel));
    EXPECT_EQ(inPanel.getCurrentElement(), static_cast<Store::BasicGuiElement*>(panel));
}

}  // namespace
