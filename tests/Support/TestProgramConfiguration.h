#ifndef TESTS_SUPPORT_TESTPROGRAMCONFIGURATION_H
#define TESTS_SUPPORT_TESTPROGRAMCONFIGURATION_H

#include "Platform/Module/VersionRecord.h"
#include "Support/TemporaryFolder.h"

#include <cstdlib>
#include <string>

// The version record of a test program: its company and product names name its log files and its
// configuration file.
#define KESTRELLE_TEST_PROGRAM_RECORD(program, company)                                                                \
    KESTRELLE_VERSION_RECORD(program) =                                                                                \
        KESTRELLE_VERSION_MAGIC "\0"                                                                                   \
                                "\\VarFileInfo\\Translation\0"                                                         \
                                "040904b0\0"                                                                           \
                                "\\StringFileInfo\\040904b0\\CompanyName\0" company "\0"                               \
                                "\\StringFileInfo\\040904b0\\ProductName\0" #program "\0"                              \
                                "\\StringFileInfo\\040904b0\\ProductVersion\0"                                         \
                                "1.0.0\0"                                                                              \
                                ""

// A test program's configuration: a file in a temporary application-data folder. Made as a static
// object of the program, so that it is in place before anything reads the configuration.
class TestProgramConfiguration {
public:
    TestProgramConfiguration(const std::string& company, const std::string& program)
        : m_file(folder.file("config/" + company + "/" + program + "/" + program + ".cfg"))
    {
        ::setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
    }

    void write(const std::string& lines) const { writeTextFile(m_file, lines); }

    TemporaryFolder folder;

private:
    std::string m_file;
};

#endif
