// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration, that sets
// the command server's port.
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(MainServerTests, "Main Server Test Company");

namespace {

struct ServerConfiguration : TestProgramConfiguration {
    ServerConfiguration() : TestProgramConfiguration("Main Server Test Company", "MainServerTests")
    {
        write("Main.CmdPort = 7791\n"
              "Monitoring.HeartBeat.Start = false\n");
    }
};

const ServerConfiguration serverConfiguration;

}  // namespace
