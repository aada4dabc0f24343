/*
 * Tests the HTML system report from its parts up to the dialog that shows and saves it. Fixed
 * sample facts go through the report writer and the lines are compared one by one, module versions
 * are read with a library or a known version taken away, and the running application's report is
 * checked for its real values. The dialog tests arm a callback for the next modal dialog before
 * the call that opens it, because that call blocks until the dialog is closed. Warnings are
 * collected in the fixture's boxes, which tells whether a save failed.
 */
#include "MainWindowHarness.h"

#include "Base/Config/Configuration.h"
#include "Main/Application/SystemReport.h"
#include "Main/MainWindow/AboutDialog.h"
#include "Main/MainWindow/MainWindow.h"
#include "Main/MainWindow/SystemInfoDialog.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ScopedVariable.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include <sys/resource.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Report = Main::SystemReport;

// Converts the wide text to UTF-8 and splits it at line feeds. A final line feed adds no empty
// last line, and an empty report gives no lines at all, so callers check the size before they use
// front() or count back from the end.
std::vector<std::string> reportLines(const Base::String& report)
{
    std::vector<std::string> lines;
    std::istringstream in(QString::fromStdWString(report).toStdString());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Many of the values hold an ampersand, angle brackets or quotes, so a place where the writer does
// not escape shows up in the comparison. The second plug-in is a copy of the first with another
// name, file and load state, so its version and producer stay "1.0" and "Smith & Sons".
Report::Facts sampleFacts()
{
    Report::Facts facts;
    facts.date = L"07-Mar-2026 09:05:01";
    facts.productName = L"Kestrelle";
    facts.productVersion = L"1.0.0";
    facts.osVersion = L"Linux 6.1 <x86_64>";
    facts.accountName = L"lab";
    facts.userName = L"O'Neil \"Nick\"";
    facts.installationPath = L"/opt/R&D <test>";
    facts.temporaryPath = L"/tmp";
    facts.persistenceRoot = L"-- unknown --";
    // The third value of a framework module is printed in brackets ("beta" becomes "[beta]", an
    // empty one a blank), and the fourth is not printed in that table. For support modules the
    // fourth follows the version in parentheses, as in "5.15.8 (Qt Core)".
    facts.frameworkModules = {{L"Base", L"b17", L"", L"Base runtime"}, {L"Foundation", L"f3", L"beta", L""}};
    facts.supportModules = {{L"QtCore", L"5.15.8", L"", L"Qt Core"}, {L"Qwt", L"-- Unknown --", L"", L"-- Unknown --"}};
    facts.plugInFolder = L"/opt/R&D <test>/PlugIns";
    Kestrelle::Session::PlugInInfo loaded;
    loaded.fileSpec = L"/opt/R&D <test>/PlugIns/libAlpha.so";
    loaded.name = L"<b>Alpha</b>";
    loaded.version = L"1.0";
    loaded.producer = L"Smith & Sons";
    loaded.type = L"Exporter";
    loaded.loaded = true;
    Kestrelle::Session::PlugInInfo refused = loaded;
    refused.fileSpec = L"/p/libBeta.so";
    refused.name = L"Beta";
    refused.loaded = false;
    refused.loadError = L"no createInstance <missing>";
    facts.plugIns = {loaded, refused};
    facts.compiler = L"GCC 12 (GNU Compiler Collection 12.2.0)";
    return facts;
}

// The libraries of the build's library folder, linked into a folder of their own, all but one.
std::string libraryFolderWithout(const TemporaryFolder& folder, const std::string& left)
{
    // The tests' installation holds plug-ins only; the build's libraries lie beside its programs.
    const std::string libraries =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib").string();
    const std::string copy = folder.file("lib");
    std::filesystem::create_directories(copy);
    for (const auto& entry : std::filesystem::directory_iterator(libraries)) {
        const std::string name = entry.path().filename().string();
        // The comparison is with the last extension, so libX.so is linked but libX.so.5, whose
        // extension is ".5", is not. Leaving out "StoreMarkup" skips libStoreMarkup.so.
        if (entry.path().extension() == ".so" && name != "lib" + left + ".so") {
            std::filesystem::create_symlink(entry.path(), copy + "/" + name);
        }
    }
    return copy;
}

// Binary mode keeps the bytes as they are stored. A file that cannot be opened gives an empty text
// and no error, so a comparison with a non-empty text fails then.
std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file, by its whole path, as the user types it.
void selectFileIn(QFileDialog* dialog, const std::string& file)
{
    dialog->selectFile(QString::fromStdString(file));
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        edit->setText(QString::fromStdString(file));
    }
}

