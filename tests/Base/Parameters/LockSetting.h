// Switches "Debug.RaiseLockExceptions" for the tests of this program. The configuration is a
// process-wide singleton read from the user's configuration file, so the program gets a
// configuration folder of its own, with a file that holds the key, before anything reads it.
#ifndef TESTS_BASE_PARAMETERS_LOCKSETTING_H
#define TESTS_BASE_PARAMETERS_LOCKSETTING_H

namespace ParameterTests {

void setRaiseLockExceptions(bool raise);

// Raises lock exceptions for the lifetime of the object.
class RaisingLockExceptions {
public:
    RaisingLockExceptions() { setRaiseLockExceptions(true); }
    ~RaisingLockExceptions() { setRaiseLockExceptions(false); }
    RaisingLockExceptions(const RaisingLockExceptions&) = delete;
    RaisingLockExceptions& operator=(const RaisingLockExceptions&) = delete;
};

}  // namespace ParameterTests

#endif
