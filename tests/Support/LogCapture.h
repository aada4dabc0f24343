#ifndef TESTS_SUPPORT_LOGCAPTURE_H
#define TESTS_SUPPORT_LOGCAPTURE_H

#include "Base/Logging/LogMessage.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Lets a test read what the code under test logged. The first capture of a process sets the
// log manager up with its files in a fresh temporary folder (removed at exit); every capture
// remembers where the files end, so it returns only what was written during its life.
//
// The log file names come from the program's version record: a test program that uses this
// must carry one, e.g. in a file of its own:
//     #include "Platform/Module/VersionRecord.h"
//     KESTRELLE_VERSION_RECORD(MyTests) = KESTRELLE_VERSION_MAGIC "\0"
//         "\\VarFileInfo\\Translation\0" "040904b0\0"
//         "\\StringFileInfo\\040904b0\\ProductName\0" "MyTests\0"
//         "\\StringFileInfo\\040904b0\\ProductVersion\0" "1.0\0" "";
class LogCapture {
public:
    LogCapture();
    // Restores the levels that setLevel changed.
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Writes the package's messages of the category up to the level while the capture lives.
    void setLevel(Base::LogCategory category, const Base::String& package, Base::LogLevel level);

    // The texts of the messages written since the capture began (after "(Level  ) "), of one
    // level only when a level is given. The trace holds the error-log messages as well.
    std::vector<std::string> getTraceMessages() const;
    std::vector<std::string> getErrlogMessages() const;
    std::vector<std::string> getTraceMessages(Base::LogLevel level) const;
    std::vector<std::string> getErrlogMessages(Base::LogLevel level) const;
    // The whole lines, as the file holds them (without CR LF).
    std::vector<std::string> getTraceLines() const;

private:
    std::vector<std::string> getLines(Base::LogCategory category) const;
    std::vector<std::string> getMessages(Base::LogCategory category, int level) const;

    Base::String m_files[2];
    size_t m_offsets[2];
    std::map<std::pair<int, Base::String>, Base::LogLevel> m_savedLevels;
};

#endif
