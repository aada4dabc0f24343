#ifndef TESTS_MAIN_MAINWINDOW_MAINWINDOWHARNESS_H
#define TESTS_MAIN_MAINWINDOW_MAINWINDOWHARNESS_H

// What the main window tests share: the window's settings wiped before each window, the boxes the
// application takes in place of showing them, modal dialogs handled from inside their loops, sample
// folders written by the sample-data tool, and menu entries as texts.

#include "Main/Application/Application.h"
#include "Main/Application/MessageBoxes.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestApplication.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

struct TakenBox {
    Main::MessageBoxKind kind;
    std::string title;
    std::string text;
};

// Every test starts from an empty settings file, with the boxes taken and the exporter quiet.
class MainWindowTest : public testing::Test {
protected:
    MainWindowTest()
    {
        wipeSettings();
        Main::setMessageBoxHandler([this](Main::MessageBoxKind kind, const QString& title, const QString& text) {
            boxes.push_back({kind, title.toStdString(), text.toStdString()});
        });
        TestControl::setExportBehaviour({});
        Main::Application::instance()->getSession()->clearMessages();
    }

    ~MainWindowTest() override
    {
        Main::setMessageBoxHandler(nullptr);
        Store::LoadManager::getInstance().cancelLoad();
        Store::LoadManager::getInstance().getExperimentResults().clear();
        TestApplication::serveUntil([] { return Main::Application::instance()->isIdle(); });
    }

    static void wipeSettings()
    {
        QSettings* settings = Main::Application::instance()->getSettings();
        settings->clear();
        settings->sync();
    }

    // A folder of sample chains; returns its path. The manifest goes beside it.
    std::string writeSamples(const std::string& name, int chains)
    {
        const std::string folder = data.file(name);
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM,
                                          {"--chains", std::to_string(chains), "--kinds", "curves", "--bricklets", "2",
                                           "--manifest", data.file(name + ".manifest"), folder},
                                          ProgramOptions());
        EXPECT_EQ(run.exitCode, 0);
        return folder;
    }

    // The data files of the manifest's bricklets ("-" for none is left out) and all its files.
    std::vector<std::string> manifestEntries(const std::string& name, const std::string& kind, size_t column) const
    {
        std::vector<std::string> entries;
        std::ifstream in(data.file(name + ".manifest"));
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            size_t start = 0;
            for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
                fields.push_back(line.substr(start, tab - start));
                start = tab + 1;
            }
            fields.push_back(line.substr(start));
            if (fields[0] == kind && column < fields.size() && fields[column] != "-") {
                entries.push_back(fields[column]);
            }
        }
        return entries;
    }

    static bool serveUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds bound = std::chrono::seconds(20))
    {
        return TestApplication::serveUntil(done, bound);
    }

    std::vector<TakenBox> boxes;
    TemporaryFolder data;
};

// Runs the handler on the first modal widget of the type once it is up, from inside its loop.
template <class Dialog> void whenModal(std::function<void(Dialog*)> handler)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            handler(dialog);
        }
    });
    timer->start();
}

// "-" for a separator.
inline std::vector<std::string> menuTexts(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions()) {
        texts.push_back(action->isSeparator() ? std::string("-") : action->text().toStdString());
    }
    return texts;
}

#endif
