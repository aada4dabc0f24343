#ifndef FOUNDATION_IOEXCEPTION_H
#define FOUNDATION_IOEXCEPTION_H

#include <string>

namespace Kestrelle {

// A problem with an output file or folder, thrown and caught by value. Export plug-ins throw it
// themselves as well and turn its text into a message for the user, so the codes and texts are
// part of the plug-in contract. Deliberately a plain class apart from Base::Exception: plug-ins
// built against the session library need nothing else of the base library to catch it.
class IOException {
public:
    enum IOError : int {
        NoSuchDirectory = 0,
        NoWritePermissionForDirectory = 1,
        NoWritePermissionForFile = 2,
        NoSuchFile = 3,
        FileAlreadyExists = 4,
        DirectoryAlreadyExists = 5,
        CannotCreate = 6,
        UnableToRead = 7
    };

    // Any value is accepted; one outside the enumerators gets "Unknown I/O error code: <value>".
    explicit IOException(IOError code);

    IOError getMessageCode() const { return m_code; }
    std::wstring getMessageText() const { return m_text; }

private:
    IOError m_code;
    std::wstring m_text;
};

}  // namespace Kestrelle

#endif
