// The application object: its settings file, the state a late receiver starts from, the command
// line and the usage box, what notify does with an exception, Qt's messages in the log, and where
// the command server's start and stop lie in the application's life.
#include "ApplicationFixture.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Names/UserManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/ProgramRun.h"
#include "Main/Gui/RatingWidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <gmock/gmock.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Two lives of the application object over one INI file. The first sets two values and is
// destroyed, the file is then read with a separate QSettings, and a second application must find
// the stored path instead of the default.
TEST_F(ApplicationTest, SettingsStartFromTheDefaultsAndReachTheIniFileOfTheProduct)
{
    const std::string ini = MainTestEnvironment::applicationDataFolder() + "/Kestrelle.ini";
    // A file left by an earlier test would answer the first query with its stored path instead of
    // "none". A missing file is no error for remove.
    std::filesystem::remove(ini);
    {
        // The reference stays inside this block because the reset after it destroys the object it
        // names.
        Main::Application& application = makeApplication();
        EXPECT_EQ(application.getSettingsValue("Preferences/ResultPath", "none").toString(), "none");
        EXPECT_EQ(application.getSettings()->fileName().toStdString(), ini);
        application.setSettingsValue("Preferences/ResultPath", "/data/run 1");
        application.setSettingsValue("MainWindow/Size", 640);
    }
    // QSettings may hold changes in memory until it is synchronised or destroyed, so the
    // application has to go before the file is read.
    m_application.reset();
    QSettings written(QString::fromStdString(ini), QSettings::IniFormat);
    EXPECT_EQ(written.value("Preferences/ResultPath").toString(), "/data/run 1");
    EXPECT_EQ(written.value("MainWindow/Size").toInt(), 640);

    // A later run reads what the earlier one left.
    Main::Application& next = makeApplication();
    EXPECT_EQ(next.getSettingsValue("Preferences/ResultPath", "none").toString(), "/data/run 1");
}

TEST_F(ApplicationTest, SettingsThatCannotBeWrittenAreLoggedAtShutdown)
{
    // Set before the application exists, so that the warning written during its shutdown is
    // already captured at this level.
    m_log.setLevel(Base::Errlog, Main::getPackageName(), Base::Warning);
    // A folder where the INI file should be: nothing can be written there, not even by the superuser.
    const std::string ini = MainTestEnvironment::applicationDataFolder() + "/Kestrelle.ini";
    // Whatever an earlier test left at this path, file or folder, has to go first:
    // create_directories cannot make a folder where a regular file stands.
    std::filesystem::remove_all(ini);
    std::filesystem::create_directories(ini);
    makeApplication().setSettingsValue("Preferences/ResultPath", "/data/run 1");
    // The message belongs to the shutdown, so the destruction comes while the folder still blocks
    // the path and before the log is read.
    m_application.reset();
    // Left in place, the folder would block the settings file of the tests that follow.
    std::filesystem::remove_all(ini);
    EXPECT_THAT(m_log.getErrlogMessages(Base::Warning),
                Contains("Application: Settings could not be written to >" + ini + "<"));
}

TEST_F(ApplicationTest, QueriesAnswerForTheSessionAndTheStore)
{
    Main::Application& application = makeApplication();
    EXPECT_EQ(application.objectName(), "Application");
    EXPECT_EQ(Main::Application::instance(), &application);
    EXPECT_TRUE(application.hasPlugIns());
    // The fixture installs two plug-ins, Alpha and Duduvarur; the second is the one expected as
    // default exporter.
    EXPECT_EQ(application.getDefaultExporter(), "Duduvarur");
    EXPECT_TRUE(application.getDefaultResultPath().isEmpty());
    EXPECT_TRUE(application.getDefaultExportPath().isEmpty());
    EXPECT_TRUE(application.getDefaultDatabaseName().isEmpty());
    EXPECT_EQ(application.getDefaultDatabasePath().toStdString(), MainTestEnvironment::applicationDataFolder());
    // State 2 is the one that a new receiver is sent with the text "LoadManager ready", as the
    // next test shows.
    EXPECT_EQ(application.getLoadState(), 2);
    EXPECT_FALSE(application.isExporting());
    // Under the style sheet Qt's own proxy style draws; the style beneath it is Fusion.
    const QString sheet = application.styleSheet();
    application.setStyleSheet(QString());
    EXPECT_EQ(QApplication::style()->objectName().toLower(), "fusion");
    application.setStyleSheet(sheet);
}

