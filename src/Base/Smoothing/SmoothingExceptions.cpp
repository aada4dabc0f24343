#include "Base/Smoothing/SmoothingExceptions.h"

namespace Base {

SavitzkyGolayException::SavitzkyGolayException(const String& message) : Exception(message)
{
}

// Out of line so that the types' identities live in the base library only.
SavitzkyGolayException::~SavitzkyGolayException() = default;

MCDCalibratorException::MCDCalibratorException(const String& message) : Exception(message)
{
}

MCDCalibratorException::~MCDCalibratorException() = default;

}  // namespace Base
