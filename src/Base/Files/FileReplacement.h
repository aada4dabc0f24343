#ifndef BASE_FILEREPLACEMENT_H
#define BASE_FILEREPLACEMENT_H

#include <string>

namespace Base {

// Replaces the content of a file so that a reader, or the file after a crash, sees either the
// old content or the new one, never an empty or half-written file: the bytes go to a fresh
// file beside it, are flushed to the disk and then renamed over the old file. A file that
// existed keeps its permissions; a symbolic link keeps pointing at the file it named (a
// dangling link gets that file; links that loop fail with ELOOP and stay as they are).
// Returns 0, or the errno of the step that failed (the old file is then untouched); when given,
// `notCreated` tells whether that step was the creation of the new file.
int replaceFileContent(const std::string& path, const std::string& content, bool* notCreated = nullptr);

}  // namespace Base

#endif