// Answers the next file dialog with the file (accepted), or cancels it for an empty name; reports
// the file the dialog proposed.
void answerFileDialog(const std::string& file, QString* proposed = nullptr)
{
    // The callback runs after this function has returned, so the file name is captured by value.
    // Of the proposal just the pointer is kept: the string it points to must live until the dialog
    // has been answered.
    whenModal<QFileDialog>([file, proposed](QFileDialog* dialog) {
        if (proposed != nullptr) {
            *proposed = dialog->selectedFiles().value(0);
        }
        if (file.empty()) {
            dialog->reject();
            return;
        }
        selectFileIn(dialog, file);
        // QFileDialog makes accept() protected. Through QDialog it is public, and the virtual call
        // still runs QFileDialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });
}

}  // namespace

TEST_F(MainWindowTest, TheSystemReportWritesItsLinesInOrderWithEveryOutsideTextEscaped)
{
    // ElementsAre fixes both the number and the order of the lines. The quotes around the account
    // and the user name are the writer's own and stay raw, while quotes and apostrophes inside the
    // name are escaped. The plug-in table shows the file without its folder ("/p/libBeta.so" gives
    // "libBeta.so") and puts the load error after "not loaded: ".
    EXPECT_THAT(
        reportLines(Report::write(sampleFacts())),
        ElementsAre(
            "<HTML>", "<HEAD><TITLE>Kestrelle System Configuration</TITLE></HEAD>", "<BODY>",
            "<!-- DATE=07-Mar-2026 09:05:01; -->", "<!-- OS=Linux 6.1 &lt;x86_64&gt;; -->",
            "<H3><FONT FACE=\"Arial\">Kestrelle System Configuration</FONT></H3>",
            "<FONT FACE=\"Arial\">Date/Time: 07-Mar-2026 09:05:01</FONT>",
            "<H4><FONT FACE=\"Arial\">General Information</FONT></H4>",
            "<TABLE CELLSPACING=\"0\" BORDER=\"0\" CELLPADDING=\"4\" WIDTH=\"800\">", "<COLGROUP SPAN=\"2\"/>",
            "<TR><TD WIDTH=\"25%\"><FONT FACE=\"Arial\">Software System:</FONT></TD><TD WIDTH=\"75%\"><FONT "
            "FACE=\"Arial\">1.0.0</FONT></TD></TR>",
            "<TR><TD WIDTH=\"25%\"><FONT FACE=\"Arial\">OS Identification:</FONT></TD><TD WIDTH=\"75%\"><FONT "
            "FACE=\"Arial\">Linux 6.1 &lt;x86_64&gt;</FONT></TD></TR>",
            "<TR><TD WIDTH=\"25%\"><FONT FACE=\"Arial\">Active user:</FONT></TD><TD WIDTH=\"75%\"><FONT "
            "FACE=\"Arial\">\"lab\" as \"O&#39;Neil &quot;Nick&quot;\"</FONT></TD></TR>",
            "</TABLE>", "<H4><FONT FACE=\"Arial\">Framework Modules</FONT></H4>",
            "<TABLE CELLSPACING=\"0\" BORDER=\"0\" CELLPADDING=\"4\" WIDTH=\"800\">", "<COLGROUP SPAN=\"4\"/>",
            "<TR><TD WIDTH=\"25%\"><P><FONT FACE=\"Arial\">Base</FONT></P></TD>",
            "<TD WIDTH=\"25%\"><P><FONT FACE=\"Arial\">b17</FONT></P></TD>",
            "<TD WIDTH=\"25%\"><P><FONT FACE=\"Arial\"> </FONT></P></TD>", "<TD WIDTH=\"25%\"></TD></TR>",
            "<TR><TD WIDTH=\"25%\"><P><FONT FACE=\"Arial\">Foundation</FONT></P></TD>",
            "<TD WIDTH=\"25%\"><P><FONT FACE=\"Arial\">f3</FONT></P></TD>",
            "<TD WIDTH=\"25%\"><P><FONT FACE=\"Arial\">[beta]</FONT></P></TD>", "<TD WIDTH=\"25%\"></TD></TR>",
            "</TABLE>", "<H4><FONT FACE=\"Arial\">Support Modules</FONT></H4>",
            "<TABLE CELLSPACING=\"0\" BORDER=\"0\" CELLPADDING=\"4\" WIDTH=\"800\">", "<COLGROUP SPAN=\"2\"/>",
            "<TR><TD WIDTH=\"25%\"><P><FONT FACE=\"Arial\">QtCore</FONT></P></TD>",
            "<TD WIDTH=\"74%\"><P><FONT FACE=\"Arial\">5.15.8 (Qt Core)</FONT></P></TD><TD WIDTH=\"1%\">&#160;</TD>",
            "</TR>", "<TR><TD WIDTH=\"25%\"><P><FONT FACE=\"Arial\">Qwt</FONT></P></TD>",
            "<TD WIDTH=\"74%\"><P><FONT FACE=\"Arial\">-- Unknown -- (-- Unknown --)</FONT></P></TD><TD "
            "WIDTH=\"1%\">&#160;</TD>",
            "</TR>", "</TABLE>", "<H4><FONT FACE=\"Arial\">File Path Information</FONT></H4>",
            "<TABLE CELLSPACING=\"0\" BORDER=\"0\" CELLPADDING=\"4\" WIDTH=\"800\">", "<COLGROUP SPAN=\"2\"/>",
            "<TR><TD WIDTH=\"25%\"><FONT FACE=\"Arial\">Installation:</FONT></TD><TD WIDTH=\"75%\"><FONT "
            "FACE=\"Arial\">/opt/R&amp;D &lt;test&gt;</FONT></TD></TR>",
            "<TR><TD WIDTH=\"25%\"><FONT FACE=\"Arial\">Temporary:</FONT></TD><TD WIDTH=\"75%\"><FONT "
            "FACE=\"Arial\">/tmp</FONT></TD></TR>",
            "<TR><TD WIDTH=\"25%\"><FONT FACE=\"Arial\">Persistence root:</FONT></TD><TD WIDTH=\"75%\"><FONT "
            "FACE=\"Arial\">-- unknown --</FONT></TD></TR>",
            "<TR><TD WIDTH=\"25%\"><FONT FACE=\"Arial\">Plug-in directory:</FONT></TD><TD WIDTH=\"75%\"><FONT "
            "FACE=\"Arial\">/opt/R&amp;D &lt;test&gt;/PlugIns</FONT></TD></TR>",
            "</TABLE>", "<H4><FONT FACE=\"Arial\">Plug-in Compiler</FONT></H4>",
            "<FONT FACE=\"Arial\">GCC 12 (GNU Compiler Collection 12.2.0)</FONT>",
            "<H4><FONT FACE=\"Arial\">Plug-in Modules Loaded</FONT></H4>",
            "<TABLE CELLSPACING=\"0\" BORDER=\"1\" CELLPADDING=\"4\" WIDTH=\"800\">", "<COLGROUP SPAN=\"5\"/>",
            "<TR><TD WIDTH=\"25%\" BGCOLOR=\"#DFDFDF\"><FONT FACE=\"Arial\">Name</FONT></TD><TD WIDTH=\"15%\"  "
            "BGCOLOR=\"#DFDFDF\"><FONT FACE=\"Arial\">Version</FONT></TD><TD WIDTH=\"25%\" BGCOLOR=\"#DFDFDF\"><FONT "
            "FACE=\"Arial\">Producer</FONT></TD><TD WIDTH=\"25%\" BGCOLOR=\"#DFDFDF\"><FONT "
            "FACE=\"Arial\">File</FONT></TD><TD WIDTH=\"10%\" BGCOLOR=\"#DFDFDF\"><FONT FACE=\"Arial\">Load "
            "State</FONT></TD></TR>",
            "<TR><td style=\"width: 25%; text-align: left;\">&lt;b&gt;Alpha&lt;/b&gt;</td><td style=\"width: 15%; "
            "text-align: left;\">1.0</td><td style=\"width: 25%; text-align: left;\">Smith &amp; Sons</td><td "
            "style=\"width: 25%; text-align: left;\">libAlpha.so</td><td style=\"width: 10%; text-align: "
            "center;\">loaded</td></TR>",
            "<TR><td style=\"width: 25%; text-align: left;\">Beta</td><td style=\"width: 15%; text-align: "
            "left;\">1.0</td><td style=\"width: 25%; text-align: left;\">Smith &amp; Sons</td><td style=\"width: 25%; "
            "text-align: left;\">libBeta.so</td><td style=\"width: 10%; text-align: center;\">not loaded: no "
            "createInstance &lt;missing&gt;</td></TR>",
            "</TABLE>", "</BODY>", "</HTML>"));

    // Without plug-ins the section is the narrow table with the notice.
    Report::Facts none = sampleFacts();
    none.plugIns.clear();
    const std::vector<std::string> lines = reportLines(Report::write(none));
    // Guards the iterator arithmetic below: stepping back 5 from the end of a shorter vector is
    // undefined.
    ASSERT_GE(lines.size(), 5U);
    EXPECT_THAT(std::vector<std::string>(lines.end() - 5, lines.end()),
                ElementsAre("<TABLE CELLSPACING=\"0\" BORDER=\"0\" CELLPADDING=\"4\" WIDTH=\"140\">",
                            "<COLGROUP SPAN=\"1\"/>",
                            "<TR><TD WIDTH=\"10%\"><I><FONT FACE=\"Arial\">No plug-in modules loaded.</FONT></I></TD>"
                            "</TR></TABLE>",
                            "</BODY>", "</HTML>"));
}

// A special build is joined to "V2.2" with a dash but follows "2.2-rc" in parentheses; an empty
// one adds nothing. The result is checked twice, as composed and as it arrives in the report.
TEST_F(MainWindowTest, TheSoftwareVersionCarriesTheSpecialBuild)
{
    const struct {
        const wchar_t* product;
        const wchar_t* special;
        const wchar_t* expected;
    } cases[] = {
        {L"V2.2", L"beta", L"V2.2-beta"}, {L"2.2-rc", L"x", L"2.2-rc (x)"}, {L"V2.2", L"", L"V2.2"}, {L"", L"", L""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Report::composeSoftwareVersion(c.product, c.special), Base::String(c.expected)) << c.expected;
        Report::Facts facts = sampleFacts();
        facts.productVersion = c.product;
        facts.specialBuild = c.special;
        // Index 10 is the "Software System:" row; ten lines, from the opening HTML tag to the
        // first column group, come before it. The bracket in front of the expected text pins the
        // start of the cell, so nothing else may stand before the version.
        EXPECT_THAT(reportLines(Report::write(facts))[10],
                    HasSubstr(std::string(">") + Base::String(c.expected).getString(false) + "</FONT></TD></TR>"));
    }
}

// The two readers treat a gap differently: readFrameworkModules drops the row of a library it
// cannot find, while makeSupportModules keeps the row and fills version and description with "--
// Unknown --".
TEST_F(MainWindowTest, AMissingLibrarySkipsItsFrameworkRowAndAMissingVersionShowsUnknown)
{
    LogCapture capture;
    // The level has to let Info through, because the missing framework library is logged as Info
    // and the missing support version as Error.
    capture.setLevel(Base::Errlog, L"Main", Base::Info);
    TemporaryFolder folder;
    const std::string libraries = libraryFolderWithout(folder, "StoreMarkup");
    const std::vector<Report::Module> framework = Report::readFrameworkModules(Base::String(libraries, false));
    std::vector<std::string> names;
    for (const Report::Module& module : framework) {
        names.push_back(module.internalName.getString(false));
    }
    EXPECT_THAT(names, ElementsAre("Platform", "Base", "Foundation", "StoreChunkfile", "Store_Kestrelle"));

    std::vector<Report::KnownVersion> known = Report::getKnownSupportVersions();
    ASSERT_EQ(known.size(), 6U);
    for (const Report::KnownVersion& version : known) {
        EXPECT_FALSE(version.version.empty()) << version.name.getString(false);
    }
    EXPECT_EQ(known[1].version, Base::String(qVersion(), false));
    known.erase(std::remove_if(known.begin(), known.end(), [](const auto& v) { return v.name == L"Qwt"; }),
                known.end());
    const std::vector<Report::Module> support = Report::makeSupportModules(Base::String(libraries, false), known);
    // There are still six rows although one of the six known versions was taken away. The gap
    // keeps its place at index 4, and Xerces behind it still has its version.
    ASSERT_EQ(support.size(), 6U);
    EXPECT_EQ(support[4].internalName, L"Qwt");
    EXPECT_EQ(support[4].privateBuild, L"-- Unknown --");
    EXPECT_EQ(support[4].description, L"-- Unknown --");
    EXPECT_EQ(support[5].internalName, L"Xerces");
    EXPECT_NE(support[5].privateBuild, L"-- Unknown --");

    std::vector<std::string> messages;
    for (const std::string& message : LogTexts::errloggedWithoutHeartbeat(capture)) {
        if (message.find("Could not obtain version info") != std::string::npos) {
            messages.push_back(message);
        }
    }
    // The messages come in the order of the two calls above. The path in them is the folder with
    // the bare module name, without "lib" and ".so".
    EXPECT_THAT(messages,
                ElementsAre("Info: Could not obtain version info of file >" + libraries + "/StoreMarkup< -- skipped",
                            "Error: Could not obtain version info of file >" + libraries + "/Qwt< -- skipped"));
}

TEST_F(MainWindowTest, TheReportOfTheRunningProgramNamesItsLibrariesFoldersAndPlugIns)
{
    Base::String report;
    Main::Application::instance()->getSystemInformation(report);
    const std::string text = QString::fromStdWString(report).toStdString();
    const std::vector<std::string> lines = reportLines(report);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "<HTML>");
    EXPECT_EQ(lines.back(), "</HTML>");
    // The installation of the tests holds the plug-in folder only: its library folder is empty. The
    // test exporter is the one plug-in.
    const std::string installation = Base::Configuration::getInstance().getInstallationPath().getString(false);
    EXPECT_THAT(
        text, HasSubstr("Installation:</FONT></TD><TD WIDTH=\"75%\"><FONT FACE=\"Arial\">" + installation + "</FONT>"));
    // With an empty library folder no framework row is written, so the end of the table directly
    // follows its column group. The QtCore row checked next still has a version, the one of the
    // running Qt.
    EXPECT_THAT(text, HasSubstr("<COLGROUP SPAN=\"4\"/>\n</TABLE>"));
    EXPECT_THAT(text,
                HasSubstr(">QtCore</FONT></P></TD>\n<TD WIDTH=\"74%\"><P><FONT FACE=\"Arial\">" +
                          std::string(qVersion()) + " (Qt Core)</FONT>"));
    EXPECT_THAT(text, HasSubstr("<td style=\"width: 25%; text-align: left;\">Alpha</td>"));
    const std::string persistence = Base::Configuration::getInstance().getApplicationUserDataPath().getString(false);
    EXPECT_THAT(text, HasSubstr("Persistence root:</FONT></TD><TD WIDTH=\"75%\"><FONT FACE=\"Arial\">" + persistence));
    EXPECT_THAT(text, HasSubstr("\" as \"tester\""));
    // The compiler as the about box names it.
    const std::string about = Main::AboutDialog::createText().toStdString();
    const size_t compilerAt = about.find("Plug-in Compiler: ");
    ASSERT_NE(compilerAt, std::string::npos);
    // The label "Plug-in Compiler: " has 18 characters, so the compiler's text starts at
    // compilerAt + 18 and runs to the next tag. With the label at 100 and the tag at 140 the
    // length is 140 - 100 - 18 = 22. The assertion before it keeps npos out of this sum.
    const std::string compiler = about.substr(compilerAt + 18, about.find('<', compilerAt) - compilerAt - 18);
    EXPECT_THAT(text,
                HasSubstr("<H4><FONT FACE=\"Arial\">Plug-in Compiler</FONT></H4>\n<FONT FACE=\"Arial\">" + compiler +
                          "</FONT>\n"));
}

