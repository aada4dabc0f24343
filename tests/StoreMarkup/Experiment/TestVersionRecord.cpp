// The version record of the test program (it names the log files, the configuration file and the schema
// folder), and the private folders, configuration and user of the document tests.
#include "Platform/Module/VersionRecord.h"
#include "Support/DocumentTestEnvironment.h"

KESTRELLE_VERSION_RECORD(StoreMarkupExperimentTests) = KESTRELLE_VERSION_MAGIC
    "\0"
    "\\VarFileInfo\\Translation\0"
    "040904b0\0"
    "\\StringFileInfo\\040904b0\\CompanyName\0"
    "Markup Test Company\0"
    "\\StringFileInfo\\040904b0\\ProductName\0"
    "ExperimentTests\0"
    "\\StringFileInfo\\040904b0\\ProductVersion\0"
    "1.0.0\0"
    "";

// A configuration file, so that the tests can set the writer's keys; no heartbeat lines in the logs.
static ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DocumentTestEnvironment("Monitoring.HeartBeat.Start = false\n"));
