#ifndef BASE_UTILITIES_SMOOTHINGEXCEPTIONS_H
#define BASE_UTILITIES_SMOOTHINGEXCEPTIONS_H

#include "Base/Core/Exception.h"

namespace Base {

// Thrown by the Savitzky-Golay filter when its record cannot be filtered.
class SavitzkyGolayException : public Exception {
public:
    explicit SavitzkyGolayException(const String& message);
    ~SavitzkyGolayException() override;
};

// Thrown by the multi-channel-detector calibration on bad input or when its smoothing fails.
class MCDCalibratorException : public Exception {
public:
    explicit MCDCalibratorException(const String& message);
    ~MCDCalibratorException() override;
};

}  // namespace Base

#endif
