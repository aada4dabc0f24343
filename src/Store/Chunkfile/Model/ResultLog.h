#ifndef STORE_RESULTLOG_H
#define STORE_RESULTLOG_H

#include "Base/Logging/LogManager.h"
#include "Store/Markup/Core/PackageName.h"

// Log and trace lines of the result-file library: package "Store", text after "Store (Result) : ".
// As with every log call site, nothing is built unless the line is wanted.
#define STORE_RESULT_ERRLOG(level, text) BASE_ERRLOG(::Store::getPackageName(), (level), L"Store (Result) : " << text)
#define STORE_RESULT_TRACE(level, text) BASE_TRACE(::Store::getPackageName(), (level), L"Store (Result) : " << text)

#endif
