#ifndef PLUGINUTILITIES_BRICKLETPROCEXCEPTION_H
#define PLUGINUTILITIES_BRICKLETPROCEXCEPTION_H

#include "Base/Core/Exception.h"

namespace PlugIn {

// A bricklet of the export selection that the plug-in library cannot process.
class BrickletProcException : public Base::Exception {
public:
    explicit BrickletProcException(const Base::String& message) : Base::Exception(message) { }
};

}  // namespace PlugIn

#endif
