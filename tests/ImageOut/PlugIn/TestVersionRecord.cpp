// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration.
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(ImageOutPlugInTests, "ImageOut Test Company");

namespace {

struct ImageOutPlugInConfiguration : TestProgramConfiguration {
    ImageOutPlugInConfiguration() : TestProgramConfiguration("ImageOut Test Company", "ImageOutPlugInTests")
    {
        write("Monitoring.HeartBeat.Start = false\n");
    }
};

const ImageOutPlugInConfiguration configuration;

}  // namespace
