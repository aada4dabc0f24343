#include "Platform/Module/Module.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::wstring widePath(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::string folderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

std::string readValue(unsigned char* block, const std::string& prefix, const char* name)
{
    return queryMetaDataValue(block, (prefix + name).c_str());
}

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

std::vector<char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ModuleTest, LibrariesAreLoadedByPathOrWindowsName)
{
    void* module = loadLibraryModule(widePath(PLATFORM_TEST_MODULE));
    ASSERT_NE(module, nullptr);
    auto* create = reinterpret_cast<int (*)()>(getRoutineAddress(module, L"createInstance"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create(), 4711);
    EXPECT_EQ(getRoutineAddress(module, L"destroyInstance"), nullptr);
    EXPECT_EQ(getRoutineAddress(nullptr, L"createInstance"), nullptr);

    // "X.dll" and "X" name libX.so, found next to the platform library.
    for (const wchar_t* name : {L"PlatformTestModule", L"PlatformTestModule.DLL", L"libPlatformTestModule.so"}) {
        void* again = loadLibraryModule(name);
        EXPECT_EQ(again, module) << narrow(name);
        unloadLibraryModule(again);
    }
    EXPECT_EQ(loadLibraryModule(L"NoSuchModule_k7"), nullptr);
    EXPECT_EQ(loadLibraryModule(L""), nullptr);
    unloadLibraryModule(module);
    unloadLibraryModule(nullptr);
}

TEST(ModuleTest, ResourcesAreFoundByIdAndTypeAndCopiedAsText)
{
    void* module = loadLibraryModule(widePath(PLATFORM_TEST_MODULE));
    ASSERT_NE(module, nullptr);
    const struct {
        int id;
        const wchar_t* type;
        const char* expected;  // null: no such resource
    } cases[] = {
        {101, L"XSD", "<?xml version=\"1.0\"?>\n<schema name=\"test\"/>\n"},
        {101, L"xsd", "<?xml version=\"1.0\"?>\n<schema name=\"test\"/>\n"},
        {102, L"XSD", "ab"},  // stops at the first NUL byte
        {101, L"TEXT", "ab"},  // same id, other type
        {103, L"XSD", nullptr},
        {101, L"XS", nullptr},
        {-101, L"XSD", nullptr},
    };
    for (const auto& c : cases) {
        char* contents = getModuleResourceContents(module, c.id, c.type, false);
        if (c.expected == nullptr) {
            EXPECT_EQ(contents, nullptr) << c.id << narrow(c.type);
        } else {
            ASSERT_NE(contents, nullptr) << c.id << narrow(c.type);
            EXPECT_STREQ(contents, c.expected);
        }
        freeResourceContents(contents);
    }
    unloadLibraryModule(module);

    // A null handle, and the handle of the program itself, mean the running program.
    char* own = getModuleResourceContents(nullptr, 7, L"TEXT", true);
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own, "program resource");
    freeResourceContents(own);
    void* program = ::dlopen(nullptr, RTLD_NOW);
    own = getModuleResourceContents(program, 7, L"text", false);
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own, "program resource");
    freeResourceContents(own);
    ::dlclose(program);
}

TEST(ModuleTest, ResourceCutShortAfterItsSizeIsNotRead)
{
    // A damaged copy of the test module whose resource table ends inside the first entry: the
    // entry names its id, type and byte count, but neither the count's terminator nor a single
    // byte of contents is left. The loader does not look at the table, so the copy still loads.
    std::vector<char> bytes = readFile(PLATFORM_TEST_MODULE);
    ASSERT_GE(bytes.size(), sizeof(Elf64_Ehdr));
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    ASSERT_EQ(header.e_shentsize, sizeof(Elf64_Shdr));
    auto sectionAt = [&](size_t index) {
        Elf64_Shdr section;
        std::memcpy(&section, bytes.data() + header.e_shoff + index * sizeof(Elf64_Shdr), sizeof(section));
        return section;
    };
    const Elf64_Shdr names = sectionAt(header.e_shstrndx);
    size_t resourceIndex = 0;
    for (size_t index = 1; index < header.e_shnum && resourceIndex == 0; ++index) {
        if (std::strcmp(bytes.data() + names.sh_offset + sectionAt(index).sh_name, ".kestrelle.resources") == 0) {
            resourceIndex = index;
        }
    }
    ASSERT_NE(resourceIndex, 0u);
    Elf64_Shdr resources = sectionAt(resourceIndex);
    // "KRES", id, type and count, each but the last followed by its NUL.
    const char* entry = bytes.data() + resources.sh_offset;
    ASSERT_STREQ(entry, "KRES");
    const char* idText = entry + 5;
    const char* typeText = idText + std::strlen(idText) + 1;
    const char* sizeText = typeText + std::strlen(typeText) + 1;
    const int id = std::atoi(idText);
    const std::wstring type = widePath(typeText);
    ASSERT_GT(std::atoi(sizeText), 0);
    resources.sh_size = static_cast<Elf64_Xword>(sizeText + std::strlen(sizeText) - entry);
    std::memcpy(bytes.data() + header.e_shoff + resourceIndex * sizeof(Elf64_Shdr), &resources, sizeof(resources));

    char folderName[] = "/tmp/platform-module-XXXXXX";
    ASSERT_NE(::mkdtemp(folderName), nullptr);
    const std::string path = std::string(folderName) + "/libCutResources.so";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    void* module = loadLibraryModule(widePath(path));
    EXPECT_NE(module, nullptr);
    if (module != nullptr) {
        // Read from the file while it is still there.
        char* contents = getModuleResourceContents(module, id, type, false);
        EXPECT_EQ(contents, nullptr);
        freeResourceContents(contents);
        unloadLibraryModule(module);
    }
    ::unlink(path.c_str());
    ::rmdir(folderName);
}

