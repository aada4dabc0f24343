// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration. The provider's
// processor lane has two threads, so that a test sees requests wait for a free one.
#include "Platform/Module/VersionRecord.h"
#include "Support/TemporaryFolder.h"

#include <cstdlib>

KESTRELLE_VERSION_RECORD(MainThumbnailsTests) = KESTRELLE_VERSION_MAGIC "\0"
                                                                        "\\VarFileInfo\\Translation\0"
                                                                        "040904b0\0"
                                                                        "\\StringFileInfo\\040904b0\\CompanyName\0"
                                                                        "Main Thumbnails Test Company\0"
                                                                        "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                        "MainThumbnailsTests\0"
                                                                        "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                        "1.0.0\0"
                                                                        "";

namespace {

struct ProcessingConfiguration {
    ProcessingConfiguration()
    {
        ::setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
        writeTextFile(folder.file("config/Main Thumbnails Test Company/MainThumbnailsTests/MainThumbnailsTests.cfg"),
                      "Debug.Main.BrickletDataProvider.ThreadLaneDimension = 2\n"
                      "Monitoring.HeartBeat.Start = false\n"
                      "Store.Results.ResultsPath = " +
                          folder.file("Results") + "\n");
    }
    TemporaryFolder folder;
};

const ProcessingConfiguration processingConfiguration;

}  // namespace
