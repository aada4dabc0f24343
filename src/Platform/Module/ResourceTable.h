#ifndef PLATFORM_RESOURCETABLE_H
#define PLATFORM_RESOURCETABLE_H

// Resources embedded in a program or library by the CMake function kestrelle_resource
// (cmake/KestrelleLibrary.cmake). Each resource is an exported byte array
// "kestrelleResource_<target>_<type>_<id>" placed in the ELF section below; the linker
// concatenates the entries of one module, possibly with zero padding between them.
//
// Entry layout: "KRES", NUL, decimal id, NUL, type name (UTF-8), NUL, decimal byte count, NUL,
// then exactly that many bytes of contents.

#define KESTRELLE_RESOURCE_SECTION ".kestrelle.resources"
#define KESTRELLE_RESOURCE_MAGIC "KRES"

#endif
