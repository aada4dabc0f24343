// The module's one export: the session makes the plug-in through it and deletes it when it unloads.
// A construction that throws releases the memory, and the exception reaches the host.
#include "PlugIns/VamasOut/PlugIn/VamasOut.h"

KESTRELLE_PLUGIN_FACTORY
{
    return new PlugIn::VamasOut();
}
