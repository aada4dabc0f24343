#ifndef PLATFORM_FILESYSTEM_H
#define PLATFORM_FILESYSTEM_H

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

// File-system objects of the operating-system layer, addressed by wide paths (UTF-8 to the
// system). Functions do not throw; failures come back as results.

// Who may use a file made by createFile. Files get the user's normal permissions (the umask
// applies): SysAllUsers (and any unknown value) read/write for all the umask allows,
// SysCreatorGroup for owner and group, the others for the owner only. The fixed underlying type
// makes every int a value of the type, so an unknown right passes through unharmed.
enum SysObjectAccessRight : int {
    SysAllUsers = 0,
    SysCreatorOwner = 1,
    SysCreatorGroup = 2,
    SysPrincipalSelf = 3,
    SysAdministrators = 4
};

enum SysObjectAccessType { SysReadAccess = 0, SysWriteAccess = 1 };

enum SysDirectoryCreationResult { SysDirectoryCreated = 0, SysDirectoryExisted = 1, SysDirectoryFailed = 2 };

// A last path component with '*' or '?' is a pattern (see searchDirectory); the facts are then
// those of its first match.
bool doesObjectExist(std::wstring path);
bool isObjectDirectory(std::wstring path);
// The size of a file; 0 for a folder or a missing object.
int64_t getObjectSize(std::wstring path);

// Local calendar time of the object's birth (the modification time where the file system
// keeps no birth time), modification and last access; all fields zero for a missing object.
tm getObjectCreationTime(std::wstring path);
tm getObjectModificationTime(std::wstring path);
tm getObjectLastAccessTime(std::wstring path);
// Whether the object exists, and then its size (as getObjectSize) and modification time (as
// getObjectModificationTime), from one status call.
bool getObjectSizeAndModificationTime(std::wstring path, int64_t& size, tm& modificationTime);
// The same instants as seconds since 1970 (UTC), comparable with currentTime(); 0 when missing.
double getObjectCreationTime2(std::wstring path);
double getObjectModificationTime2(std::wstring path);
double getObjectLastAccessTime2(std::wstring path);

bool isObjectBusy(std::wstring path);
bool isAbsoluteObjectPath(std::wstring path);
bool checkObjectAccess(std::wstring path, SysObjectAccessType type);
// Total bytes of the volume and bytes available to the caller; both 0 when it cannot be asked.
void getFileSystemSize(std::wstring path, int64_t& total, int64_t& available);

// Creates or replaces the file and writes size bytes of data (when data is given). False when
// the file cannot be created or not every byte could be written.
bool createFile(std::wstring path, SysObjectAccessRight right, const char* data, unsigned size);
// Creates one folder. errorCode receives the errno of a failure (0 when the folder existed);
// message, when given, a new[] English text of that code, or null.
SysDirectoryCreationResult createDirectory(std::wstring path, int& errorCode, char** message);

// 0 success, 2 not found, 13 access denied, -1 any other error. Neither move nor copy ever
// replaces an existing destination.
int removeObject(std::wstring path);
int moveObject(std::wstring source, std::wstring destination);
int copyObject(std::wstring source, std::wstring destination);

bool changeWorkingDirectory(std::wstring path);
// "--" when the current folder cannot be read.
std::wstring getCurrentWorkingDirectory();

// Lists a folder one name per call. Start with a null handle: the first call returns the first
// matching name, or "-" (handle stays null) when the folder cannot be read or nothing matches.
// "." and ".." come first when they match, the rest in name order without regard to case.
// After the last name the call returns "." and sets the handle back to null. Patterns use '*'
// and '?' only, match without regard to case; empty text and "*.*" match every name.
std::wstring searchDirectory(std::wstring folder, std::wstring pattern, void** handle);
// Whether searchDirectory would find a name, found without listing the rest of the folder: it
// stops at the first matching name. False when the folder cannot be read.
bool hasMatchingName(std::wstring folder, std::wstring pattern);

// A name fit to be one file name: every reserved character (< > : " / \ | ? *) becomes '_',
// a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-7) before the first dot gets "_1", and the
// names "." and ".." become "_" and "__".
std::wstring adaptFileName(std::wstring name);

// Opens a file for binary writing ("wb" with overwrite, else "ab"), refusing a file that
// another opener already holds for writing; null on failure.
FILE* pwfscreate(wchar_t* path, bool overwrite);
void pwdelfile(wchar_t* path);

#endif
