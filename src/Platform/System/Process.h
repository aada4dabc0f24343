#ifndef PLATFORM_PROCESS_H
#define PLATFORM_PROCESS_H

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Processes, time and system identity of the operating-system layer.

int pgetpid();
// Seconds since 1970 (UTC) to local calendar time; errors leave the record unchanged.
void plocaltime(tm* result, int64_t* time);
// Whole seconds since 1970 (UTC).
double currentTime();

// The account name of the effective user; empty when the system does not know it.
std::wstring getUserLogonName();
// The distribution's name (/etc/os-release), else the kernel's; "---" when neither is known.
std::wstring getOSName();
// "<major>.<minor> <kernel release> (Build <patch>)"; "---" when the kernel cannot be asked.
std::wstring getOSVersionIdent();

// One process name (the base name of its executable) per call. Start with a null handle and
// call until the function sets it back to null; that last call returns "-". Processes whose
// executable cannot be read (other users', kernel threads) are skipped. Throws
// std::runtime_error when the process list cannot be read.
std::wstring getApplicationProcesses(void** handle);

// Starts the program with the arguments, split as a Windows command line is ("..." groups
// blanks, \" is a quote), directly and never through a shell; the program is looked for along
// PATH when it names no folder, and "X.exe" may name the file "X". With wait set, returns
// after the program has ended; otherwise the program is reaped in the background when it
// ends. There are no windows to show, so visible has no effect. The result is always null.
// Throws std::runtime_error (texts in the ANSI code page) for an overlong command line or a
// program that cannot be started.
void* launchExternalTask(std::wstring program, std::wstring arguments, bool visible, bool wait);
// The same with the arguments given one by one: each reaches the program exactly as given
// (blanks and quotes included), without any splitting. The length limit applies to the program
// and the arguments joined with blanks.
void* launchExternalTaskWithArguments(std::wstring program, std::vector<std::wstring> arguments, bool visible,
                                      bool wait);
void freeTask(void* task);

#endif
