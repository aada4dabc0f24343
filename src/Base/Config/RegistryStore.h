#ifndef BASE_REGISTRYSTORE_H
#define BASE_REGISTRYSTORE_H

#include "Base/Core/String.h"

#include <cstdint>
#include <memory>

namespace Base {

// The system registry of this platform: two hives (the current user's and the local
// machine's), each a tree of keys holding typed values and kept in one file, so that values
// survive the program and are shared with other processes. Key and value names compare
// without regard to case; values keep the order in which they were first written. Every
// operation returns one of the registry's error codes (0 on success). String data are wide
// characters including their terminators.
//
// By default the current user's hive is "CurrentUser.hive" in the user's application-data
// folder of the product and the local machine's is "Registry/LocalMachine.hive" below the
// installation folder; a hive whose file cannot be written is read-only.
//
// Processes may share a hive: every change re-reads the file and writes it back under an
// exclusive lock on the file "<hive>.lock" beside it, and the file is replaced whole, so no
// process loses another's change and no reader sees half a file.
class RegistryStore {
public:
    enum Hive { CurrentUserHive = 0, LocalMachineHive = 1 };
    enum ValueType : uint32_t { StringValue = 1, NumberValue = 4, MultiStringValue = 7 };
    // The registry's own result codes. Success is also a log level of Base; within RegistryStore it is the
    // result code, as meant, but clang's -Wshadow reports it wherever LogMessage.h came first (a unity build).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    enum Result : long {
        Success = 0,
        NotFound = 2,
        AccessDenied = 5,
        InvalidHandle = 6,
        InvalidParameter = 87,
        MoreData = 234,
        NoMoreItems = 259,
        IOFailed = 1016,
        KeyDeleted = 1018
    };
#pragma GCC diagnostic pop

    struct KeyHandle;
    using Key = KeyHandle*;

    static RegistryStore& getInstance();
    // The predefined root keys; closing them does nothing.
    static Key getRootKey(Hive hive);
    // English text of an error code; empty for a code the registry does not give.
    static String getErrorText(long code);

    // Places a hive in another file, read at its next use. A hive placed read-only refuses
    // every change.
    void setHiveFile(Hive hive, const String& path, bool readOnly = false);

    // A sub-key may be a path of names joined by backslashes; empty names are skipped.
    long openKey(Key parent, const String& subKey, bool writeAccess, Key* result);
    long createKey(Key parent, const String& subKey, Key* result);
    long closeKey(Key key);
    // *size is the buffer's size in bytes on the way in and the value's size on the way out;
    // with data null, or a buffer too small (MoreData), only *type and *size are set.
    long queryValue(Key key, const String& name, uint32_t* type, void* data, uint32_t* size);
    long setValue(Key key, const String& name, uint32_t type, const void* data, uint32_t size);
    // *nameLength: the buffer's capacity in characters on the way in, the name's length
    // (without terminator) on the way out.
    long enumValue(Key key, uint32_t index, wchar_t* name, uint32_t* nameLength);
    long deleteValue(Key key, const String& name);
    long deleteTree(Key key, const String& subKey);
    long flushKey(Key key);

    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

private:
    class Impl;

    RegistryStore();
    ~RegistryStore();

    std::unique_ptr<Impl> m_impl;
};

}  // namespace Base

#endif
