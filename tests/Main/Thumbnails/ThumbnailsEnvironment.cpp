// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration. The provider's
// processor lane has two threads, so that a test sees requests wait for a free one.
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(MainThumbnailsTests, "Main Thumbnails Test Company");

namespace {

struct ProcessingConfiguration : TestProgramConfiguration {
    ProcessingConfiguration() : TestProgramConfiguration("Main Thumbnails Test Company", "MainThumbnailsTests")
    {
        write("Debug.Main.BrickletDataProvider.ThreadLaneDimension = 2\n"
              "Monitoring.HeartBeat.Start = false\n"
              "Store.Results.ResultsPath = " +
              folder.file("Results") + "\n");
    }
};

const ProcessingConfiguration processingConfiguration;

}  // namespace
