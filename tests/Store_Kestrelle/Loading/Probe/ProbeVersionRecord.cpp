// The version record of the probe, which names its log files.
#include "Platform/Module/VersionRecord.h"

// Keys and values alternate, each closed by its own NUL. The pieces stay separate literals because
// a digit straight after \0 would join the escape: "\0" followed by "1.0.0" in one literal would
// begin with the character \01.
KESTRELLE_VERSION_RECORD(StoreLoadExitProbe) = KESTRELLE_VERSION_MAGIC "\0"
                                                                       "\\VarFileInfo\\Translation\0"
                                                                       "040904b0\0"
                                                                       "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                       "StoreLoadExitProbe\0"
                                                                       "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                       "1.0.0\0"
                                                                       "";
