// The test program's version record, which names its log files.
#include "Platform/Module/VersionRecord.h"

KESTRELLE_VERSION_RECORD(MainImagingDrawingTests) = KESTRELLE_VERSION_MAGIC
    "\0"
    "\\VarFileInfo\\Translation\0"
    "040904b0\0"
    "\\StringFileInfo\\040904b0\\ProductName\0"
    "MainImagingDrawingTests\0"
    "\\StringFileInfo\\040904b0\\ProductVersion\0"
    "1.0.0\0"
    "";
