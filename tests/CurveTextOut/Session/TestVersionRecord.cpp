// The version record of the test program, which names its log and configuration files, and the
// program's configuration folder.
#include "CurveTextOut/CurveTextOutTestSupport.h"
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(CurveTextOutSessionTests, "CurveTextOut Test Company");

CURVETEXTOUT_TEST_CONFIGURATION
