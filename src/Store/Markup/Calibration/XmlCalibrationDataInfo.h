#ifndef STORE_XMLCALIBRATIONDATAINFO_H
#define STORE_XMLCALIBRATIONDATAINFO_H

#include "Base/Core/String.h"

namespace Store {

class CalibrationData;
class CalibrationDeviceParameters;
class CalibrationParameterSet;

// The context of one calibration read, copied into every node: what a command sets in its node's
// copy reaches that element's descendants only.
class XmlCalibrationDataInfo {
public:
    XmlCalibrationDataInfo();
    XmlCalibrationDataInfo(CalibrationData* data, const Base::String& file, const Base::String& folder);
    XmlCalibrationDataInfo(CalibrationData* data, const Base::String& file, const Base::String& folder,
                           CalibrationParameterSet* set, CalibrationDeviceParameters* parameters);
    XmlCalibrationDataInfo(const XmlCalibrationDataInfo& other);
    XmlCalibrationDataInfo& operator=(const XmlCalibrationDataInfo& other);
    virtual ~XmlCalibrationDataInfo();

    void setDeviceParameters(CalibrationDeviceParameters* parameters) { deviceParameters = parameters; }
    void setParameterSet(CalibrationParameterSet* set) { parameterSet = set; }
    Base::String getFileName() const { return fileName; }

    // The completed path of the document being read, and its folder.
    Base::String fileName;
    Base::String directory;
    CalibrationData* calibrationData = nullptr;
    // The sections being read; null outside them.
    CalibrationDeviceParameters* deviceParameters = nullptr;
    CalibrationParameterSet* parameterSet = nullptr;
};

}  // namespace Store

#endif
