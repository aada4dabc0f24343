#include "Platform/System/Process.h"

#include "Platform/Conversion/NativeText.h"
#include "Platform/System/SystemServices.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <pwd.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const size_t maxCommandLine = 8192;
const size_t maxErrorText = 10000 - 1;

struct ProcessEnumeration {
    std::vector<pid_t> ids;
    size_t index = 0;
};

std::vector<pid_t> listProcessIds()
{
    DIR* folder = ::opendir("/proc");
    if (folder == nullptr) {
        throw std::runtime_error(
            "Unable to get process list, process enumeration failed -- Unable to check for process instance");
    }
    std::vector<pid_t> ids;
    while (dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && id > 0) {
            ids.push_back(static_cast<pid_t>(id));
        }
    }
    ::closedir(folder);
    return ids;
}

// The base name of the process's executable; false when it cannot be read.
bool getProcessName(pid_t id, std::string& name)
{
    char link[64];
    std::snprintf(link, sizeof(link), "/proc/%d/exe", static_cast<int>(id));
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(link, buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return false;
    }
    std::string path(buffer.data(), static_cast<size_t>(length));
    const char* deleted = " (deleted)";
    if (path.size() > std::strlen(deleted) &&
        path.compare(path.size() - std::strlen(deleted), std::string::npos, deleted) == 0) {
        path.erase(path.size() - std::strlen(deleted));
    }
    name = path.substr(path.rfind('/') + 1);
    return true;
}

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// Splits a command line as the Windows C run-time does: the program name ends at the first
// blank outside quotes and takes no escapes; in the arguments 2n backslashes before a quote
// give n backslashes and an opening or closing quote, 2n+1 give n backslashes and a literal
// quote, and "" inside quotes is a literal quote.
std::vector<std::wstring> splitCommandLine(const std::wstring& line)
{
    std::vector<std::wstring> words;
    size_t p = 0;
    std::wstring program;
    bool quoted = false;
    for (; p < line.size(); ++p) {
        if (line[p] == L'"') {
            quoted = !quoted;
        } else if (!quoted && isBlank(line[p])) {
            break;
        } else {
            program.push_back(line[p]);
        }
    }
    words.push_back(program);
    for (;;) {
        while (p < line.size() && isBlank(line[p])) {
            ++p;
        }
        if (p >= line.size()) {
            break;
        }
        std::wstring word;
        quoted = false;
        while (p < line.size()) {
            size_t backslashes = 0;
            while (p < line.size() && line[p] == L'\\') {
                ++backslashes;
                ++p;
            }
            if (p < line.size() && line[p] == L'"') {
                word.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    word.push_back(L'"');
                    ++p;
                } else if (quoted && p + 1 < line.size() && line[p + 1] == L'"') {
                    word.push_back(L'"');
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
                continue;
            }
            word.append(backslashes, L'\\');
            if (p >= line.size() || (!quoted && isBlank(line[p]))) {
                break;
            }
            word.push_back(line[p++]);
        }
        words.push_back(word);
    }
    return words;
}

int spawn(const std::vector<std::string>& words, pid_t& child)
{
    std::vector<char*> argv;
    for (const std::string& word : words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    // The new program inherits no descriptors beyond the standard three.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const int result = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return result;
}

void waitForChild(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

std::string readOsReleaseName()
{
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 12, "PRETTY_NAME=") != 0) {
                continue;
            }
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return std::string();
}

}  // namespace

int pgetpid()
{
    return static_cast<int>(::getpid());
}

void plocaltime(tm* result, int64_t* time)
{
    if (result == nullptr || time == nullptr) {
        return;
    }
    const time_t seconds = static_cast<time_t>(*time);
    tm local;
    if (::localtime_r(&seconds, &local) != nullptr) {
        *result = local;
    }
}

double currentTime()
{
    return static_cast<double>(::time(nullptr));
}

