// The test program's version record, which names its log files, and its configuration: a file in a
// temporary application-data folder, in place before anything reads the configuration.
#include "Support/TestProgramConfiguration.h"

KESTRELLE_TEST_PROGRAM_RECORD(ImageOutNoFormatsTests, "ImageOut Test Company");

namespace {

struct ImageOutNoFormatsConfiguration : TestProgramConfiguration {
    ImageOutNoFormatsConfiguration() : TestProgramConfiguration("ImageOut Test Company", "ImageOutNoFormatsTests")
    {
        write("Monitoring.HeartBeat.Start = false\n");
    }
};

const ImageOutNoFormatsConfiguration configuration;

}  // namespace
