// One application object for the whole program, in its own application data folder, with the test
// plug-in Alpha installed before it starts (so that the session has a plug-in module).
#include "Support/PlugInInstallation.h"
#include "Support/TestApplication.h"

namespace {

PlugInInstallation& installation()
{
    static PlugInInstallation installed;
    return installed;
}

const bool installedAlpha = (installation().install("Alpha"), true);
const bool registered = TestApplication::registerEnvironment();

}  // namespace
