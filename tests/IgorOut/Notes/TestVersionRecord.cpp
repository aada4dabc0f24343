// The version record of the test program, which names its log and configuration files, and the
// program's configuration folder.
#include "IgorOut/IgorOutTestSupport.h"
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(IgorOutNotesTests, "IgorOut Test Company");

IGOROUT_TEST_CONFIGURATION
