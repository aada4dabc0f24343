// The version record of the test program: two translations, of which the last one counts.
#include "Platform/VersionRecord.h"

KESTRELLE_VERSION_RECORD(BaseConfigTests) =
    KESTRELLE_VERSION_MAGIC "\0"
    "\\VarFileInfo\\Translation\0" "040904b0 040704b0\0"
    "\\StringFileInfo\\040904b0\\ProductName\0" "First Translation\0"
    "\\StringFileInfo\\040904b0\\ProductVersion\0" "9.9.9\0"
    "\\StringFileInfo\\040704b0\\CompanyName\0" "Config Test Company\0"
    "\\StringFileInfo\\040704b0\\ProductName\0" "ConfigTests\0"
    "\\StringFileInfo\\040704b0\\ProductVersion\0" "1.2.3\0"
    "\\StringFileInfo\\040704b0\\SpecialBuild\0" "beta\0"
    "\\StringFileInfo\\040704b0\\LegalCopyright\0" "Copyright (C) Config Test Company\0"
    "\\StringFileInfo\\040704b0\\VendorVersion\0" "V7\0"
    "";
