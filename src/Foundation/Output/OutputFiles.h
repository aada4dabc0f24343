#ifndef FOUNDATION_OUTPUTFILES_H
#define FOUNDATION_OUTPUTFILES_H

#include <cstdio>
#include <string>
#include <vector>

// How export plug-ins build paths, check folders and open their output files (the session's file
// operations forward here), so that every exporter reports file problems with the same
// Kestrelle::IOException codes and texts. Both '/' and '\' are accepted as separators on the way in;
// paths go to the system as UTF-8, literally: no environment variables are expanded and no
// wildcards matched. Nothing here keeps state or takes a lock.

namespace Kestrelle {

// The folder, a '/' unless the folder ends in '/' or '\', and the name made fit to be one file in
// that folder (reserved characters become '_', "." and ".." become "_" and "__"): a name read from
// a result file never reaches another folder. An empty folder gives the name alone.
std::wstring makePath(const std::wstring& folder, const std::wstring& name);
// The parts between backslashes when the path holds one, else between slashes; no empty parts.
std::vector<std::wstring> splitPath(const std::wstring& path);
// The file whose name a bricklet's export files take: its data file, or the chain's first result
// file (the parent, "B_0001.zelb") when the data lie in a later file of that chain ("B_0002.zelb",
// "B_12345.zelb"). Such data are named as those inside the first file, by run and scan cycle: each
// later file holds many bricklets, which its name alone would give one export file.
std::wstring getExportNameSource(const std::wstring& dataFile, const std::wstring& parentFile);
bool directoryExists(const std::wstring& path);
// Creates the folder and its missing parents; true when it was created. An existing file gives
// code 4, an existing folder code 5, a failure code 6: false, or thrown when asked to.
bool createDirectory(const std::wstring& path, bool throwOnError);
// Opens a new output file for writing and hands it to the caller, who closes it with
// closeOutputFile. Its folder must exist (code 0) and be writable (code 1). An existing file is
// replaced only with overwrite (else code 4, even for a link or a file that appears meanwhile) and
// only when writable (code 2); any other failure is code 6. Text files (binary false) get CR LF for
// every "\n" written. On a throw *file is left as it was; otherwise it gets the stream or null.
bool createOutputFile(const std::wstring& path, bool binary, bool overwrite, FILE** file, bool throwOnError);
// Closes the stream, if any, and sets the pointer to null: a second call does nothing.
void closeOutputFile(FILE** file);
// Windows-1252, '?' for a character it cannot hold.
std::string unicodeToAnsi(const std::wstring& text);
// Decodes UTF-8 (not Windows-1252: only ASCII comes back unchanged from unicodeToAnsi).
std::wstring ansiToUnicode(const std::string& text);

}  // namespace Kestrelle

#endif
