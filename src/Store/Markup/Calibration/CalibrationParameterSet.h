#ifndef STORE_CALIBRATIONPARAMETERSET_H
#define STORE_CALIBRATIONPARAMETERSET_H

#include "Base/Core/String.h"

#include <map>
#include <vector>

namespace Base {
class Value;
}

namespace Store {

class CalibrationDeviceParameters;
struct ValueUnit;

// A named set of calibration conditions and device parameters, implemented by the client. The
// values handed to addNewCondition stay the caller's and live during the call only.
class CalibrationParameterSet {
public:
    CalibrationParameterSet();
    CalibrationParameterSet(const CalibrationParameterSet& other);
    CalibrationParameterSet& operator=(const CalibrationParameterSet& other);
    virtual ~CalibrationParameterSet();

    // True for a set that stands for a reference to a set defined elsewhere.
    virtual bool isReference() = 0;
    // Called once on every set of an instrument, right after the instrument made it.
    virtual void setUnbound() = 0;
    virtual void getInformation(Base::String& name, Base::String& description, Base::String& variant) = 0;
    virtual Base::String getSourceFile() = 0;
    // 3: the set also goes to the supplemental document named by getSourceFile.
    virtual int getSourceKind() = 0;
    // Note the order: unit before the limits (a parameter takes it after them).
    virtual void addNewCondition(const Base::String& name, const Base::Value* value, const Base::String& unit,
                                 const Base::Value* minimum, const Base::Value* maximum) = 0;
    virtual CalibrationDeviceParameters* addNewDeviceParameters(const Base::String& device) = 0;
    virtual bool hasConditions() = 0;
    virtual void getConditions(std::vector<ValueUnit>& conditions) = 0;
    virtual bool hasDeviceParameters() = 0;
    virtual void getDeviceParameters(std::map<Base::String, CalibrationDeviceParameters*>& parameters) = 0;
};

}  // namespace Store

#endif
