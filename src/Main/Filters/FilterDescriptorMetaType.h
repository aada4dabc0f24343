#ifndef MAIN_FILTERS_FILTERDESCRIPTORMETATYPE_H
#define MAIN_FILTERS_FILTERDESCRIPTORMETATYPE_H

// The filter in force travels through queued connections as a plain pointer; its owner keeps it
// alive until it is replaced.

#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <QMetaType>

Q_DECLARE_METATYPE(const Store::FilterDescriptor*)

#endif
