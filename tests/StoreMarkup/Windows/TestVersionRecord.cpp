// The version record of the test program (it names the log files and the schema folder), and the private
// folders and user of the document tests.
#include "Platform/Module/VersionRecord.h"
#include "Support/DocumentTestEnvironment.h"

KESTRELLE_VERSION_RECORD(StoreMarkupWindowsTests) = KESTRELLE_VERSION_MAGIC
    "\0"
    "\\VarFileInfo\\Translation\0"
    "040904b0\0"
    "\\StringFileInfo\\040904b0\\CompanyName\0"
    "Markup Test Company\0"
    "\\StringFileInfo\\040904b0\\ProductName\0"
    "WindowsTests\0"
    "\\StringFileInfo\\040904b0\\ProductVersion\0"
    "1.0.0\0"
    "";

// The schema folder has blanks in its name, as a user's folders may.
static ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new DocumentTestEnvironment("Monitoring.HeartBeat.Start = false\n"
                                "SchemaBase.Directory = %XDG_CACHE_HOME%/Schema Folder\n"));
