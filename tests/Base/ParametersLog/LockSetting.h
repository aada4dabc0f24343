// Switches "Debug.RaiseLockExceptions" for the tests of this program. The configuration is a
// process-wide singleton read from the user's configuration file, so the program gets a
// configuration folder of its own, with a file that holds the key, before anything reads it.
#ifndef TESTS_BASE_PARAMETERSLOG_LOCKSETTING_H
#define TESTS_BASE_PARAMETERSLOG_LOCKSETTING_H

namespace ParametersLogTests {

void setRaiseLockExceptions(bool raise);

}  // namespace ParametersLogTests

#endif
