#ifndef PLATFORM_VERSIONRECORD_H
#define PLATFORM_VERSIONRECORD_H

// The version record that the build generates for every deliverable (cmake/VersionRecord.cpp.in).
//
// It is exported as the C symbol "kestrelleVersionRecord_<target>" (libBase.so:
// kestrelleVersionRecord_Base) and placed in its own ELF section, so that the module
// meta-information queries can read it from a program or library file without loading it.
//
// Layout: NUL-terminated UTF-8 strings. First the magic text, then pairs of a value path and
// its value, ended by an empty path:
//   "\VarFileInfo\Translation"               "040904b0 040704b0"   (language and code page,
//                                                                  four hex digits each)
//   "\StringFileInfo\040904b0\CompanyName"   "Kestrelle Instruments"
//   ...

#define KESTRELLE_VERSION_SECTION ".kestrelle.version"
#define KESTRELLE_VERSION_MAGIC "KestrelleVersionRecord"

#define KESTRELLE_VERSION_RECORD(symbol)                                                                               \
    extern "C" __attribute__((visibility("default"), used, section(KESTRELLE_VERSION_SECTION)))                        \
    const char kestrelleVersionRecord_##symbol[]

#endif