TEST_F(ApplicationTest, ALateReceiverGetsTheCurrentStatesAfterItHasConnected)
{
    Main::Application& application = makeApplication();
    std::vector<std::string> received;
    // Declared after the vector and so destroyed before it: the connections end while the vector
    // they write to still exists.
    QObject receiver;
    QObject::connect(&application, &Main::Application::sig_loadStateChanged, &receiver,
                     [&](int state, const QString& name) {
                         received.push_back("load " + std::to_string(state) + " " + name.toStdString());
                     });
    QObject::connect(&application, &Main::Application::sig_exportStateChanged, &receiver, [&](int type, int percent) {
        received.push_back("export " + std::to_string(type) + " " + std::to_string(percent));
    });
    // Posted, never emitted from inside the connection.
    EXPECT_TRUE(received.empty());
    // The fixture's own receivers connected earlier: each connection posts the state once more.
    ASSERT_TRUE(serveUntil([&] { return received.size() >= 3; }));
    // A posted state goes out through the signal and reaches every receiver connected by then. The
    // load signal has two connections, the fixture's and this test's, so its state arrives here
    // twice; the export signal has one. That makes the three entries waited for above.
    EXPECT_THAT(received, ElementsAre("load 2 LoadManager ready", "load 2 LoadManager ready", "export 1 0"));
}

// One command line without the program name, the expected answer of readCommandLine, and the
// arguments that the usage box must reject, in their order. A plain "-help" has showWindow false
// and nothing invalid.
struct CommandLineCase {
    std::vector<std::string> arguments;
    bool showWindow;
    std::vector<std::string> invalid;
};

// Each case gets a new application. An accepted line is served until its loads are done; a refused
// one must queue nothing, and its usage box is compared piece by piece.
TEST_F(ApplicationTest, CommandLineQueuesPathsOrExplainsTheSyntax)
{
    const std::string folder = writeSampleFolder("run");
    const std::string file = folder + "/Sample-Chain1_0001.zelb";
    // "-HELP" is refused, so case matters in the qualifier. In the fifth case the existing folder
    // is not reported, but it is not loaded either, because other arguments of the same line are
    // invalid.
    const CommandLineCase cases[] = {
        {{"-help"}, false, {}},
        {{"-x"}, false, {"-x"}},
        {{"-HELP"}, false, {"-HELP"}},
        {{"/no/such/path"}, false, {"/no/such/path"}},
        {{"-help", "-x", folder, "/missing"}, false, {"-x", "/missing"}},
        {{file, folder}, true, {}},
        {{}, true, {}},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // The fixture's list lasts through all cases, and the check for exactly one box below
        // counts from here.
        m_boxes.clear();
        Main::Application& application = makeApplication();
        // These strings own the characters that argv points to. The list is completed before the
        // first pointer is taken, since a later insertion could move the strings and leave the
        // pointers dangling.
        std::vector<std::string> storage{"kestrelle"};
        storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : storage) {
            argv.push_back(argument.data());
        }
        // The closing null is not counted: for "-x" argv has three entries and the count passed is
        // 2.
        argv.push_back(nullptr);

        EXPECT_EQ(application.readCommandLine(static_cast<int>(storage.size()), argv.data()), c.showWindow);
        if (c.showWindow) {
            ASSERT_TRUE(serveUntilIdle());
            EXPECT_TRUE(m_boxes.empty());
            continue;
        }
        // Nothing is queued when the command line is refused.
        EXPECT_TRUE(application.isIdle());
        // The journal is not cleared between cases, so this holds only while the refused cases
        // stand before the one that loads a file and a folder. A refused case added after it would
        // find that load's status entries.
        EXPECT_THAT(journal(), testing::Not(testing::Contains(HasSubstr("status"))));
        application.showUsage();
        ASSERT_EQ(m_boxes.size(), 1u);
        const RecordedBox& box = m_boxes[0];
        // A request for help alone gives an information box; a single invalid argument is enough
        // for a critical one.
        EXPECT_EQ(box.kind, c.invalid.empty() ? Main::MessageBoxKind::Information : Main::MessageBoxKind::Critical);
        EXPECT_EQ(box.title, "Kestrelle");
        std::string messages;
        for (const std::string& argument : c.invalid) {
            // One line for each invalid argument. The fifth case gives two, first for '-x' and
            // then for '/missing'.
            messages += "- Invalid qualifier '" + argument + "'\n";
        }
        const std::string tail =
            "\nKestrelle command line syntax:\n\nKestrelle [-help] {<file-spec> [ <file-spec>]}\n\n";
        // The compared start is 19 characters long, including the line break and the last blank.
        // The version text after it is left open.
        EXPECT_EQ(box.text.substr(0, 19), "\nKestrelle Version ");
        EXPECT_THAT(box.text, HasSubstr("\nCopyright (C) Kestrelle Instruments\n"));
        if (messages.empty()) {
            EXPECT_THAT(box.text, testing::EndsWith(")\nCopyright (C) Kestrelle Instruments\n" + tail));
        } else {
            EXPECT_THAT(box.text, testing::EndsWith("Instruments\n\n" + messages + "\n" + tail));
        }
        m_application.reset();
    }
}

