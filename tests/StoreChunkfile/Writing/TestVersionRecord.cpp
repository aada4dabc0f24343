// The version record of the test program: the Meta chunks it writes name it as their creator, and
// its configuration file lives in the folder of its company and product.
#include "Platform/Module/VersionRecord.h"

KESTRELLE_VERSION_RECORD(StoreChunkfileWritingTests) = KESTRELLE_VERSION_MAGIC
    "\0"
    "\\VarFileInfo\\Translation\0"
    "040904b0\0"
    "\\StringFileInfo\\040904b0\\CompanyName\0"
    "Writing Test Company\0"
    "\\StringFileInfo\\040904b0\\ProductName\0"
    "WritingTests\0"
    "\\StringFileInfo\\040904b0\\ProductVersion\0"
    "2.5\0"
    "";
