#ifndef PLUGINUTILITIES_PIXMAPFAILURES_H
#define PLUGINUTILITIES_PIXMAPFAILURES_H

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Core/String.h"
#include "Base/Logging/LogManager.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"

#include <QString>

#include <string>

namespace PlugIn {

// How the pixmap creators and the exporter fail: the trace text with its source line, the error-log
// text, then the exception with the error-log text.
template <class ExceptionType> [[noreturn]] void failPixmap(const wchar_t* traceText, const wchar_t* logText, int line)
{
    BASE_TRACE(getPackageName(), Base::Error, traceText << L" - line " << line << L" in PixmapFactory");
    BASE_ERRLOG(getPackageName(), Base::Error, logText);
    throw ExceptionType(Base::String(logText));
}

template <class ExceptionType> [[noreturn]] void failPixmap(const std::wstring& text, int line)
{
    failPixmap<ExceptionType>(text.c_str(), text.c_str(), line);
}

inline QString toQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// The parameter's value as a number (an empty text reads as 0); null when the entry lacks it.
const Kestrelle::Session::Parameter* findParameter(const AxisEntry* entry, const std::wstring& name);
double readNumber(const Kestrelle::Session::Parameter& parameter);

}  // namespace PlugIn

#endif
