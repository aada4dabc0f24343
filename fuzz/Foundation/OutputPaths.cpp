// Names from result files (bricklet, sample and channel names) become output paths through makePath:
// whatever the name, the path must name one entry directly in the target folder, split back into
// that folder and that name the way createOutputFile checks it, and, made on disk, add exactly one
// entry to the target folder and nothing anywhere else. Read as a bricklet's data file, the name gives
// its exports the chain's first file's name only when it names a file of that chain.
//
// Input: the first byte chooses the folder (bits 1-3), how the rest becomes the name (bit 0: UTF-8,
// or raw 32-bit units, so that any wide character appears, zero and invalid code points included)
// and whether the file and a folder of that name are really made (bit 4, in a scratch folder).
#include "FuzzSupport.h"

#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Output/OutputLocation.h"
#include "Platform/Conversion/NativeText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Base::String;

bool isSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// A folder as the system sees it: '\' read as '/', no trailing separator, "." for none.
std::wstring comparableFolder(std::wstring folder)
{
    for (wchar_t& c : folder) {
        c = c == L'\\' ? L'/' : c;
    }
    while (folder.size() > 1 && folder.back() == L'/') {
        folder.pop_back();
    }
    return folder.empty() ? std::wstring(L".") : folder;
}

std::wstring nameOf(const uint8_t* data, size_t size, bool rawUnits)
{
    if (!rawUnits) {
        return Kestrelle::ansiToUnicode(std::string(reinterpret_cast<const char*>(data), size));
    }
    std::wstring name;
    for (size_t i = 0; i + 4 <= size; i += 4) {
        uint32_t unit = 0;
        std::memcpy(&unit, data + i, 4);
        name += static_cast<wchar_t>(unit);
    }
    return name;
}

void checkOneName(const std::wstring& name, const std::wstring& adapted)
{
    if (adapted.find_first_of(L"/\\") != std::wstring::npos || adapted == L"." || adapted == L"..") {
        Fuzz::fail("the adapted name is one name", name, adapted);
    }
    if (adapted.empty() != name.empty()) {
        Fuzz::fail("only an empty name adapts to nothing", name, adapted);
    }
    // Zero characters never reach the system: createOutputFile refuses such a path.
    if (adapted.find(L'\0') == std::wstring::npos) {
        const std::string native = PlatformText::toUtf8(adapted);
        if (native.find('/') != std::string::npos || native == "." || native == ".." ||
            native.empty() != adapted.empty()) {
            Fuzz::fail("the name the system gets is one name", name, String(native, false));
        }
    }
}

void checkPath(const std::wstring& folder, const std::wstring& name)
{
    const std::wstring adapted = Kestrelle::makePath(L"", name);
    checkOneName(name, adapted);

    const std::wstring path = Kestrelle::makePath(folder, name);
    const bool joined = folder.empty() || isSeparator(folder.back());
    if (path != folder + (joined ? L"" : L"/") + adapted) {
        Fuzz::fail("makePath is the folder, a separator and the adapted name", path, adapted);
    }

    const Kestrelle::OutputLocation location = Kestrelle::locateOutputFile(path);
    if (location.name != adapted || comparableFolder(location.folder) != comparableFolder(folder)) {
        Fuzz::fail("createOutputFile checks the target folder and makes the adapted name", location.folder,
                   location.name);
    }

    const wchar_t separator = path.find(L'\\') != std::wstring::npos ? L'\\' : L'/';
    std::wstring rest;
    for (const wchar_t c : path) {
        if (c != separator) {
            rest += c;
        }
    }
    std::wstring parts;
    const std::vector<std::wstring> split = Kestrelle::splitPath(path);
    for (const std::wstring& part : split) {
        if (part.empty() || part.find(separator) != std::wstring::npos) {
            Fuzz::fail("splitPath gives parts without separators", path, part);
        }
        parts += part;
    }
    if (parts != rest) {
        Fuzz::fail("splitPath keeps every character but the separators", path, parts);
    }
    if (folder.find(L'\\') == std::wstring::npos && !adapted.empty() && (split.empty() || split.back() != adapted)) {
        Fuzz::fail("the last part of the path is the adapted name", path, adapted);
    }
}

std::vector<std::string> entriesOf(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The scratch folder holds only the target folder; what a name makes must land in the target.
void checkOnDisk(const std::wstring& name)
{
    const std::filesystem::path scratch = Fuzz::scratchFolder();
    const std::filesystem::path target = scratch / "target";
    std::filesystem::create_directories(target);
    const std::wstring path = Kestrelle::makePath(target.wstring(), name);

    const auto check = [&](bool made, const char* what) {
        const std::vector<std::string> madeEntries = entriesOf(target);
        if (entriesOf(scratch) != std::vector<std::string>{"target"} || madeEntries.size() != (made ? 1u : 0u)) {
            Fuzz::fail(what, name, path);
        }
        for (const std::string& entry : madeEntries) {
            std::filesystem::remove(target / entry);
        }
    };

    FILE* file = nullptr;
    const bool opened = Kestrelle::createOutputFile(path, false, false, &file, false);
    if (opened) {
        std::fputs("line\n", file);
    }
    Kestrelle::closeOutputFile(&file);
    check(opened, "an output file is one new entry of the target folder");
    check(Kestrelle::createDirectory(path, false), "a new folder is one new entry of the target folder");
}

// A result file's name read as a bricklet's data file: its exports are named after the chain's
// first file only when it is a file of that chain ("Sample_" and four or more digits).
void checkExportNameSource(const std::wstring& folder, const std::wstring& name)
{
    const std::wstring parent = folder + L"/Sample_0001.zelb";
    const std::wstring dataFile = folder + L"/" + name;
    const std::wstring source = Kestrelle::getExportNameSource(dataFile, parent);
    const std::wstring prefix = L"Sample_";
    const std::wstring extension = L".zelb";
    const bool chainFile = name.size() >= prefix.size() + 4 + extension.size() &&
        name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0 &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                    name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                    [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    if (source != (chainFile ? parent : dataFile)) {
        Fuzz::fail("only a file of the chain is named after its first file", dataFile, source);
    }
}

const wchar_t* const fuzzFolders[] = {L"", L"/", L"out", L"out/", L"out\\", L"C:\\data", L"/tmp/x//", L"a/b\\c"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned choice = 0;
    if (!Fuzz::split(data, size, 256, choice)) {
        return 0;
    }
    const std::wstring name = nameOf(data, size, (choice & 1) != 0);
    checkPath(fuzzFolders[(choice >> 1) % 8], name);
    checkExportNameSource(fuzzFolders[(choice >> 1) % 8], name);
    if ((choice & 0x10) != 0) {
        checkOnDisk(name);
    }
    return 0;
}
