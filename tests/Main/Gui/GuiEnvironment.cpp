// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration.
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(MainGuiTests, "Main Gui Test Company");

namespace {

struct GuiConfiguration : TestProgramConfiguration {
    GuiConfiguration() : TestProgramConfiguration("Main Gui Test Company", "MainGuiTests")
    {
        write("Debug.Main.BrickletDataProvider.ThreadLaneDimension = 2\n"
              "Monitoring.HeartBeat.Start = false\n"
              "Store.Results.ResultsPath = " +
              folder.file("Results") + "\n");
    }
};

const GuiConfiguration guiConfiguration;

}  // namespace
