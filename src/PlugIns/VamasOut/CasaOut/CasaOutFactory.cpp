// The module's one export: the session makes the plug-in through it, at load, and deletes it when it
// unloads.
#include "PlugIns/VamasOut/CasaOut/CasaOut.h"

#include <new>

KESTRELLE_PLUGIN_FACTORY
{
    return new (std::nothrow) PlugIn::CasaOut();
}
