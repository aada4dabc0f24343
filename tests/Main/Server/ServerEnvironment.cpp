// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration, that sets
// the command server's port.
#include "Platform/Module/VersionRecord.h"
#include "Support/TemporaryFolder.h"

#include <cstdlib>

KESTRELLE_VERSION_RECORD(MainServerTests) = KESTRELLE_VERSION_MAGIC "\0"
                                                                    "\\VarFileInfo\\Translation\0"
                                                                    "040904b0\0"
                                                                    "\\StringFileInfo\\040904b0\\CompanyName\0"
                                                                    "Main Server Test Company\0"
                                                                    "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                    "MainServerTests\0"
                                                                    "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                    "1.0.0\0"
                                                                    "";

namespace {

struct ServerConfiguration {
    ServerConfiguration()
    {
        ::setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
        writeTextFile(folder.file("config/Main Server Test Company/MainServerTests/MainServerTests.cfg"),
                      "Main.CmdPort = 7791\n"
                      "Monitoring.HeartBeat.Start = false\n");
    }
    TemporaryFolder folder;
};

const ServerConfiguration serverConfiguration;

}  // namespace
