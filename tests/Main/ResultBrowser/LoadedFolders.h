#ifndef TESTS_MAIN_RESULTBROWSER_LOADEDFOLDERS_H
#define TESTS_MAIN_RESULTBROWSER_LOADEDFOLDERS_H

// Sample folders written by the sample-data tool (through the project's result writers) and loaded by
// the store's load manager, as the program loads them; what the bridge queued meanwhile is handed on
// before a load counts as done.

#include "Main/Bridge/ExpResultsListener.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LoadedFolders {
public:
    ~LoadedFolders() { clear(); }

    // A folder of chains of curves; extra options go to the tool as they stand.
    std::string write(const std::string& name, int chains, const std::vector<std::string>& extra = {})
    {
        const std::string folder = m_data.file(name);
        std::vector<std::string> arguments = {"--chains", std::to_string(chains), "--kinds", "curves", "--bricklets", "2"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back(folder);
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, arguments, ProgramOptions());
        EXPECT_EQ(run.exitCode, 0);
        return folder;
    }

    // Loads the folder (adding to what is loaded) and returns once the load has ended and its events
    // have reached the GUI listeners.
    static void load(const std::string& folder)
    {
        Store::LoadManager& loads = Store::LoadManager::getInstance();
        loads.startLoadDirectory(Base::String(folder, false), true);
        EXPECT_TRUE(TestApplication::serveUntil([&loads] {
            return !loads.isLoading() && loads.getLoadState() == Store::LoadState::ls_Ready;
        }));
        if (Main::ExpResultsListenerPrivate* bridge = Main::ExpResultsListenerPrivate::getInstance()) {
            bridge->deliverQueued();
        }
    }

    static Store::ExpResultManager& manager() { return Store::LoadManager::getInstance().getExperimentResults(); }

    static void clear()
    {
        Store::LoadManager::getInstance().cancelLoad();
        manager().clear();
    }

    std::string file(const std::string& name) const { return m_data.file(name); }

private:
    TemporaryFolder m_data;
};

#endif
