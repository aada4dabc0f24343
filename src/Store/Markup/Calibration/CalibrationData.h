#ifndef STORE_CALIBRATIONDATA_H
#define STORE_CALIBRATIONDATA_H

#include "Base/Core/String.h"

#include <map>

namespace Store {

class CalibrationDeviceParameters;
class CalibrationParameterSet;

// The calibration data of devices, implemented by the client of the library: the calibration
// commands fill it element by element, the instrument writer reads it back. Objects that the add
// operations return belong to the implementation.
class CalibrationData {
public:
    CalibrationData();
    CalibrationData(const CalibrationData& other);
    CalibrationData& operator=(const CalibrationData& other);
    virtual ~CalibrationData();

    virtual CalibrationDeviceParameters* addNewDeviceParameters(const Base::String& device) = 0;
    virtual CalibrationParameterSet* addNewParameterSet(const Base::String& name, const Base::String& description,
                                                        const Base::String& variant) = 0;
    virtual void addNewParameterSetRef(const Base::String& name, const Base::String& variant) = 0;
    virtual void getInformation(Base::String& name, Base::String& type, Base::String& variant) = 0;
    // The completed path of the document that the data were read from.
    virtual void setCalibrationReference(const Base::String& path) = 0;
    // Empty when the data are held in the instrument document itself.
    virtual Base::String getCalibrationReference() = 0;
    virtual Base::String getSourceFile() = 0;
    // 3: the data also go to the supplemental document named by getSourceFile.
    virtual int getSourceKind() = 0;
    virtual bool hasDeviceParameters() = 0;
    virtual void getDeviceParameters(std::map<Base::String, CalibrationDeviceParameters*>& parameters) = 0;
    virtual bool hasParameterSets() = 0;
    virtual void getParameterSets(std::map<Base::String, CalibrationParameterSet*>& sets) = 0;
};

}  // namespace Store

#endif