TEST(ModuleTest, VersionRecordsOfLibrariesAndTheProgram)
{
    const struct {
        std::wstring folder;
        std::wstring module;
        bool isProgram;
        const char* internalName;
        const char* fileName;
    } cases[] = {
        {L"", L"Platform", false, "Platform", "libPlatform.so"},
        {widePath(folderOf(PLATFORM_LIBRARY)), L"Platform", false, "Platform", "libPlatform.so"},
        {L"", L"", true, "PlatformModuleTests", "PlatformModuleTests"},
        {L"/no/such/folder", L"", true, "PlatformModuleTests", "PlatformModuleTests"},  // folder unused
        {L"", L"PlatformModuleTests", true, "PlatformModuleTests", "PlatformModuleTests"},
    };
    for (const auto& c : cases) {
        unsigned char* block = getModuleMetaInfo(c.folder, c.module, c.isProgram);
        ASSERT_NE(block, nullptr) << narrow(c.folder) << "/" << narrow(c.module);
        std::wstring prefix;
        setupQuery(block, prefix);
        EXPECT_EQ(prefix, L"\\StringFileInfo\\040904b0\\");
        const std::string query = narrow(prefix);
        EXPECT_EQ(readValue(block, query, "\\ProductName"), "Kestrelle");
        EXPECT_EQ(readValue(block, query, "\\CompanyName"), "Kestrelle Instruments");
        EXPECT_EQ(readValue(block, query, "\\InternalName"), c.internalName);
        EXPECT_EQ(readValue(block, query, "\\OriginalFilename"), c.fileName);
        EXPECT_FALSE(readValue(block, query, "\\ProductVersion").empty());
        EXPECT_EQ(readValue(block, query, "\\SpecialBuild"), "");
        deleteModuleMetaInfo(block);
    }
}

TEST(ModuleTest, QueriesUseTheLastTranslationAndTheWindowsGrammar)
{
    unsigned char* block = getModuleMetaInfo(L"", L"PlatformTestModule", false);
    ASSERT_NE(block, nullptr);
    std::wstring prefix = L"stale";
    setupQuery(block, prefix);
    EXPECT_EQ(prefix, L"\\StringFileInfo\\040704e4\\");
    // Values come back in the ANSI code page.
    EXPECT_EQ(queryMetaDataValue(block, "\\StringFileInfo\\040704e4\\\\ProductName"), "Testmodul f\xFCr \x80");
    EXPECT_EQ(queryMetaDataValue(block, "\\stringfileinfo\\040704E4\\productversion"), "1.2.3");
    EXPECT_EQ(queryMetaDataValue(block, "\\StringFileInfo\\040904b0\\ProductName"), "Test module");
    EXPECT_EQ(queryMetaDataValue(block, "\\StringFileInfo\\040704e4\\CompanyName"), "");
    EXPECT_EQ(queryMetaDataValue(block, "\\VarFileInfo\\Translation"), "040904b0 040704e4");
    EXPECT_EQ(queryMetaDataValue(block, ""), "");
    EXPECT_EQ(queryMetaDataValue(block, nullptr), "");
    deleteModuleMetaInfo(block);

    EXPECT_EQ(queryMetaDataValue(nullptr, "\\StringFileInfo\\040904b0\\ProductName"), "");
    prefix = L"stale";
    setupQuery(nullptr, prefix);
    EXPECT_EQ(prefix, L"");
    deleteModuleMetaInfo(nullptr);
}

TEST(ModuleTest, FilesWithoutUsableRecordsGiveNoBlock)
{
    EXPECT_EQ(getModuleMetaInfo(L"/no/such/folder", L"Platform", false), nullptr);
    EXPECT_EQ(getModuleMetaInfo(L"", L"NoSuchModule_k7", false), nullptr);
    EXPECT_EQ(getModuleMetaInfo(L"/bin", L"sh", true), nullptr);  // an ELF file without a record

    // Damaged copies of a library: cut short, or with counts and offsets pointing anywhere.
    const std::vector<char> original = readFile(PLATFORM_TEST_MODULE);
    ASSERT_GT(original.size(), 64u);
    char folderName[] = "/tmp/platform-module-XXXXXX";
    ASSERT_NE(::mkdtemp(folderName), nullptr);
    const std::string folder = folderName;
    const std::string path = folder + "/libDamaged.so";
    std::vector<std::vector<char>> variants;
    for (size_t length : {size_t(0), size_t(16), size_t(64), original.size() / 2, original.size() - 1}) {
        variants.emplace_back(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length));
    }
    for (size_t offset : {size_t(0x28), size_t(0x2c), size_t(0x3a), size_t(0x3c), size_t(0x3e)}) {
        for (unsigned char value : {0x00, 0x7f, 0xff}) {
            std::vector<char> damaged = original;
            for (size_t i = 0; i < 4 && offset + i < 0x40; ++i) {
                damaged[offset + i] = static_cast<char>(value);
            }
            variants.push_back(damaged);
        }
    }
    for (size_t i = 0; i < variants.size(); ++i) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(variants[i].data(), static_cast<std::streamsize>(variants[i].size()));
        unsigned char* block = getModuleMetaInfo(widePath(folder), L"Damaged", false);
        std::wstring prefix;
        setupQuery(block, prefix);
        queryMetaDataValue(block, "\\StringFileInfo\\040904b0\\ProductName");
        deleteModuleMetaInfo(block);
    }
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
}