TEST_F(MainWindowTest, TheSystemInformationDialogShowsTheReportAndSavesIt)
{
    TemporaryFolder target;
    const std::string saved = target.file("SystemInfo.html");
    Main::MainWindow window;
    QSize size;
    QString title;
    QString shown;
    QString proposed;
    // The answer to the file dialog is armed inside this callback, just before the click on Save
    // that opens that dialog. The click on OK has to come last: it ends the information dialog and
    // lets systemInfo() return.
    whenModal<Gui::SystemInfoDialog>([&](Gui::SystemInfoDialog* dialog) {
        size = dialog->size();
        title = dialog->windowTitle();
        shown = dialog->getBrowser()->toPlainText();
        answerFileDialog(saved, &proposed);
        dialog->getSaveButton()->click();
        dialog->getOkButton()->click();
    });
    window.systemInfo();
    EXPECT_EQ(size, QSize(840, 630));
    EXPECT_EQ(title, "System Information");
    EXPECT_TRUE(shown.contains("Plug-in Modules Loaded")) << shown.toStdString();
    EXPECT_EQ(proposed, QDir(Gui::SystemInfoDialog::getStartFolder()).absoluteFilePath("SystemInfo.html"));

    // The saved file is the report, as UTF-8, and parses as HTML.
    ASSERT_TRUE(std::filesystem::exists(saved));
    Base::String report;
    Main::Application::instance()->getSystemInformation(report);
    const std::string bytes = readWhole(saved);
    ASSERT_GT(bytes.size(), 3U);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The text starts at offset 3, behind the UTF-8 byte order mark. Just the beginning is
    // compared, because this report was made later than the saved one and its date may differ. The
    // date first appears in the fourth line, and the 60 bytes end before it.
    EXPECT_EQ(bytes.substr(3, 60), QString::fromStdWString(report).toUtf8().left(60).toStdString());
    EXPECT_EQ(std::system(("xmllint --html --noout '" + saved + "' 2>/dev/null").c_str()), 0);
    EXPECT_TRUE(boxes.empty());

    // Markup in a plug-in record or a user name, a path with "&" and "<": shown as written.
    Gui::SystemInfoDialog dialog(nullptr, QString::fromStdWString(Report::write(sampleFacts())));
    // The browser parses the HTML, so a text found here as it was written was escaped correctly on
    // the way in. Had the tags around Alpha not been escaped, they would be missing from the plain
    // text.
    const QString text = dialog.getBrowser()->toPlainText();
    for (const char* written :
         {"<b>Alpha</b>", "Smith & Sons", "/opt/R&D <test>/PlugIns", "\"lab\" as \"O'Neil \"Nick\"\"",
          "not loaded: no createInstance <missing>", "Linux 6.1 <x86_64>"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(written))) << written << "\n" << text.toStdString();
    }
    EXPECT_EQ(dialog.minimumSize(), QSize(500, 270));
}

