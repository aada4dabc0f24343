// The version record of the bricklet probe, which names its configuration file.
#include "Platform/Module/VersionRecord.h"

// Adjacent literals join into one string of keys and values, each closed by a NUL, and the
// literal's own terminator adds a second NUL at the end. Keep the pieces split after "\0": joined
// in one literal, "\0" before "040904b0" would read as the octal escape \004, losing the separator
// and two digits.
KESTRELLE_VERSION_RECORD(StoreBrickletProbe) = KESTRELLE_VERSION_MAGIC "\0"
                                                                       "\\VarFileInfo\\Translation\0"
                                                                       "040904b0\0"
                                                                       "\\StringFileInfo\\040904b0\\CompanyName\0"
                                                                       "Probe Company\0"
                                                                       "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                       "BrickletProbe\0"
                                                                       "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                       "1.0.0\0"
                                                                       "";