TEST_F(ApplicationTest, AFileAndAFolderOnTheCommandLineLoadTheFolderFirst)
{
    const std::string folder = writeSampleFolder("folder");
    const std::string other = writeSampleFolder("other");
    const std::string file = other + "/Sample-Chain1_0001.zelb";
    Main::Application& application = makeApplication();
    std::string program = "kestrelle";
    std::string fileArgument = file;
    std::string folderArgument = folder;
    // The file stands before the folder here, while the expected status entries have the folder
    // first.
    char* argv[] = {program.data(), fileArgument.data(), folderArgument.data(), nullptr};
    ASSERT_TRUE(application.readCommandLine(3, argv));
    ASSERT_TRUE(serveUntilIdle());
    const std::vector<std::string> statuses = journalOf("status");
    // The closing 2000 is the signal's timeout argument, which the fixture's receiver appends to
    // the text.
    EXPECT_THAT(statuses,
                ElementsAre("status Loading folder '" + folder + "' 2000", "status Loading file '" + file + "' 2000"));
}

TEST_F(ApplicationTest, AnExceptionOutOfAnEventIsLoggedAndEndsTheLoopWithOne)
{
    m_log.setLevel(Base::Trace, Main::getPackageName(), Base::Error);
    Main::Application& application = makeApplication();
    // A slot that throws while the button's mouse press is handled.
    QPushButton button;
    button.setObjectName("Thrower");
    QObject::connect(&button, &QPushButton::pressed, [] { throw Base::Exception(L"The slot broke"); });
    // The timer fires only once exec runs the loop, so the exception is thrown inside event
    // handling and not in the test body.
    QTimer::singleShot(0, &button, [&button] {
        // The left button and a point inside the widget are both needed for the button to emit
        // pressed.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent passes through the application's notify with this button and this event, which
        // are the receiver and the event number in the trace message below.
        QApplication::sendEvent(&button, &press);
    });
    // The return is part of the check: nothing else in the test ends the loop, so it would run on
    // if the exception did not stop it.
    EXPECT_EQ(application.exec(), 1);
    EXPECT_THAT(m_log.getErrlogMessages(Base::Error), Contains("MainThread experienced bugcheck: 'The slot broke'"));
    EXPECT_THAT(m_log.getTraceMessages(Base::Error),
                Contains("Application::catch(Base::Exception) - Receiver object: <Thrower> , Receiver object class : "
                         "<QPushButton> , Event: <" +
                         std::to_string(static_cast<int>(QEvent::MouseButtonPress)) + ">"));
}

