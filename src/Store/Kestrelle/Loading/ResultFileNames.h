#ifndef STORE_KESTRELLE_RESULTFILENAMES_H
#define STORE_KESTRELLE_RESULTFILENAMES_H

#include "Base/Core/String.h"

namespace Store {

// The names of the files of a recording as the store recognises them: a chain's first file
// "*_0001.zelb", its data files "*--*.*zelb", and the names that files carry of other files.
class ResultFileNames {
public:
    // Text against a pattern of '*' (any run of code units, also none) and '?' (any one code unit
    // but '.'), letters compared without regard to case.
    static bool matches(const Base::String& text, const Base::String& pattern);

    // The name of the first file of the chain that a file name belongs to: the name itself for a
    // first file; for a data file its text before the first "--", "_0001." and its text behind its
    // last '_' or '.'. Empty for any other name, a chain's further file included.
    static Base::String getFirstFileName(const Base::String& fileName);

    // Whether a name read from a file names a file of the reading file's own folder: not empty, not
    // "." or "..", and without separator or drive (no '/', '\\' or ':').
    static bool isPlainFileName(const Base::String& fileName);

    static const wchar_t* const firstFilePattern;  // "*_0001.zelb"
    static const wchar_t* const dataFilePattern;  // "*--*.*zelb"
};

}  // namespace Store

#endif
