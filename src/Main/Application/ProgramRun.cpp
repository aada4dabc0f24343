/*
 * Takes the program from start-up to its exit code. Logging comes up first, then the automatic
 * login, the Qt message handler, the optional screenshot set-up and last the application with its
 * window and event loop. A refused login ends the run with 1 before the application object is
 * built. The command server is handed over as a factory, and the file lists it receives go to the
 * application instance found at that moment.
 */
#include "Main/Application/ProgramRun.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Faults/FaultTranslator.h"
#include "Base/Logging/LogManager.h"
#include "Base/Names/UserManager.h"
#include "Main/Application/Application.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/Screenshot.h"
#include "Main/MainWindow/MainWindow.h"
#include "Main/Server/CommandServer.h"

#include <QWidget>

#include <iostream>
#include <memory>

namespace Main {

namespace {

std::unique_ptr<QWidget> makeMainWindow()
{
    return std::make_unique<MainWindow>();
}

// The program's command server: file lists that other programs send go into the application's load
// queue. It is started and stopped by the application, which outlives it.
class ProgramCommandServer : public CommandServerControl {
public:
    ProgramCommandServer()
        : m_server(CommandServer::getConfiguredPort(), [](const QString& fileList) {
              // The instance is looked up for each file list, not captured; a list that arrives
              // while there is no application is dropped.
              if (Application* application = Application::instance()) {
                  application->queueFileList(fileList);
              }
          })
    {
    }

    void start() override { m_server.start(); }
    void stop() override { m_server.stop(); }

private:
    CommandServer m_server;
};

// Before Qt exists, messages go to the standard error.
void reportEarly(const std::wstring& text)
{
    std::cerr << Base::String(text).getString(false) << std::endl;
}

}  // namespace

bool loginAutomatically(const LoginFunction& login)
{
    Base::Configuration& configuration = Base::Configuration::getInstance();
    const Base::String userName = configuration.getStringValue(L"Debug.AutoLogin.Username", L"default");
    // Only a refused login is turned into false; any other exception passes on to the caller.
    try {
        login(userName, configuration.getStringValue(L"Debug.AutoLogin.Password", Base::String()));
    } catch (const Base::InvalidLoginException&) {
        const Base::String text = L"Login process failed for username >" + userName + L"<";
        BASE_ERRLOG(getPackageName(), Base::Error, text);
        reportEarly(text);
        return false;
    }
    return true;
}

int runProgram(int argc, char** argv)
{
    Base::installFaultTranslator();
    // Floating-point traps stay masked: Qt expects them masked, and the system checks explicitly
    // where a trap was relied on.

    try {
        Base::LogManager& logManager = Base::LogManager::getInstance();
        logManager.finalizeInit();
        logManager.postInit();
    } catch (const Base::Exception& exception) {
        // A failed logging set-up is reported but does not end the start.
        reportEarly(L"Could not initialise logging facility.\nReason: " + exception.getMessage() + L"\n");
    }

    const bool loggedIn = loginAutomatically([](const Base::String& userName, const Base::String& password) {
        Base::UserManager::getInstance().login(userName, password);
    });
    if (!loggedIn) {
        Base::LogManager::getInstance().finalizeLogging();
        return 1;
    }

    const QtMessageHandler previousHandler = qInstallMessageHandler(&qtMessageHandler);

    const QString screenshot = Screenshot::requestedFile();
    // The boxes are taken over before the application is built, so that one raised during its
    // construction or by the command line is recorded too.
    if (!screenshot.isEmpty()) {
        Screenshot::takeMessageBoxes(screenshot);
    }

    Application::setCommandServerFactory([] { return std::make_unique<ProgramCommandServer>(); });
    int exitCode = 0;
    {
        Application application(argc, argv);
        if (application.readCommandLine(argc, argv)) {
            // The window belongs to this branch, so it is destroyed before the application, as Qt
            // requires of widgets.
            std::unique_ptr<QWidget> window = makeMainWindow();
            window->show();
            if (!screenshot.isEmpty()) {
                Screenshot::scheduleCapture(application, *window, screenshot);
            }
            exitCode = Application::exec();
        } else {
            // The exit code stays 0 on this path, and no window is made.
            application.showUsage();
        }

        // Qt's messages go back to the previous handler before the log is finalized; the
        // application is destroyed only after both, at the closing brace.
        qInstallMessageHandler(previousHandler);
        Base::LogManager::getInstance().finalizeLogging();
    }
    return exitCode;
}

}  // namespace Main
