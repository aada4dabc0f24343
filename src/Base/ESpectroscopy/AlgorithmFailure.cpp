/*
 * Reduces a source path to its last component, accepting both kinds of slash.
 */
#include "Base/ESpectroscopy/AlgorithmFailure.h"

namespace Base {

String getSourceFileName(const char* path)
{
    if (path == nullptr) {
        return String();
    }
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') {
            // A trailing separator leaves an empty name.
            name = p + 1;
        }
    }
    return String(name, false);
}

}  // namespace Base
