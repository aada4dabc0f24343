// The version record of the test program, which names its log files.
#include "Platform/Module/VersionRecord.h"

// Adjacent literals form one string in which each name and each value ends with its own \0. Keep
// the pieces apart: "\0" written directly before 040904b0 in one literal would be read as the
// octal escape \004, losing the terminator and two digits. The Translation value also appears
// inside the three StringFileInfo names.
KESTRELLE_VERSION_RECORD(VamasOutHandOverTests) = KESTRELLE_VERSION_MAGIC "\0"
                                                                          "\\VarFileInfo\\Translation\0"
                                                                          "040904b0\0"
                                                                          "\\StringFileInfo\\040904b0\\CompanyName\0"
                                                                          "CasaXPS Hand-over Test Company\0"
                                                                          "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                          "VamasOutHandOverTests\0"
                                                                          "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                          "1.0.0\0";
