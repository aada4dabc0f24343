#ifndef TESTS_BASE_FILES_FILETIMES_H
#define TESTS_BASE_FILES_FILETIMES_H

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

// Sets a file's modification time to the given local calendar time or to seconds since 1970.
inline void setModificationTime(const std::string& path, time_t seconds)
{
    struct timespec times[2];
    times[0].tv_sec = seconds;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline time_t localSeconds(int year, int month, int day, int hour, int minute, int second)
{
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

#endif
