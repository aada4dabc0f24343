/*
 * Gives the abstract classes of the calibration model their defaulted special members out of line,
 * so that classes implementing them can be constructed, copied and destroyed.
 */
#include "Store/Markup/Calibration/CalibrationData.h"
#include "Store/Markup/Calibration/CalibrationDeviceParameters.h"
#include "Store/Markup/Calibration/CalibrationParameterSet.h"

namespace Store {

CalibrationData::CalibrationData() = default;
CalibrationData::CalibrationData(const CalibrationData&) = default;
CalibrationData& CalibrationData::operator=(const CalibrationData&) = default;
CalibrationData::~CalibrationData() = default;

// The base declares no data members, so copying it transfers nothing; whatever a set holds must be
// copied by the implementing class.
CalibrationParameterSet::CalibrationParameterSet() = default;
CalibrationParameterSet::CalibrationParameterSet(const CalibrationParameterSet&) = default;
CalibrationParameterSet& CalibrationParameterSet::operator=(const CalibrationParameterSet&) = default;
CalibrationParameterSet::~CalibrationParameterSet() = default;

CalibrationDeviceParameters::CalibrationDeviceParameters() = default;
CalibrationDeviceParameters::CalibrationDeviceParameters(const CalibrationDeviceParameters&) = default;
CalibrationDeviceParameters& CalibrationDeviceParameters::operator=(const CalibrationDeviceParameters&) = default;
// Virtual, so an implementation deleted through this base type runs its own destructor first.
CalibrationDeviceParameters::~CalibrationDeviceParameters() = default;

}  // namespace Store
