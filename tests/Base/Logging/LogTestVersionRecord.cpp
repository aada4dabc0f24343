// The version record of the logging tests: names the log files and their banners.
#include "Platform/Module/VersionRecord.h"

// Keys and values alternate, each ended by a zero. The pieces are separate literals on purpose:
// "\0" directly followed by 040904b0 in one literal would be read as a longer octal escape.
// LogTests, 3.1 and rc return in file names, folders and banners, so changing them also means
// changing LogTestEnvironment and the texts the tests expect.
KESTRELLE_VERSION_RECORD(BaseLoggingTests) = KESTRELLE_VERSION_MAGIC "\0"
                                                                     "\\VarFileInfo\\Translation\0"
                                                                     "040904b0\0"
                                                                     "\\StringFileInfo\\040904b0\\CompanyName\0"
                                                                     "Log Test Company\0"
                                                                     "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                     "LogTests\0"
                                                                     "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                     "3.1\0"
                                                                     "\\StringFileInfo\\040904b0\\SpecialBuild\0"
                                                                     "rc\0"
                                                                     "";
