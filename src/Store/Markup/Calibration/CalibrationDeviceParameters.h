#ifndef STORE_CALIBRATIONDEVICEPARAMETERS_H
#define STORE_CALIBRATIONDEVICEPARAMETERS_H

#include "Base/Core/String.h"

#include <vector>

namespace Base {
class Value;
}

namespace Store {

struct ValueUnit;

// The calibration of one device: a transfer function with parameters, or data in a named format.
// Implemented by the client; the values handed to addNewParameter live during the call only.
class CalibrationDeviceParameters {
public:
    CalibrationDeviceParameters();
    CalibrationDeviceParameters(const CalibrationDeviceParameters& other);
    CalibrationDeviceParameters& operator=(const CalibrationDeviceParameters& other);
    virtual ~CalibrationDeviceParameters();

    virtual void getDevice(Base::String& device) = 0;
    virtual void addNewParameter(const Base::String& name, const Base::Value* value, const Base::Value* minimum,
                                 const Base::Value* maximum, const Base::String& unit) = 0;
    virtual void setTransferFunction(const Base::String& name) = 0;
    virtual bool hasTransferFunction() = 0;
    // Whether the block is written to a supplemental document.
    virtual bool isSupplemental() = 0;
    virtual void setSupplemental(bool supplemental) = 0;
    virtual void getParameters(std::vector<ValueUnit>& parameters) = 0;
    virtual bool hasParameters() = 0;
    virtual int getParameterCount() = 0;
    virtual const Base::String& getTransferFunction() = 0;
    virtual const Base::String& getDataFormat() = 0;
    // Empty for a block with a transfer function.
    virtual const Base::String& getDataContent() = 0;
    virtual void setDataFormat(const Base::String& format) = 0;
    virtual void setDataContent(const Base::String& content) = 0;
};

}  // namespace Store

#endif
