// The version record of this test program: it names the log files that the tests read.
#include "Platform/Module/VersionRecord.h"

KESTRELLE_VERSION_RECORD(BaseSmoothingLogTests) = KESTRELLE_VERSION_MAGIC "\0"
                                                                          "\\VarFileInfo\\Translation\0"
                                                                          "040904b0\0"
                                                                          "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                          "BaseSmoothingLogTests\0"
                                                                          "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                          "1.0\0"
                                                                          "";
