// exportrun PLUGIN FOLDER TARGET [--set KEY=VALUE]...: loads the folder's recordings through the
// session, as the program does, and runs one export plug-in over every loaded bricklet into the
// target folder, on the session's export thread. PLUGIN is a plug-in module file (installed for the
// run into a plug-in folder of its own) or the name of a plug-in of the installation. Each --set
// gives a configuration value that the plug-in's dialog would otherwise leave at its default (over
// the configuration file, which must exist, in memory only). The
// plug-in's progress and messages go to the standard error. A test tool: exit 0 when the export
// completed, 1 when it failed or was refused, 2 for bad arguments.
//
// The tool is a Qt application on the offscreen platform, whose main thread is the GUI thread: the
// image plug-ins hand their plots to that thread, so it keeps processing events until the export has
// ended. Nothing is shown.
#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Core/String.h"
#include "Foundation/Export/ExporterOperationEventListener.h"
#include "Foundation/Session/Session.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Notes the result and writes the progress; called on the export thread.
class ExportEnd : public Kestrelle::ExporterOperationEventListener {
public:
    void handleExporterOperationEvent(const Kestrelle::ExporterOperationEvent& event) override
    {
        if (event.getType() == Kestrelle::ExporterOperationEvent::Progress) {
            std::cerr << "progress "
                      << static_cast<const Kestrelle::ExporterOperationProgressEvent&>(event).getPercentage() << "\n";
        } else if (event.getType() == Kestrelle::ExporterOperationEvent::Completed) {
            m_completed = static_cast<const Kestrelle::ExporterOperationCompletedEvent&>(event).getState();
            m_ended = true;
        }
    }

    bool isCompleted() const { return m_completed; }
    // The plug-in has returned: it hands no more plots to the GUI thread.
    bool isEnded() const { return m_ended; }

private:
    std::atomic<bool> m_completed{false};
    std::atomic<bool> m_ended{false};
};

int usage(const std::string& problem)
{
    std::cerr << "exportrun: " << problem << "\n"
              << "usage: exportrun PLUGIN FOLDER TARGET [--set KEY=VALUE]...\n";
    return 2;
}

std::wstring wide(const std::string& text)
{
    return Base::String(text, false);
}

// Removes the run's own plug-in folder at the end.
struct OwnInstallation {
    fs::path folder;
    ~OwnInstallation()
    {
        if (!folder.empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen whatever the environment says: the tool runs where no display is.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> settings;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--set") {
            if (i + 1 >= argc) {
                return usage("--set without KEY=VALUE");
            }
            const std::string setting = argv[++i];
            const size_t equals = setting.find('=');
            if (equals == std::string::npos || equals == 0) {
                return usage("not KEY=VALUE: " + setting);
            }
            settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (argument.compare(0, 2, "--") == 0) {
            return usage("unknown option " + argument);
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 3) {
        return usage("three arguments expected");
    }
    const std::string& plugIn = positional[0];
    const std::string& folder = positional[1];
    const std::string& target = positional[2];
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return usage("no folder " + folder);
    }
    if (!fs::is_directory(target, error)) {
        return usage("no target folder " + target);
    }

    // A module file is installed alone into a plug-in folder of the run's own, which the session then
    // discovers; a name is looked up among the installation's plug-ins.
    OwnInstallation installation;
    const bool moduleFile = fs::is_regular_file(plugIn, error);
    if (moduleFile) {
        std::string pattern = (fs::temp_directory_path(error) / "exportrun-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::cerr << "exportrun: cannot make a plug-in folder\n";
            return 1;
        }
        installation.folder = pattern;
        fs::create_directories(installation.folder / "PlugIns", error);
        fs::copy_file(plugIn, installation.folder / "PlugIns" / fs::path(plugIn).filename(), error);
        if (error) {
            std::cerr << "exportrun: cannot install " << plugIn << ": " << error.message() << "\n";
            return 1;
        }
        ::setenv("KESTRELLE_INSTALL_DIRECTORY", installation.folder.c_str(), 1);
    }
    // The values stay in memory: the configuration file itself is never written.
    for (const auto& setting : settings) {
        try {
            Base::Configuration::getInstance().setValue(Base::String(setting.first, false),
                                                        Base::String(setting.second, false));
        } catch (const Base::Exception& exception) {
            return usage("cannot set " + setting.first + ": " + exception.getMessage().getString(false));
        }
    }

    Kestrelle::Session* session = getSessionObject(true);
    std::wstring name = wide(plugIn);
    if (moduleFile) {
        name.clear();
        for (const Kestrelle::Session::PlugInInfo& info : session->getPlugInInfo()) {
            if (info.loaded) {
                name = info.name;
            }
        }
    }
    for (const std::wstring& message : session->getMessages()) {
        std::cerr << "message " << Base::String(message).getString(false) << "\n";
    }
    session->clearMessages();
    int result = 1;
    if (name.empty()) {
        std::cerr << "exportrun: " << plugIn << " is no plug-in\n";
    } else if (!session->loadAllResultSets(wide(folder), false)) {
        std::cerr << "exportrun: cannot load " << folder << "\n";
    } else {
        ExportEnd end;
        session->registerListener(&end);
        // A null selection is every loaded bricklet, in the store's order.
        if (!session->initiateExport(name, wide(target), nullptr)) {
            std::cerr << "exportrun: the export of " << Base::String(name).getString(false) << " was refused\n";
        } else {
            // The end is no event of Qt's: looked at every 20 ms.
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&end, &loop] {
                if (end.isEnded()) {
                    loop.quit();
                }
            });
            poll.start(20);
            loop.exec();
            session->waitForExporterTermination(name);
            result = end.isCompleted() ? 0 : 1;
        }
        session->registerListener(nullptr);
        for (const std::wstring& message : session->getMessages()) {
            std::cerr << "message " << Base::String(message).getString(false) << "\n";
        }
    }
    session->eraseResultSets();
    releaseSessionObject();
    return result;
}
