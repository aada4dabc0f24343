// The version record of the test program, which names the folder and file of its configuration.
#include "Platform/Module/VersionRecord.h"

KESTRELLE_VERSION_RECORD(BaseParametersTests) = KESTRELLE_VERSION_MAGIC "\0"
                                                                        "\\VarFileInfo\\Translation\0"
                                                                        "040904b0\0"
                                                                        "\\StringFileInfo\\040904b0\\CompanyName\0"
                                                                        "Parameter Test Company\0"
                                                                        "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                        "ParameterTests\0"
                                                                        "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                        "1.0.0\0"
                                                                        "";
