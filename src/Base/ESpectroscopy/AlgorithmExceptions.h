#ifndef BASE_UTILITIES_ALGORITHMEXCEPTIONS_H
#define BASE_UTILITIES_ALGORITHMEXCEPTIONS_H

#include "Base/Core/Exception.h"

namespace Base {

// Thrown by the dispersion corrector when its input record is unusable.
class DispersionCorrectorException : public Exception {
public:
    explicit DispersionCorrectorException(const String& message);
    ~DispersionCorrectorException() override;
};

}  // namespace Base

#endif
