// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration.
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(VamasOutPlugInTests, "VAMAS PlugIn Test Company");

namespace {

struct VamasOutPlugInConfiguration : TestProgramConfiguration {
    VamasOutPlugInConfiguration() : TestProgramConfiguration("VAMAS PlugIn Test Company", "VamasOutPlugInTests")
    {
        write("Monitoring.HeartBeat.Start = false\n");
    }
};

const VamasOutPlugInConfiguration configuration;

}  // namespace
