#ifndef PLATFORM_MODULE_H
#define PLATFORM_MODULE_H

#include <string>

// Dynamic libraries, embedded resources and version records of the operating-system layer.
//
// Windows module names are mapped to this platform: a library "X.dll", or "X" without an
// extension, is the file "libX.so"; a program "X.exe" is the file "X". A null module handle
// means the running program's own executable.

void* loadLibraryModule(std::wstring path);
void unloadLibraryModule(void* module);
// Null when the module is null or does not export the name.
void* getRoutineAddress(void* module, std::wstring name);

// A new NUL-terminated copy of the resource (up to its first NUL byte, never beyond its size),
// released with freeResourceContents; null when the module has no such resource. The type
// name is compared without regard to case. The last argument is not used.
char* getModuleResourceContents(void* module, int id, std::wstring type, bool keep);
void freeResourceContents(void* contents);

// The version block of folder/moduleName(.exe|.dll); with an empty module name the running
// program's own. Without a folder a library is looked for among the loaded modules, beside the
// program and the platform library, then along LD_LIBRARY_PATH and the system folders; a
// program beside the running program, then along PATH. Null when there is no version record.
unsigned char* getModuleMetaInfo(std::wstring folder, std::wstring moduleName, bool isProgram);
// "\StringFileInfo\llllcccc\" of the last translation of the block; empty without one.
void setupQuery(unsigned char* block, std::wstring& prefix);
// The value at the query path, e.g. prefix + "\ProductName"; repeated backslashes count as
// one and letter case does not matter. Empty when absent.
std::string queryMetaDataValue(unsigned char* block, const char* query);
void deleteModuleMetaInfo(unsigned char* block);

#endif
