/*
 * Checks how preferences travel between the stored settings, a main window and the preferences
 * dialog, and how the file-open dialog counts result files. Settings are written as serialized
 * blobs before a window is constructed, because the window loads them while it starts; closing it
 * writes them back. The dialog calls block, so a test first hands whenModal a callback that works
 * on the dialog and closes it, then makes the call and checks what came back. Settings and
 * configuration are shared state, hence the resets.
 */
#include "MainWindowHarness.h"

#include "Base/Config/Configuration.h"

#include "Main/MainWindow/ExtensibleFileDialog.h"
#include "Main/MainWindow/MainWindow.h"
#include "Main/MainWindow/OpenFileExtensionWidget.h"
#include "Main/MainWindow/PreferencesDialog.h"

#include <QComboBox>
#include <QDataStream>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <optional>

namespace {

// The blob has the layout QDataStream gives it: an optional header of two 32-bit numbers, then for
// each text a 32-bit byte count and its UTF-16 data. "/e" thus takes 4 + 4 = 8 bytes. Magic and
// version are ignored unless withHeader is set.
QByteArray streamed(std::initializer_list<QString> texts, qint32 magic = 0, qint32 version = 0, bool withHeader = false)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    if (withHeader) {
        stream << magic << version;
    }
    for (const QString& text : texts) {
        stream << text;
    }
    return blob;
}

// The texts are in another order than in the Preferences struct: export path and exporter come
// before the two database texts. The byte count at which the damaged-record case cuts this blob
// depends on the first text.
QByteArray legacy(qint32 magic, qint32 version)
{
    return streamed({"/legacy/results", "/legacy/export", "Alpha", "/legacy/db", "legacy.db"}, magic, version, true);
}

}  // namespace

