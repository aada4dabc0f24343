// The module's one export: the session makes the plug-in through it and deletes it when it unloads.
#include "PlugIns/Duduvarur/PlugIn/Duduvarur.h"

#include <new>

KESTRELLE_PLUGIN_FACTORY
{
    return new (std::nothrow) PlugIn::Duduvarur();
}
