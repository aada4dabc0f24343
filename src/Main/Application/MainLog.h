#ifndef MAIN_MAINLOG_H
#define MAIN_MAINLOG_H

#include "Base/Core/String.h"

#include <QString>
#include <QtGlobal>

namespace Main {

// The package under which the program logs: "Main".
const Base::String& getPackageName();

// Routes Qt's own messages into the log (any thread): debug and warning messages to the trace at
// Info and Warning, critical and fatal ones to the error log at Error and Failure, anything else to
// the trace at Success, all under package "Qt".
void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);

}  // namespace Main

namespace Qt {

// The package of Qt's own messages: "Qt".
const Base::String& getPackageName();

}  // namespace Qt

#endif