std::wstring getUserLogonName()
{
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_name == nullptr) {
        return std::wstring();
    }
    return PlatformText::fromUtf8(found->pw_name);
}

std::wstring getOSName()
{
    const std::string name = readOsReleaseName();
    if (!name.empty()) {
        return PlatformText::fromUtf8(name.c_str());
    }
    utsname system;
    if (::uname(&system) != 0) {
        return L"---";
    }
    return PlatformText::fromUtf8(system.sysname);
}

std::wstring getOSVersionIdent()
{
    utsname system;
    if (::uname(&system) != 0) {
        return L"---";
    }
    unsigned major = 0, minor = 0, patch = 0;
    std::sscanf(system.release, "%u.%u.%u", &major, &minor, &patch);
    char text[sizeof(system.release) + 64];
    std::snprintf(text, sizeof(text), "%u.%u %s (Build %u)", major, minor, system.release, patch & 0xFFFF);
    return PlatformText::fromUtf8(text);
}

std::wstring getApplicationProcesses(void** handle)
{
    if (handle == nullptr) {
        return L"-";
    }
    auto* enumeration = static_cast<ProcessEnumeration*>(*handle);
    if (enumeration == nullptr) {
        std::vector<pid_t> ids = listProcessIds();
        enumeration = new ProcessEnumeration;
        enumeration->ids.swap(ids);
        *handle = enumeration;
    } else {
        ++enumeration->index;
        if (enumeration->index >= enumeration->ids.size()) {
            delete enumeration;
            *handle = nullptr;
            return L"-";
        }
    }
    for (; enumeration->index < enumeration->ids.size(); ++enumeration->index) {
        std::string name;
        if (getProcessName(enumeration->ids[enumeration->index], name)) {
            return PlatformText::fromUtf8(name.c_str());
        }
    }
    return std::wstring();
}

namespace {

void* launchWords(const std::wstring& commandLine, std::vector<std::string> words, bool wait)
{
    pid_t child = 0;
    int error = words[0].empty() ? ENOENT : spawn(words, child);
    if (error == ENOENT && words[0].size() > 4 && ::strcasecmp(words[0].c_str() + words[0].size() - 4, ".exe") == 0) {
        words[0].erase(words[0].size() - 4);
        error = spawn(words, child);
    }
    if (error != 0) {
        const std::wstring text =
            L"Command line >" + commandLine + L"< did not execute: " + formatMessage(error) + L"<";
        throw std::runtime_error(PlatformText::toAnsi(text).substr(0, maxErrorText));
    }
    if (wait) {
        waitForChild(child);
    } else {
        // Nobody waits for this child; reap it when it ends so that it leaves no zombie.
        try {
            std::thread(waitForChild, child).detach();
        } catch (const std::system_error&) {
        }
    }
    return nullptr;
}

void checkLength(const std::wstring& commandLine)
{
    if (commandLine.size() >= maxCommandLine) {
        throw std::runtime_error("Command line >" + PlatformText::toAnsi(commandLine) + "< too large for execution");
    }
}

}  // namespace

void* launchExternalTask(std::wstring program, std::wstring arguments, bool, bool wait)
{
    const std::wstring commandLine = program + L" " + arguments;
    checkLength(commandLine);
    std::vector<std::string> words;
    for (const std::wstring& word : splitCommandLine(commandLine)) {
        words.push_back(PlatformText::toUtf8(word));
    }
    return launchWords(commandLine, std::move(words), wait);
}

void* launchExternalTaskWithArguments(std::wstring program, std::vector<std::wstring> arguments, bool, bool wait)
{
    std::wstring commandLine = program;
    std::vector<std::string> words{PlatformText::toUtf8(program)};
    for (const std::wstring& argument : arguments) {
        commandLine += L" " + argument;
        words.push_back(PlatformText::toUtf8(argument));
    }
    checkLength(commandLine);
    return launchWords(commandLine, std::move(words), wait);
}

void freeTask(void*)
{
}