// A text that is empty, null or unreadable falls back to its default. A valid legacy record wins
// over the new keys: the case that stores "/r" beside it still expects "/legacy/results".
TEST_F(MainWindowTest, StoredPreferencesComeBackAndEmptyTextsKeepTheDefaults)
{
    QSettings* settings = Main::Application::instance()->getSettings();
    Main::MainWindow::Preferences defaults;
    {
        Main::MainWindow window;
        defaults = window.getPreferences();
    }
    struct Case {
        const char* name;
        std::map<QString, QByteArray> stored;
        Main::MainWindow::Preferences expected;
    };
    // Two cuts are measured in bytes. left(6) keeps the length of "/e" and one of its two
    // characters, so neither exporter text can be read. left(42) keeps the 8 header bytes and the
    // 34 of "/legacy/results" (4 + 15 * 2), so the first path loads and the other four texts stay
    // at their defaults.
    const Case cases[] = {
        {"all three keys",
         {{"Preferences/ResultPath", streamed({"/r"})},
          {"Preferences/Exporter", streamed({"/e", "Alpha"})},
          {"Preferences/Database", streamed({"/d", "name"})}},
         {"/r", "/d", "name", "/e", "Alpha"}},
        {"the exporter key only",
         {{"Preferences/Exporter", streamed({"/e", "Alpha"})}},
         {defaults.resultPath, defaults.databasePath, defaults.databaseName, "/e", "Alpha"}},
        {"empty texts",
         {{"Preferences/ResultPath", streamed({""})}, {"Preferences/Exporter", streamed({QString(), ""})}},
         defaults},
        {"a truncated blob", {{"Preferences/Exporter", streamed({"/e", "Alpha"}).left(6)}}, defaults},
        {"the legacy record",
         {{"Preferences/ResultPath", streamed({"/r"})}, {"Application/Preferences", legacy(160, 1)}},
         {"/legacy/results", "/legacy/db", "legacy.db", "/legacy/export", "Alpha"}},
        {"another magic", {{"Application/Preferences", legacy(161, 1)}}, defaults},
        {"another version", {{"Application/Preferences", legacy(160, 2)}}, defaults},
        {"a damaged legacy record",
         {{"Application/Preferences", legacy(160, 1).left(42)}},
         {"/legacy/results", defaults.databasePath, defaults.databaseName, defaults.exportPath, defaults.exporter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the wipe, keys stored by the previous case would be loaded too, for example in
        // the case that expects the exporter key alone.
        wipeSettings();
        for (const auto& [key, value] : c.stored) {
            settings->setValue(key, value);
        }
        Main::MainWindow window;
        const Main::MainWindow::Preferences loaded = window.getPreferences();
        EXPECT_EQ(loaded.resultPath, c.expected.resultPath);
        EXPECT_EQ(loaded.databasePath, c.expected.databasePath);
        EXPECT_EQ(loaded.databaseName, c.expected.databaseName);
        EXPECT_EQ(loaded.exportPath, c.expected.exportPath);
        EXPECT_EQ(loaded.exporter, c.expected.exporter);
        EXPECT_EQ(window.getWorkingPreferences().exportPath, c.expected.exportPath);
        // The legacy key goes at once, whether it was taken or not.
        EXPECT_FALSE(settings->contains("Application/Preferences"));
    }
}

TEST_F(MainWindowTest, ALegacyRecordGivesTheNewKeysAtClose)
{
    QSettings* settings = Main::Application::instance()->getSettings();
    settings->setValue("Application/Preferences", legacy(160, 1));
    {
        Main::MainWindow window;
        // Nothing may be stored under the new keys yet; this shows that the values checked below
        // come from close() and not from loading.
        EXPECT_FALSE(settings->contains("Preferences/ResultPath"));
        window.close();
    }
    EXPECT_EQ(settings->value("Preferences/ResultPath").toByteArray(), streamed({"/legacy/results"}));
    EXPECT_EQ(settings->value("Preferences/Exporter").toByteArray(), streamed({"/legacy/export", "Alpha"}));
    EXPECT_EQ(settings->value("Preferences/Database").toByteArray(), streamed({"/legacy/db", "legacy.db"}));
    // Loading has removed the legacy key, so the second window can have the name from the new
    // database key alone.
    Main::MainWindow restarted;
    EXPECT_EQ(restarted.getPreferences().databaseName, "legacy.db");
}

// The five texts are passed in and out through the same variables. A cancelled dialog returns
// false and leaves them alone; an accepted one returns true and overwrites them with what its
// fields hold.
TEST_F(MainWindowTest, ThePreferencesDialogChangesTheTextsOnlyWhenAccepted)
{
    // Database use has to be on: with it off the database fields are hidden and come back empty,
    // and the later check that the name is still "n" would fail.
    Base::Configuration::getInstance().setValue(L"Main.UseDatabase", true);
    QString resultPath = "/r";
    QString databasePath = "/d";
    QString databaseName = "n";
    QString exportPath = "/e";
    QString exporter = "Alpha";
    // Enter does not confirm, Escape cancels.
    whenModal<Main::PreferencesDialog>([](Main::PreferencesDialog* dialog) {
        dialog->getResultPathEdit()->setText("/changed");
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Enter);
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(
        Main::PreferencesDialog::getPreferences(resultPath, databasePath, databaseName, exportPath, exporter, nullptr));
    EXPECT_EQ(resultPath, "/r");
    whenModal<Main::PreferencesDialog>([](Main::PreferencesDialog* dialog) {
        EXPECT_EQ(dialog->getExporterBox()->currentText(), "Alpha");
        dialog->getResultPathEdit()->setText("/changed");
        dialog->getExportPathEdit()->setText("/out & <here>");
        dialog->accept();
    });
    EXPECT_TRUE(
        Main::PreferencesDialog::getPreferences(resultPath, databasePath, databaseName, exportPath, exporter, nullptr));
    EXPECT_EQ(resultPath, "/changed");
    EXPECT_EQ(exportPath, "/out & <here>");
    EXPECT_EQ(databaseName, "n");
    // An exporter that is not loaded leaves the chooser without a current entry.
    Main::PreferencesDialog dialog;
    dialog.setValues("/r", "/d", "n", "/e", "Gone");
    EXPECT_EQ(dialog.getExporterBox()->currentIndex(), -1);
    Base::Configuration::getInstance().setValue(L"Main.UseDatabase", false);
}

TEST_F(MainWindowTest, TheDatabaseFieldsAreOfferedOnlyWhenTheDatabaseIsUsed)
{
    struct Case {
        const char* name;
        std::optional<bool> useDatabase;
        bool shown;
    };
    // The unset case has to come first. The later cases store a value that the loop does not
    // remove, so a missing setting could not be tested after them.
    const Case cases[] = {{"unset", std::nullopt, false}, {"false", false, false}, {"true", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.useDatabase) {
            Base::Configuration::getInstance().setValue(L"Main.UseDatabase", *c.useDatabase);
        }
        QString resultPath = "/r";
        QString databasePath = "/d";
        QString databaseName = "n";
        QString exportPath = "/e";
        QString exporter = "Alpha";
        bool visible = false;
        bool fixedHeight = false;
        whenModal<Main::PreferencesDialog>([&](Main::PreferencesDialog* dialog) {
            // Visibility is read while the dialog is open, since the children of a closed dialog
            // count as not visible.
            visible = dialog->getDatabaseGroup()->isVisible();
            fixedHeight = dialog->minimumHeight() == dialog->maximumHeight();
            dialog->accept();
        });
        EXPECT_TRUE(Main::PreferencesDialog::getPreferences(resultPath, databasePath, databaseName, exportPath,
                                                            exporter, nullptr));
        EXPECT_EQ(visible, c.shown);
        EXPECT_EQ(fixedHeight, !c.shown);
        // Hidden fields give empty texts.
        EXPECT_EQ(databasePath, c.shown ? "/d" : "");
        EXPECT_EQ(databaseName, c.shown ? "n" : "");
        EXPECT_EQ(resultPath, "/r");
        EXPECT_EQ(exporter, "Alpha");
    }
    Base::Configuration::getInstance().setValue(L"Main.UseDatabase", false);
}

TEST_F(MainWindowTest, TheOpenDialogsStatusLineCountsResultSetsAndObjects)
{
    const auto makeFolder = [this](const std::string& name, const std::vector<std::string>& files) {
        const std::string folder = data.file(name);
        std::filesystem::create_directories(folder);
        for (const std::string& file : files) {
            std::ofstream(folder + "/" + file) << "x";
        }
        return QString::fromStdString(folder);
    };
    struct Case {
        std::vector<std::string> files;
        const char* expected;
    };
    // In the last case A_0001 and A_0002 belong to one set, so the four files of A, A, B and C
    // make 3 sets. The three names with "--" are the 3 objects, and notes.txt counts as neither. A
    // count of one takes the singular, zero the plural.
    const Case cases[] = {
        {{}, "0 Result Sets / 0 Objects"},
        {{"A_0001.zelb", "A--1_1.Fz_zelb"}, "1 Result Set / 1 Object"},
        {{"A_0001.zelb", "A_0002.zelb", "B_0001.zelb", "C_0001.zelb", "A--1_1.Fz_zelb", "A--1_2.Fz_zelb",
          "B--1_1.I(V)_zelb", "notes.txt"},
         "3 Result Sets / 3 Objects"},
    };
    int index = 0;
    for (const Case& c : cases) {
        Main::OpenFileExtensionWidget widget;
        const QString folder = makeFolder("folder" + std::to_string(index++), c.files);
        widget.updateStatusLine(folder);
        EXPECT_EQ(widget.getStatusText(), c.expected);
        // A file leaves the line as it was.
        widget.updateStatusLine(folder + "/A_0001.zelb");
        EXPECT_EQ(widget.getStatusText(), c.expected);
    }
    // Start values other than -1 show that a failed count really writes -1 to both.
    int sets = 0;
    int objects = 0;
    EXPECT_FALSE(Main::OpenFileExtensionWidget::countResultFiles(data.file("missing").c_str(), sets, objects));
    EXPECT_EQ(sets, -1);
    EXPECT_EQ(objects, -1);
}

// The open-files command passes the folder last used; the dialog must open inside it, count its
// files, and hand back exactly the files chosen there.
TEST_F(MainWindowTest, TheOpenFilesDialogOpensInTheFolderItIsGiven)
{
    const std::string folder = data.file("results");
    std::filesystem::create_directories(folder);
    for (const char* name : {"a_0001.zelb", "b_0001.zelb", "a--1_1.Fz_zelb"}) {
        std::ofstream(folder + "/" + name) << "x";
    }
    // A sibling, so that the parent folder would count differently.
    std::ofstream(data.file("other_0001.zelb")) << "x";
    const QString qFolder = QString::fromStdString(folder);
    struct Case {
        const char* name;
        QString start;
        QString chosen;  // selected in the dialog before it is accepted; empty: accept as opened
        QStringList expected;
    };
    const Case cases[] = {
        {"a folder", qFolder, qFolder + "/a_0001.zelb", {qFolder + "/a_0001.zelb"}},
        {"a folder with a final separator", qFolder + "/", qFolder + "/b_0001.zelb", {qFolder + "/b_0001.zelb"}},
        {"a file is selected at the start", qFolder + "/b_0001.zelb", QString(), {qFolder + "/b_0001.zelb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shownFolder;
        QString status;
        // Folder and status line are noted before a file is selected, so they show the state in
        // which the dialog opened.
        whenModal<Main::ExtensibleFileDialog>([&](Main::ExtensibleFileDialog* dialog) {
            shownFolder = dialog->directory().absolutePath();
            if (auto* extension = qobject_cast<Main::OpenFileExtensionWidget*>(dialog->getExtension())) {
                status = extension->getStatusText();
            }
            if (!c.chosen.isEmpty()) {
                dialog->selectFile(c.chosen);
            }
            // QFileDialog declares accept() protected; invoking the slot by its name reaches it
            // all the same.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QString filter;
        const QStringList files = Main::ExtensibleFileDialog::getOpenFileNames(
            nullptr, "Open", c.start, "All (*.*zelb)", &filter, QFileDialog::DontUseNativeDialog,
            new Main::OpenFileExtensionWidget(), true, true);
        // All three start paths must lead to the same folder, without a final separator. A start
        // path that names a file opens the folder around it with that file already selected.
        EXPECT_EQ(shownFolder.toStdString(), folder);
        EXPECT_EQ(status.toStdString(), "2 Result Sets / 1 Object");
        EXPECT_EQ(files.join('|').toStdString(), c.expected.join('|').toStdString());
    }
}
