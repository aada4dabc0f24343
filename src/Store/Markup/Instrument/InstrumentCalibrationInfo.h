#ifndef STORE_INSTRUMENTCALIBRATIONINFO_H
#define STORE_INSTRUMENTCALIBRATIONINFO_H

#include "Base/Core/String.h"

namespace Store {

// Which calibration data set and parameter set of an instrument an experiment uses.
class InstrumentCalibrationInfo {
public:
    InstrumentCalibrationInfo();
    InstrumentCalibrationInfo(const InstrumentCalibrationInfo& other);
    InstrumentCalibrationInfo& operator=(const InstrumentCalibrationInfo& other);
    ~InstrumentCalibrationInfo();

    Base::String dataSet;
    Base::String parameterSet;
    Base::String dataSetVariant;
    Base::String parameterSetVariant;
};

}  // namespace Store

#endif