TEST_F(MainWindowTest, SavingTheReportStartsInTheDocumentsFolderElseAtHome)
{
    TemporaryFolder home;
    const ScopedVariable homeVariable("HOME", home.path().c_str());
    // The start folder is worked out anew on each call: the same HOME gives the home folder first,
    // and its Documents folder once that exists.
    EXPECT_EQ(Gui::SystemInfoDialog::getStartFolder().toStdString(), home.path().string());
    std::filesystem::create_directories(home.file("Documents"));
    EXPECT_EQ(Gui::SystemInfoDialog::getStartFolder().toStdString(), home.file("Documents"));

    // Cancelling the file dialog writes nothing and warns of nothing.
    Gui::SystemInfoDialog dialog(nullptr, "<HTML></HTML>");
    QString proposed;
    answerFileDialog("", &proposed);
    dialog.slot_save();
    EXPECT_EQ(proposed.toStdString(), home.file("Documents/SystemInfo.html"));
    EXPECT_FALSE(std::filesystem::exists(home.file("Documents/SystemInfo.html")));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, AFailedSaveWarnsAndLeavesAnExistingFileAsItWas)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Gui", Base::Error);
    TemporaryFolder target;
    Base::String report;
    Main::Application::instance()->getSystemInformation(report);
    Gui::SystemInfoDialog dialog(nullptr, QString::fromStdWString(report));

    // A folder that cannot exist: the name of a file.
    writeTextFile(target.file("plain"), "x");
    // The path leads through a plain file, so creating the file fails even for a user whom folder
    // permissions do not stop.
    const std::string impossible = target.file("plain") + "/SystemInfo.html";
    answerFileDialog(impossible);
    dialog.slot_save();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].kind, Main::MessageBoxKind::Warning);
    EXPECT_EQ(boxes[0].title, "Save System Information");
    EXPECT_EQ(boxes[0].text, "Could not save file.\nPerhaps Filename\n>" + impossible + "<\n is not valid.\n");
    EXPECT_THAT(LogTexts::traced(capture), testing::Contains("Error: SystemInfo::save_slot: Could not save file."));

    // A write that fails half way (the file size limit of the process): the file that was there
    // stays whole.
    const std::string existing = target.file("SystemInfo.html");
    writeTextFile(existing, "the earlier report");
    // Choosing a file that exists makes the file dialog ask whether to replace it. The question
    // comes up inside accept(), so its answer has to be armed beforehand. It is a real message box
    // and is not counted in boxes.
    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // The kernel sends SIGXFSZ when a write passes the file size limit, and its default action
    // ends the process. While it is ignored, the write fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    whenModal<QFileDialog>([&](QFileDialog* fileDialog) {
        selectFileIn(fileDialog, existing);
        rlimit small = before;
        // Lowering just the soft limit leaves the process free to raise it again without
        // privileges. It happens right before the dialog is accepted, so that files written
        // earlier are not affected.
        small.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &small);
        static_cast<QDialog*>(fileDialog)->accept();
    });
    dialog.slot_save();
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The handler comes back after the limit has been lifted; the other way round, a large write
    // in between could end the process.
    std::signal(SIGXFSZ, previousHandler);
    // More than 2048 characters take at least as many bytes in UTF-8, over twice the limit of
    // 1024. This confirms that the save had to run into the limit.
    ASSERT_GT(report.size(), 2048U);
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[1].text, "Could not save file.\nPerhaps Filename\n>" + existing + "<\n is not valid.\n");
    EXPECT_EQ(readWhole(existing), "the earlier report");
    // The names left in the folder show that the failed save leaves no partial or temporary file
    // behind. They are sorted because a directory is read in no fixed order; the capital S comes
    // before the small p.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(target.path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_THAT(left, ElementsAre("SystemInfo.html", "plain"));
}
