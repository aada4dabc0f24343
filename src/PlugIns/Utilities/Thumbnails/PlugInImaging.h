#ifndef PLUGINUTILITIES_PLUGINIMAGING_H
#define PLUGINUTILITIES_PLUGINIMAGING_H

// Selects the plug-in library's copy of the shared imaging code (PlugIn::ColorMap, messages under
// "No package"): included by the plug-in library's headers before any header of src/Main/Imaging, so
// that their users see the names the library was built with. A file that also included the program's
// copy first would not compile (PlugIn::ColorMap missing) rather than mix the two.
#ifndef KESTRELLE_IMAGING_PLUGIN_COPY
#define KESTRELLE_IMAGING_PLUGIN_COPY
#endif

#endif