TEST_F(ApplicationTest, QtMessagesReachTheLogByTheirType)
{
    m_log.setLevel(Base::Trace, Qt::getPackageName(), Base::Success);
    m_log.setLevel(Base::Errlog, Qt::getPackageName(), Base::Success);
    // The errlog flag selects the log that is searched; of the four types only the critical
    // message is looked for in the error log.
    struct Case {
        QtMsgType type;
        const char* text;
        bool errlog;
        Base::LogLevel level;
    };
    const Case cases[] = {{QtDebugMsg, "a debug message", false, Base::Info},
                          {QtWarningMsg, "a warning message", false, Base::Warning},
                          {QtCriticalMsg, "a critical message", true, Base::Error},
                          {QtInfoMsg, "an info message", false, Base::Success}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Main::qtMessageHandler(c.type, QMessageLogContext(), QString(c.text));
        EXPECT_THAT(c.errlog ? m_log.getErrlogMessages(c.level) : m_log.getTraceMessages(c.level), Contains(c.text));
    }
    // From a worker thread, through Qt's own routing.
    const QtMessageHandler previous = qInstallMessageHandler(&Main::qtMessageHandler);
    std::thread worker([] { qWarning("warned on a worker thread"); });
    // The worker is finished before the previous handler returns, so its warning has gone through
    // the handler under test.
    worker.join();
    qInstallMessageHandler(previous);
    EXPECT_THAT(m_log.getTraceMessages(Base::Warning), Contains("warned on a worker thread"));
    bool underQt = false;
    for (const std::string& line : m_log.getTraceLines()) {
        // The warning's own text does not contain "Qt", so a match must come from the rest of the
        // same trace line.
        underQt = underQt ||
            (line.find("warned on a worker thread") != std::string::npos && line.find("Qt") != std::string::npos);
    }
    EXPECT_TRUE(underQt);
}

// Stands for the command server: notes when it listens and stops, and hands a list over from a
// thread of its own, as a list sent by another program arrives.
class RecordingServer : public Main::CommandServerControl {
public:
    explicit RecordingServer(std::function<void(const std::string&)> note) : m_note(std::move(note)) { }
    void start() override { m_note("server listens"); }
    void stop() override { m_note("server stopped"); }

private:
    // The test passes a function that refers to its local list and mutex, so it destroys the
    // application before those go out of scope.
    std::function<void(const std::string&)> m_note;
};

TEST_F(ApplicationTest, TheServerListensBeforeTheFirstLoadAndListsFromItsThreadLoadOnTheApplicationsThread)
{
    const std::string folder = writeSampleFolder("first");
    const std::string sent = writeSampleFolder("sent");
    std::vector<std::string> order;
    std::mutex orderMutex;
    auto noteOrder = [&](const std::string& entry) {
        std::lock_guard<std::mutex> lock(orderMutex);
        order.push_back(entry);
    };
    // The factory has to be in place before the application is constructed below. It is taken back
    // right after, because it refers to this test's locals and later tests make applications too.
    Main::Application::setCommandServerFactory([&] { return std::make_unique<RecordingServer>(noteOrder); });
    std::string program = "kestrelle";
    std::string folderArgument = folder;
    char* argv[] = {program.data(), folderArgument.data(), nullptr};
    int argc = 2;
    // Made here and not by makeApplication, which would pass the fixture's own arguments.
    // QApplication keeps referring to argc and argv, so both must outlive it; the reset below sees
    // to that.
    m_application = std::make_unique<Main::Application>(argc, argv);
    Main::Application::setCommandServerFactory(nullptr);
    Main::Application& application = *m_application;
    const QThread* guiThread = QThread::currentThread();
    bool startedOnGuiThread = true;
    // The state reaches this receiver on the store's threads and, once, on the GUI thread.
    std::atomic<bool> loading{false};
    QObject::connect(
        &application, &Main::Application::sig_loadStateChanged, &application,
        [&](int state, const QString&) {
            // The store may announce one load's "Loading" more than once.
            const bool wasLoading = loading.exchange(state != 2);
            // Only the step into loading is noted. For the states 4, 4, 2, 4 the exchange returns
            // false, true, true, false, which gives two entries: the repeated 4 is dropped, and
            // the 2 arms the next one.
            if (state == 4 && !wasLoading) {
                noteOrder("load starts");
            }
        },
        Qt::DirectConnection);
    // The direct connection runs this on the emitting thread; a queued one would arrive on the
    // application's thread and hide a wrong emitter. One wrong thread keeps the flag false for
    // good.
    QObject::connect(
        &application, &Main::Application::statusMessage, &application,
        [&](const QString&, int) { startedOnGuiThread = startedOnGuiThread && QThread::currentThread() == guiThread; },
        Qt::DirectConnection);
    ASSERT_TRUE(application.readCommandLine(argc, argv));
    const std::string list = sent + "/Sample-Chain1_0001.zelb";
    std::thread server([&] { EXPECT_TRUE(application.queueFileList(QString::fromStdString(list))); });
    // The join blocks the application's thread, so queueFileList has to return without waiting for
    // that thread to serve events. It also ensures that the list is queued before the wait for
    // idle begins.
    server.join();
    ASSERT_TRUE(serveUntilIdle());
    // The destruction makes the server note its stop, so it has to come before the order is
    // compared.
    m_application.reset();
    EXPECT_TRUE(startedOnGuiThread);
    // The first load is the folder from the command line, the second the file from the server's
    // thread.
    EXPECT_THAT(order, ElementsAre("server listens", "load starts", "load starts", "server stopped"));
}

