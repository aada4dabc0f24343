// The version record of the test program, which names its log and configuration files, and the
// program's configuration folder.
#include "Duduvarur/DuduvarurTestSupport.h"
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(DuduvarurFlatFileTests, "Duduvarur Test Company");

DUDUVARUR_TEST_CONFIGURATION
