// The version record of the configuration probe.
#include "Platform/Module/VersionRecord.h"

// Adjacent literals join into one string in which a path and its value alternate, each closed by
// its own \0. Keep each \0 at the end of its literal: joined with a following 040904b0, the digits
// would be read as part of an octal escape and the text would change.
KESTRELLE_VERSION_RECORD(BaseConfigProbe) = KESTRELLE_VERSION_MAGIC "\0"
                                                                    "\\VarFileInfo\\Translation\0"
                                                                    "040904b0\0"
                                                                    "\\StringFileInfo\\040904b0\\CompanyName\0"
                                                                    "Probe Company\0"
                                                                    "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                    "Probe\0"
                                                                    "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                    "2.0\0"
                                                                    "";
