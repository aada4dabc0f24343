#ifndef TESTS_SUPPORT_TESTAPPLICATION_H
#define TESTS_SUPPORT_TESTAPPLICATION_H

// The program's application object (Main::Application) as the one QApplication of a test program,
// made before the first test and destroyed after the last, in the test process's own application
// data folder (MainTestEnvironment). A test program that uses it links Main, calls main_qt_test and
// registers it once, in a file of its own:
//     const bool registered = TestApplication::registerEnvironment();

#include "Base/Names/UserManager.h"
#include "Main/Application/Application.h"

#include "Support/MainTestEnvironment.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace TestApplication {

class Environment : public testing::Environment {
public:
    void SetUp() override
    {
        // A login while a log capture runs would switch the log files under it.
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
        application() = std::make_unique<Main::Application>(m_argc, m_argv);
    }
    void TearDown() override { application().reset(); }

    static std::unique_ptr<Main::Application>& application()
    {
        static std::unique_ptr<Main::Application> instance;
        return instance;
    }

private:
    int m_argc = 1;
    char m_name[16] = "kestrelle";
    char* m_argv[2] = {m_name, nullptr};
};

inline bool registerEnvironment()
{
    static MainTestEnvironment::Preparation preparation;
    testing::AddGlobalTestEnvironment(new Environment);
    return true;
}

inline Main::Application& application()
{
    return *Environment::application();
}

// Serves the GUI thread's events until done() holds; false when a hang's bound passed first.
inline bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace TestApplication

#endif
