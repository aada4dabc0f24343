#ifndef PLATFORM_NATIVETEXT_H
#define PLATFORM_NATIVETEXT_H

#include <locale.h>
#include <string>

// Text at the boundary to the operating system: names go to the system as UTF-8; messages
// handed to callers as 8-bit text are in the ANSI code page (Windows-1252).

namespace PlatformText {

std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const char* text);
std::string toAnsi(const std::wstring& text);

// Full Unicode case mapping needs a UTF-8 character type; the process locale may be "C".
locale_t getCaseLocale();

}  // namespace PlatformText

#endif
