#ifndef FOUNDATION_FOUNDATIONLOG_H
#define FOUNDATION_FOUNDATIONLOG_H

#include "Base/Core/String.h"

namespace Kestrelle {

// The package under which the session library logs: "Foundation". It exists from the moment the
// library is loaded, so the export thread can log at any time.
const Base::String& getPackageName();

// The text of the exception being handled (inside a catch block), for the log: the message of a
// Base::Exception, what() of a standard exception, "unknown exception" for anything else.
Base::String describeCurrentException();

}  // namespace Kestrelle

#endif
