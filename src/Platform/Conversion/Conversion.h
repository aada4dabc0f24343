#ifndef PLATFORM_CONVERSION_H
#define PLATFORM_CONVERSION_H

#include <cstddef>
#include <cstdint>

// Character and number conversion of the operating-system layer.
//
// Sizes are counts of destination elements. The encoding conversions convert the whole
// NUL-terminated source, terminator included, and return the number of elements written
// (terminator included); with a destination size of 0 they return the size needed. 0 means
// failure. The "ANSI code page" is Windows-1252 whatever the locale; characters it cannot
// hold become '?'. Invalid UTF-8 becomes U+FFFD.

unsigned atowchar(const char* source, wchar_t* destination, unsigned size);
unsigned wchartoa(const wchar_t* source, char* destination, unsigned size);
unsigned mbtowchar(const char* source, wchar_t* destination, unsigned size);
unsigned wchartomb(const wchar_t* source, char* destination, unsigned size);
unsigned mbtowchar2(const char* source, unsigned short* destination, unsigned size);
unsigned wchar2tomb(const unsigned short* source, char* destination, unsigned size);

// UTF-16 units to native wide characters: returns the native length without terminator;
// with a null destination only the length is computed.
unsigned wchar2tonative(const unsigned short* source, wchar_t* destination, unsigned size);
// UTF-16 <-> UTF-32 with the same conventions as wchar2tonative (results exclude the terminator).
unsigned wchar2towchar4(const unsigned short* source, wchar_t* destination, unsigned size);
unsigned wchar4towchar2(const wchar_t* source, unsigned short* destination, unsigned size);

void pwcsncpy(wchar_t* destination, const wchar_t* source, size_t count);
void pwcslwr(wchar_t* text, size_t count);
void pwcsupr(wchar_t* text, size_t count);

// Leading base-10 number of the text (0 for null or no digits).
int64_t atoi64(const char* text);
void i64toa(int64_t value, char* destination, unsigned size);
// Text beyond the 32-bit range saturates at INT32_MIN / INT32_MAX.
int32_t pwtoi(const wchar_t* text);
// Not a 64-bit parse: the same 32-bit conversion as pwtoi, widened. "3000000000" gives
// 2147483647; use atoi64 on 8-bit text for the full range.
int64_t pwtoi64(const wchar_t* text);

// Environment query: *required receives the value's size with terminator (0 when unset).
// Returns 0 on success, ERANGE when the buffer is too small, EINVAL on bad arguments.
int pwgetenv(unsigned* required, wchar_t* buffer, unsigned size, const wchar_t* name);

#endif
