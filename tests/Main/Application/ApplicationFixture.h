#ifndef TESTS_MAIN_APPLICATION_APPLICATIONFIXTURE_H
#define TESTS_MAIN_APPLICATION_APPLICATIONFIXTURE_H

// One application object per test, made as the program makes it, in a test installation with the
// test plug-ins Alpha and Duduvarur and its own application data folder. Message boxes are recorded,
// not shown; signals are recorded on the thread that emits them, so the journal keeps their order.

#include "Base/Names/UserManager.h"
#include "Main/Application/Application.h"
#include "Main/Application/MessageBoxes.h"

#include "Support/LogCapture.h"
#include "Support/MainTestEnvironment.h"
#include "Support/PlugInInstallation.h"
#include "Support/RunProgram.h"
#include "Support/ThreadWaits.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct RecordedBox {
    Main::MessageBoxKind kind;
    std::string title;
    std::string text;
};

// A login while a capture runs would switch the log files under it: the tester logs in first.
struct TesterLogin {
    TesterLogin()
    {
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
    }
};

class ApplicationTest : public testing::Test {
protected:
    ApplicationTest()
    {
        m_installation.install("Alpha");
        m_installation.install("Duduvarur");
        Main::setMessageBoxHandler([this](Main::MessageBoxKind kind, const QString& title, const QString& text) {
            m_boxes.push_back({kind, title.toStdString(), text.toStdString()});
        });
    }

    ~ApplicationTest() override
    {
        m_application.reset();
        Main::setMessageBoxHandler(nullptr);
    }

    Main::Application& makeApplication()
    {
        // One QApplication at a time: the previous one goes first.
        m_application.reset();
        m_application = std::make_unique<Main::Application>(m_argc, m_argv);
        Main::Application* application = m_application.get();
        QObject::connect(
            application, &Main::Application::sig_loadStateChanged, application,
            [this](int state, const QString&) { note("state " + std::to_string(state)); }, Qt::DirectConnection);
        QObject::connect(
            application, &Main::Application::statusMessage, application,
            [this](const QString& text, int timeout) {
                note("status " + text.toStdString() + " " + std::to_string(timeout));
            },
            Qt::DirectConnection);
        return *application;
    }

    void note(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_journalMutex);
        m_journal.push_back(entry);
    }

    void forgetJournal()
    {
        std::lock_guard<std::mutex> lock(m_journalMutex);
        m_journal.clear();
    }

    // Delivers the current states that the application sends a receiver as soon as it has connected,
    // and forgets them: delivered later, they would stand before or among a load's own states, as the
    // loading threads happen to start.
    void forgetConnectionStates()
    {
        QCoreApplication::processEvents();
        forgetJournal();
    }

    std::vector<std::string> journal()
    {
        std::lock_guard<std::mutex> lock(m_journalMutex);
        return m_journal;
    }

    // The journal's entries that begin with the given word ("status", "export", ...).
    std::vector<std::string> journalOf(const std::string& kind)
    {
        std::vector<std::string> entries;
        for (const std::string& entry : journal()) {
            if (entry.rfind(kind, 0) == 0) {
                entries.push_back(entry);
            }
        }
        return entries;
    }

    // Serves the application's events until done() holds; false when the bound passed first.
    static bool serveUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + ThreadWaits::bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        return true;
    }

    bool serveUntilIdle()
    {
        return serveUntil([this] { return m_application->isIdle(); });
    }

    // A folder of sample data written by the sample-data tool: chains of curves.
    std::string writeSampleFolder(const std::string& name, int chains = 1)
    {
        const std::string folder = m_data.file(name);
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM,
                                          {"--chains", std::to_string(chains), "--kinds", "curves", "--bricklets", "3",
                                           "--manifest", m_data.file(name + ".manifest"), folder},
                                          ProgramOptions());
        EXPECT_EQ(run.exitCode, 0);
        return folder;
    }

    TesterLogin m_login;
    PlugInInstallation m_installation;
    TemporaryFolder m_data;
    LogCapture m_log;
    std::vector<RecordedBox> m_boxes;
    int m_argc = 1;
    char m_name[16] = "kestrelle";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<Main::Application> m_application;

private:
    std::mutex m_journalMutex;
    std::vector<std::string> m_journal;
};

#endif