TEST_F(ApplicationTest, TheDarkStyleSheetIsSetAndGivesTheRatingWidgetsItsStar)
{
    Main::Application& application = makeApplication();
    const QString sheet = application.styleSheet();
    // Read line by line and joined without a separator.
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_FALSE(sheet.contains(QLatin1Char('\n')));
    EXPECT_TRUE(sheet.contains("#5C5C5C"));

    // Qt takes the whole sheet: a plain label is painted on the dark grey.
    QLabel label;
    // The label has no text, so the pixel in its middle, at 20 and 10, shows the background alone.
    label.resize(40, 20);
    const QImage painted = label.grab().toImage();
    EXPECT_EQ(painted.pixelColor(20, 10), QColor("#5C5C5C"));

    // The sheet writes the filled star's property of every rating widget, and that picture loads.
    Gui::RatingWidget rating;
    // A widget gets its style sheet properties when it is polished, normally on first being shown.
    // This one stays hidden, so polishing is asked for.
    rating.ensurePolished();
    const QString star = ":/Style/StyleSheets/SolidAnthrazit/Images/star";
    EXPECT_EQ(rating.getPixmapNameFilled(), star);
    // A picture that cannot be loaded gives a null pixmap of size 0 by 0, so the size also proves
    // that the resource exists.
    EXPECT_EQ(QPixmap(star).size(), QSize(16, 16));
}

TEST_F(ApplicationTest, ARefusedAutomaticLoginNamesTheUserButNeverThePassword)
{
    m_log.setLevel(Base::Errlog, Main::getPackageName(), Base::Error);
    Base::Configuration& configuration = Base::Configuration::getInstance();
    configuration.setValue(L"Debug.AutoLogin.Username", Base::String(L"operator"));
    configuration.setValue(L"Debug.AutoLogin.Password", Base::String(L"s3cret-word"));
    std::vector<std::string> attempts;
    // Takes the place of the real login: it records what it was given and then refuses by
    // exception, which loginAutomatically must turn into a false result.
    const auto refuse = [&attempts](const Base::String& user, const Base::String& password) {
        attempts.push_back(user.getString(false) + "/" + password.getString(false));
        throw Base::InvalidLoginException(Base::InvalidLoginException::InvalidUser);
    };
    testing::internal::CaptureStderr();
    const bool loggedIn = Main::loginAutomatically(refuse);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loggedIn);
    // The password did reach the login, so its absence from the logs below is not due to its never
    // having been read.
    EXPECT_THAT(attempts, ElementsAre("operator/s3cret-word"));
    EXPECT_EQ(errors, "Login process failed for username >operator<\n");
    EXPECT_THAT(m_log.getErrlogMessages(Base::Error), Contains("Login process failed for username >operator<"));
    // Only the first part of the password is searched for, so that a shortened copy would be found
    // as well. Messages and whole trace lines are both searched.
    for (const std::string& line : m_log.getErrlogMessages()) {
        EXPECT_THAT(line, testing::Not(HasSubstr("s3cret")));
    }
    for (const std::string& line : m_log.getTraceLines()) {
        EXPECT_THAT(line, testing::Not(HasSubstr("s3cret")));
    }

    // The configuration is a single shared object, so the values set above would still be there
    // for later tests. The checks before this do not end the test on failure, so these lines are
    // reached even then.
    configuration.setValue(L"Debug.AutoLogin.Username", Base::String(L"default"));
    configuration.setValue(L"Debug.AutoLogin.Password", Base::String());
}

}  // namespace
