#include "Base/ESpectroscopy/AlgorithmExceptions.h"

namespace Base {

DispersionCorrectorException::DispersionCorrectorException(const String& message) : Exception(message)
{
}

// Out of line so that the type's identity lives in the base library only.
DispersionCorrectorException::~DispersionCorrectorException() = default;

}  // namespace Base
