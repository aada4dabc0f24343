#ifndef PLUGINUTILITIES_ESPDATAEXCEPTION_H
#define PLUGINUTILITIES_ESPDATAEXCEPTION_H

#include "Base/Core/Exception.h"

namespace PlugIn {

// The raw values of an electron-spectroscopy bricklet cannot be dealt to its records.
class ESpDataException : public Base::Exception {
public:
    explicit ESpDataException(const Base::String& message) : Base::Exception(message) { }
};

}  // namespace PlugIn

#endif
