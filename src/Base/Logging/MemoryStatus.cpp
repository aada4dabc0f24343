#include "Base/Logging/MemoryStatus.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Platform/System/Process.h"

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace Base {

const unsigned long MemoryStatus::KILO = 1024;
const unsigned long MemoryStatus::MEGA = 1048576;

namespace {

// "Name:   1234 kB" lines of /proc/meminfo and /proc/self/status, in bytes.
std::map<std::string, uint64_t> readKilobyteFigures(const char* path)
{
    std::map<std::string, uint64_t> figures;
    std::ifstream in(path);
    in.imbue(std::locale::classic());
    std::string line;
    while (std::getline(in, line)) {
        const std::string::size_type colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::istringstream value(line.substr(colon + 1));
        value.imbue(std::locale::classic());
        uint64_t number = 0;
        std::string unit;
        if (value >> number) {
            value >> unit;
            figures[line.substr(0, colon)] = unit == "kB" ? number * MemoryStatus::KILO : number;
        }
    }
    return figures;
}

// Minor plus major page faults: fields 10 and 12 of /proc/self/stat.
bool readPageFaults(uint64_t& faults)
{
    std::ifstream in("/proc/self/stat");
    std::string text;
    if (!std::getline(in, text)) {
        return false;
    }
    // The command name may hold blanks and parentheses; the fields follow its last ')'.
    const std::string::size_type end = text.rfind(')');
    if (end == std::string::npos) {
        return false;
    }
    std::istringstream fields(text.substr(end + 1));
    fields.imbue(std::locale::classic());
    std::string field;
    uint64_t minor = 0;
    uint64_t major = 0;
    // After ')': state(3) ppid pgrp session tty_nr tpgid flags minflt(10) cminflt majflt(12).
    for (int index = 3; index <= 12 && fields >> field; ++index) {
        if (index == 10) {
            minor = std::strtoull(field.c_str(), nullptr, 10);
        } else if (index == 12) {
            major = std::strtoull(field.c_str(), nullptr, 10);
        }
    }
    if (!fields) {
        return false;
    }
    faults = minor + major;
    return true;
}

uint64_t getFigure(const std::map<std::string, uint64_t>& figures, const char* name)
{
    const auto found = figures.find(name);
    return found == figures.end() ? 0 : found->second;
}

void traceLine(const std::wstring& text)
{
    BASE_TRACE(getPackageName(), Info, text);
}

}  // namespace

void MemoryStatus::traceMemoryStatus()
{
    if (!LogManager::_success || !LogManager::getInstance().isTracingEnabled(getPackageName(), Info)) {
        return;
    }
    const std::map<std::string, uint64_t> machine = readKilobyteFigures("/proc/meminfo");
    const std::map<std::string, uint64_t> process = readKilobyteFigures("/proc/self/status");

    const uint64_t totalPhysical = getFigure(machine, "MemTotal");
    const uint64_t availablePhysical = getFigure(machine, "MemAvailable");
    // The virtual figures are those of this process's address space: its size (the address
    // limit when one is set, else the user half of a 48-bit address space) and what is not
    // mapped yet.
    uint64_t totalVirtual = uint64_t(1) << 47;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        totalVirtual = limit.rlim_cur;
    }
    const uint64_t mapped = getFigure(process, "VmSize");
    const uint64_t availableVirtual = mapped < totalVirtual ? totalVirtual - mapped : 0;

    const auto lines = [](const wchar_t* kind, const wchar_t* totalName, const wchar_t* availableName,
                          const wchar_t* deltaLabel, uint64_t total, uint64_t available) {
        const uint64_t totalMb = total / MEGA;
        const uint64_t availableMb = available / MEGA;
        std::wostringstream text;
        text.imbue(std::locale::classic());
        traceLine(kind);
        text << L"  Total:  " << totalMb << L" MB" << L" (" << totalName << L"=" << total << L")";
        traceLine(text.str());
        text.str(std::wstring());
        text << L"  Avail.: " << availableMb << L" MB" << L" (" << availableName << L"=" << available << L")";
        traceLine(text.str());
        text.str(std::wstring());
        text << L"  Used:   " << (totalMb - availableMb) << L" MB" << L" (" << deltaLabel << L"=" << (total - available)
             << L")";
        traceLine(text.str());
    };
    lines(L"Physical RAM:", L"dwTotalPhys", L"dwAvailPhys", L"      delta", totalPhysical, availablePhysical);
    lines(L"Virtual Memory:", L"dwTotalVirtual", L"dwAvailVirtual", L"         delta", totalVirtual, availableVirtual);

    uint64_t pageFaults = 0;
    if (process.empty() || !readPageFaults(pageFaults)) {
        return;
    }
    // The counters of the process in this system's terms: resident set for the working set,
    // page tables for the kernel memory charged to the process (no peak is kept, and there is
    // no non-paged pool), private data and stack for the committed memory, the peak of the
    // address space for its peak.
    const uint64_t pageTables = getFigure(process, "VmPTE");
    const std::pair<const wchar_t*, uint64_t> counters[] = {
        {L"  PageFaultCount:            ", pageFaults},
        {L"  PeakWorkingSetSize:        ", getFigure(process, "VmHWM")},
        {L"  WorkingSetSize:            ", getFigure(process, "VmRSS")},
        {L"  QuotaPeakPagedPoolUsage:   ", pageTables},
        {L"  QuotaPagedPoolUsage:       ", pageTables},
        {L"  QuotaPeakNonPagedPoolUsage:", 0},
        {L"  PagefileUsage:             ", getFigure(process, "VmData") + getFigure(process, "VmStk")},
        {L"  PeakPagefileUsage:         ", getFigure(process, "VmPeak")},
    };
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text << L"Process ID: " << pgetpid();
    traceLine(text.str());
    for (const auto& counter : counters) {
        text.str(std::wstring());
        text << counter.first << counter.second;
        traceLine(text.str());
    }
}

}  // namespace Base
