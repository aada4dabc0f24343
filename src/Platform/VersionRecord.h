#ifndef PLATFORM_VERSIONRECORD_H
#define PLATFORM_VERSIONRECORD_H

// The version record that the build generates for every deliverable and exports as the C
// symbol "kestrelleVersionRecord_<target>" (libBase.so: kestrelleVersionRecord_Base); the module
// meta-information queries read it.

extern "C" {

struct PlatformVersionEntry {
    const wchar_t* name;
    const wchar_t* value;
};

struct PlatformVersionRecord {
    unsigned short major;
    unsigned short minor;
    unsigned short patch;
    unsigned short build;
    unsigned short language;  // language and code page of the string table, as "%04x%04x"
    unsigned short codePage;
    const PlatformVersionEntry* entries;
    unsigned long entryCount;
};

}

#endif
