#include "Base/System/Library.h"

#include "Base/Core/Exception.h"
#include "Platform/Module/Module.h"

#include <utility>

namespace Base {

Library::Library(String fileSpec) : m_fileSpec(std::move(fileSpec))
{
}

Library::Library(void* module) : m_module(module)
{
}

Library::~Library()
{
    releaseResource();
    unload();
}

bool Library::load()
{
    if (m_module == nullptr) {
        m_module = loadLibraryModule(m_fileSpec);
    }
    return m_module != nullptr;
}

void Library::unload()
{
    if (m_module != nullptr) {
        unloadLibraryModule(m_module);
        m_module = nullptr;
    }
}

void* Library::getProcedureAddress(String name)
{
    if (m_module == nullptr) {
        throw Exception(String(L"Cannot obtain procedure address for >") + name + L"<, no library loaded");
    }
    return getRoutineAddress(m_module, name);
}

void Library::getResource(uint32_t id, String type, String& text)
{
    char* contents = getModuleResourceContents(m_module, static_cast<int>(id), type, false);
    text = contents;
    freeResourceContents(contents);
}

char* Library::allocResource(uint32_t id, String type)
{
    if (m_resource != nullptr) {
        throw Exception(L"Resource buffer already allocated, must be released first");
    }
    m_resource = getModuleResourceContents(m_module, static_cast<int>(id), type, true);
    return m_resource;
}

void Library::releaseResource()
{
    if (m_resource != nullptr) {
        freeResourceContents(m_resource);
        m_resource = nullptr;
    }
}

}  // namespace Base
