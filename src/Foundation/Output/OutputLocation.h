#ifndef FOUNDATION_OUTPUTLOCATION_H
#define FOUNDATION_OUTPUTLOCATION_H

#include <string>

namespace Kestrelle {

// Where createOutputFile puts a file. path: the path as the system gets it, every '\' read as the
// separator '/'. folder: the folder it checks, the text before the last separator ("/" for a file
// in the root, "." for a bare name). name: the text after the last separator.
struct OutputLocation {
    std::wstring path;
    std::wstring folder;
    std::wstring name;
};

OutputLocation locateOutputFile(const std::wstring& path);

}  // namespace Kestrelle

#endif
