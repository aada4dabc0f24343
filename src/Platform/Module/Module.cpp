#include "Platform/Module/Module.h"

#include "Platform/Conversion/NativeText.h"
#include "Platform/Module/ElfSection.h"
#include "Platform/Module/ModulePath.h"
#include "Platform/Module/ResourceTable.h"
#include "Platform/Module/VersionRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace PlatformModulePath;

const size_t maxVersionSection = 1 << 20;
const size_t maxResourceSection = size_t(256) << 20;

bool endsWithNoCase(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    return text.size() >= length && ::strcasecmp(text.c_str() + text.size() - length, suffix) == 0;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// "X.dll" and "X" name the library file "libX.so".
std::string toLibraryFileName(const std::string& name)
{
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (endsWithNoCase(base, ".dll")) {
        base = "lib" + base.substr(0, base.size() - 4) + ".so";
    } else if (!base.empty() && base.find('.') == std::string::npos) {
        base = "lib" + base + ".so";
    }
    return folder + base;
}

bool isFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct LoadedSearch {
    const std::string* fileName;
    std::string found;
};

int matchLoadedObject(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<LoadedSearch*>(data);
    if (info->dlpi_name == nullptr || *info->dlpi_name == '\0') {
        return 0;
    }
    const std::string path(info->dlpi_name);
    const size_t slash = path.rfind('/');
    if (path.substr(slash == std::string::npos ? 0 : slash + 1) == *search->fileName) {
        search->found = path;
        return 1;
    }
    return 0;
}

void appendSearchPath(std::vector<std::string>& folders, const char* variable)
{
    const char* value = std::getenv(variable);
    if (value == nullptr) {
        return;
    }
    std::string list(value);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        if (end > start) {
            folders.push_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
}

std::string findModuleFile(const std::string& fileName, bool isProgram)
{
    const std::string executable = getExecutablePath();
    std::vector<std::string> folders;
    if (isProgram) {
        folders.push_back(getFolder(executable));
        appendSearchPath(folders, "PATH");
    } else {
        LoadedSearch search{&fileName, std::string()};
        ::dl_iterate_phdr(matchLoadedObject, &search);
        if (!search.found.empty()) {
            return search.found;
        }
        folders.push_back(getFolder(executable));
        folders.push_back(getFolder(getPlatformLibraryPath()));
        appendSearchPath(folders, "LD_LIBRARY_PATH");
        for (const char* folder : {"/usr/local/lib", "/usr/lib/x86_64-linux-gnu", "/usr/lib", "/lib"}) {
            folders.push_back(folder);
        }
    }
    for (const std::string& folder : folders) {
        if (!folder.empty() && isFile(folder + "/" + fileName)) {
            return folder + "/" + fileName;
        }
    }
    return std::string();
}

std::string getModuleFilePath(void* module)
{
    if (module == nullptr) {
        return getExecutablePath();
    }
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        return std::string();
    }
    if (map->l_name == nullptr || *map->l_name == '\0') {
        return getExecutablePath();
    }
    return map->l_name;
}

// Reads one NUL-terminated field at position; false when the data ends first.
bool readField(const std::vector<unsigned char>& data, size_t& position, std::string& field)
{
    const auto begin = data.begin() + static_cast<std::ptrdiff_t>(position);
    const auto end = std::find(begin, data.end(), 0);
    if (end == data.end()) {
        return false;
    }
    field.assign(begin, end);
    position = static_cast<size_t>(end - data.begin()) + 1;
    return true;
}

bool parseDecimal(const std::string& text, long long& value)
{
    if (text.empty() || text.size() > 19) {
        return false;
    }
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

// A version block: the record's size, the record and one spare NUL byte.
const size_t blockHeader = sizeof(uint64_t);

// Collapses repeated backslashes and drops a trailing one, so that "\A\\B\" matches "\A\B".
std::string normaliseQuery(const char* query)
{
    std::string result;
    for (const char* c = query; *c != '\0'; ++c) {
        if (*c == '\\' && !result.empty() && result.back() == '\\') {
            continue;
        }
        result.push_back(*c);
    }
    if (result.size() > 1 && result.back() == '\\') {
        result.pop_back();
    }
    return result;
}

// Finds the value of a path in a version block; false when absent.
bool findVersionValue(const unsigned char* block, const std::string& path, std::string& value)
{
    if (block == nullptr) {
        return false;
    }
    uint64_t size = 0;
    std::memcpy(&size, block, sizeof(size));
    const char* record = reinterpret_cast<const char*>(block + blockHeader);
    size_t position = std::strlen(record) + 1;  // the magic text
    while (position < size) {
        const char* name = record + position;
        const size_t nameLength = std::strlen(name);
        if (nameLength == 0 || position + nameLength + 1 >= size) {
            return false;
        }
        const char* text = name + nameLength + 1;
        if (equalsNoCase(name, path)) {
            value = text;
            return true;
        }
        position += nameLength + 1 + std::strlen(text) + 1;
    }
    return false;
}

}  // namespace

void* loadLibraryModule(std::wstring path)
{
    const std::string fileName = toLibraryFileName(PlatformText::toUtf8(path));
    if (fileName.empty()) {
        return nullptr;
    }
    // Like the application folder on Windows, the installation's own library folder comes
    // before the system's search.
    if (fileName.find('/') == std::string::npos) {
        const std::string own = getFolder(getPlatformLibraryPath()) + "/" + fileName;
        if (isFile(own)) {
            return ::dlopen(own.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
    }
    return ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void unloadLibraryModule(void* module)
{
    if (module != nullptr) {
        ::dlclose(module);
    }
}

void* getRoutineAddress(void* module, std::wstring name)
{
    // A null handle would search every loaded module, not "no module".
    if (module == nullptr) {
        return nullptr;
    }
    const std::string routine = PlatformText::toAnsi(name);
    return ::dlsym(module, routine.c_str());
}

char* getModuleResourceContents(void* module, int id, std::wstring type, bool)
{
    const std::string path = getModuleFilePath(module);
    std::vector<unsigned char> table;
    if (path.empty() || !PlatformElf::readSection(path, KESTRELLE_RESOURCE_SECTION, maxResourceSection, table)) {
        return nullptr;
    }
    // A terminator keeps every field search inside the table even when an entry is cut short.
    table.push_back(0);
    const std::string wantedType = PlatformText::toUtf8(type);
    size_t position = 0;
    while (position < table.size()) {
        if (table[position] == 0) {  // padding between entries
            ++position;
            continue;
        }
        std::string magic, idText, typeName, sizeText;
        long long entryId = 0, entrySize = 0;
        // A field closed only by the added terminator leaves the position past the table's own
        // bytes: the entry is cut short there.
        if (!readField(table, position, magic) || magic != KESTRELLE_RESOURCE_MAGIC ||
            !readField(table, position, idText) || !readField(table, position, typeName) ||
            !readField(table, position, sizeText) || position > table.size() - 1 || !parseDecimal(idText, entryId) ||
            !parseDecimal(sizeText, entrySize) || entrySize < 0 ||
            static_cast<unsigned long long>(entrySize) > table.size() - 1 - position) {
            return nullptr;
        }
        if (entryId == id && equalsNoCase(typeName, wantedType)) {
            const auto begin = table.begin() + static_cast<std::ptrdiff_t>(position);
            const auto end = std::find(begin, begin + static_cast<std::ptrdiff_t>(entrySize), 0);
            char* copy = new char[static_cast<size_t>(end - begin) + 1];
            std::copy(begin, end, copy);
            copy[end - begin] = '\0';
            return copy;
        }
        position += static_cast<size_t>(entrySize);
    }
    return nullptr;
}

void freeResourceContents(void* contents)
{
    delete[] static_cast<char*>(contents);
}

unsigned char* getModuleMetaInfo(std::wstring folder, std::wstring moduleName, bool isProgram)
{
    std::string path;
    if (moduleName.empty()) {
        path = getExecutablePath();
    } else {
        const std::string name = PlatformText::toUtf8(moduleName);
        const std::string fileName = isProgram ? name : "lib" + name + ".so";
        if (!folder.empty()) {
            path = PlatformText::toUtf8(folder) + "/" + fileName;
        } else if (fileName.find('/') != std::string::npos) {
            path = fileName;
        } else {
            path = findModuleFile(fileName, isProgram);
        }
    }
    std::vector<unsigned char> record;
    if (path.empty() || !PlatformElf::readSection(path, KESTRELLE_VERSION_SECTION, maxVersionSection, record)) {
        return nullptr;
    }
    // Skip alignment padding that the linker may put before the record.
    const auto start = std::find_if(record.begin(), record.end(), [](unsigned char c) { return c != 0; });
    record.erase(record.begin(), start);
    const size_t magicSize = sizeof(KESTRELLE_VERSION_MAGIC);
    if (record.size() < magicSize || std::memcmp(record.data(), KESTRELLE_VERSION_MAGIC, magicSize) != 0) {
        return nullptr;
    }
    const uint64_t size = record.size();
    auto* block = new unsigned char[blockHeader + record.size() + 1];
    std::memcpy(block, &size, sizeof(size));
    std::memcpy(block + blockHeader, record.data(), record.size());
    block[blockHeader + record.size()] = 0;
    return block;
}

void setupQuery(unsigned char* block, std::wstring& prefix)
{
    prefix.clear();
    std::string translations;
    if (!findVersionValue(block, "\\VarFileInfo\\Translation", translations)) {
        return;
    }
    const size_t end = translations.find_last_not_of(' ');
    if (end == std::string::npos || end < 7) {
        return;
    }
    const std::string last = translations.substr(end - 7, 8);
    if (end > 7 && translations[end - 8] != ' ') {
        return;
    }
    if (last.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return;
    }
    const unsigned long value = std::strtoul(last.c_str(), nullptr, 16);
    char text[64];
    std::snprintf(text, sizeof(text), "\\StringFileInfo\\%04x%04x\\", static_cast<unsigned>(value >> 16),
                  static_cast<unsigned>(value & 0xFFFF));
    prefix = PlatformText::fromUtf8(text);
}

std::string queryMetaDataValue(unsigned char* block, const char* query)
{
    std::string value;
    if (query == nullptr || !findVersionValue(block, normaliseQuery(query), value)) {
        return std::string();
    }
    // Records are UTF-8; callers read 8-bit values in the ANSI code page.
    return PlatformText::toAnsi(PlatformText::fromUtf8(value.c_str()));
}

void deleteModuleMetaInfo(unsigned char* block)
{
    delete[] block;
}
