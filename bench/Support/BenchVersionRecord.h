#ifndef BENCH_SUPPORT_BENCHVERSIONRECORD_H
#define BENCH_SUPPORT_BENCHVERSIONRECORD_H

#include "Platform/Module/VersionRecord.h"

// The version record of a benchmark program: product `name` (a plain word) of "Bench Company",
// version 1.0. Settings and logs of the program are looked for under these two names.
#define KESTRELLE_BENCH_VERSION_RECORD(name)                                                                           \
    KESTRELLE_VERSION_RECORD(name) = KESTRELLE_VERSION_MAGIC "\0"                                                      \
                                                             "\\VarFileInfo\\Translation\0"                            \
                                                             "040904b0\0"                                              \
                                                             "\\StringFileInfo\\040904b0\\CompanyName\0"               \
                                                             "Bench Company\0"                                         \
                                                             "\\StringFileInfo\\040904b0\\ProductName\0" #name "\0"    \
                                                             "\\StringFileInfo\\040904b0\\ProductVersion\0"            \
                                                             "1.0\0"                                                   \
                                                             ""

#endif
