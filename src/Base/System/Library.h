#ifndef BASE_LIBRARY_H
#define BASE_LIBRARY_H

#include "Base/Core/String.h"

#include <cstdint>

namespace Base {

// A dynamic library: loads it, resolves its exported functions and reads its embedded
// resources. Owns its module handle (also one handed to the constructor) and the resource
// buffer it holds for its caller.
class Library {
public:
    explicit Library(String fileSpec);
    // Wraps an already loaded module; null stands for the running program itself.
    explicit Library(void* module);
    ~Library();

    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Whether a module is held afterwards; a loaded library is not loaded again.
    bool load();
    void unload();
    String getFileSpec() const { return m_fileSpec; }
    // Null when the module does not export the name.
    void* getProcedureAddress(String name);
    // The resource's text up to its first zero byte, widened from the ANSI code page; empty
    // when there is no such resource.
    void getResource(uint32_t id, String type, String& text);
    // The resource's bytes, held until releaseResource; null when there is no such resource.
    char* allocResource(uint32_t id, String type);
    void releaseResource();

private:
    String m_fileSpec;
    void* m_module = nullptr;
    char* m_resource = nullptr;
};

}  // namespace Base

#endif
