// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration. The default
// background method is given in lower case, which names no method.
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(MainProcessingTests, "Main Processing Test Company");

namespace {

struct ProcessingConfiguration : TestProgramConfiguration {
    ProcessingConfiguration() : TestProgramConfiguration("Main Processing Test Company", "MainProcessingTests")
    {
        write("Main.ImageBrickletDataProcessor.DefaultBackgroundSubtraction = advanced\n"
              "Monitoring.HeartBeat.Start = false\n"
              "Store.Results.ResultsPath = " +
              folder.file("Results") + "\n");
    }
};

const ProcessingConfiguration processingConfiguration;

}  // namespace
