#ifndef TESTS_SUPPORT_TESTDATA_H
#define TESTS_SUPPORT_TESTDATA_H

#include <cstdlib>
#include <string>

// The path of a fixture below tests/data: from KESTRELLE_TEST_DATA (set by ctest), else the source tree's
// folder that the build knows.
inline std::string testDataPath(const std::string& relative)
{
    const char* configured = std::getenv("KESTRELLE_TEST_DATA");
    const std::string root = configured != nullptr && configured[0] != '\0' ? configured : KESTRELLE_TEST_DATA_DIR;
    return root + "/" + relative;
}

#endif
