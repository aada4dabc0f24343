// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration.
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(VamasOutCancelTests, "VAMAS Cancel Test Company");

namespace {

struct VamasOutCancelConfiguration : TestProgramConfiguration {
    VamasOutCancelConfiguration() : TestProgramConfiguration("VAMAS Cancel Test Company", "VamasOutCancelTests")
    {
        write("Monitoring.HeartBeat.Start = false\n");
    }
};

const VamasOutCancelConfiguration configuration;

}  // namespace
