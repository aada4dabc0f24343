#ifndef MAIN_IMAGING_IMAGINGNAMES_H
#define MAIN_IMAGING_IMAGINGNAMES_H

// The imaging code is compiled into the program and a second time into the plug-in library, which
// defines KESTRELLE_IMAGING_PLUGIN_COPY. The program's copy has its colour maps in namespace Gui and
// logs under the package "Gui"; the plug-in library's copy has them in namespace PlugIn and logs under
// the base library's default package ("No package"). The plug-in copy's other names keep their
// spelling but lie in an inline namespace, so that a program linking both libraries (a benchmark, a
// test of both) gets two distinct sets of symbols instead of two definitions of one.

#include "Base/Core/String.h"

#ifdef KESTRELLE_IMAGING_PLUGIN_COPY
#include "Base/Core/PackageName.h"
#define KESTRELLE_COLOR_MAP_NAMESPACE PlugIn
#define KESTRELLE_IMAGING_BEGIN inline namespace PlugInCopy {
#define KESTRELLE_IMAGING_END }
#define KESTRELLE_IMAGING_PACKAGE (::getPackageName())
#else
#define KESTRELLE_COLOR_MAP_NAMESPACE Gui
#define KESTRELLE_IMAGING_BEGIN
#define KESTRELLE_IMAGING_END
#define KESTRELLE_IMAGING_PACKAGE (::Base::String(L"Gui"))
#endif

#endif
