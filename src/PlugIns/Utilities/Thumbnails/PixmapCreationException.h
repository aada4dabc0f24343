#ifndef PLUGINUTILITIES_PIXMAPCREATIONEXCEPTION_H
#define PLUGINUTILITIES_PIXMAPCREATIONEXCEPTION_H

#include "Base/Core/Exception.h"

namespace PlugIn {

// A bricklet whose pixmaps cannot be made.
class PixmapCreationException : public Base::Exception {
public:
    explicit PixmapCreationException(const Base::String& message) : Base::Exception(message) { }
};

}  // namespace PlugIn

#endif
