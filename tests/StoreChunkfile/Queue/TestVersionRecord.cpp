// The version record of the test program; the log capture names its files after it.
#include "Platform/Module/VersionRecord.h"

KESTRELLE_VERSION_RECORD(StoreChunkfileQueueTests) = KESTRELLE_VERSION_MAGIC
    "\0"
    "\\VarFileInfo\\Translation\0"
    "040904b0\0"
    "\\StringFileInfo\\040904b0\\ProductName\0"
    "QueueTests\0"
    "\\StringFileInfo\\040904b0\\ProductVersion\0"
    "1.0\0"
    "";
