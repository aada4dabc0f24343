#ifndef STORE_PHYSICALDEVICE_H
#define STORE_PHYSICALDEVICE_H

#include "Base/Core/String.h"

#include <vector>

namespace Base {
class Value;
}

namespace Store {

// A device with a value kind, a unit and an optional range, bound to a device and to dependent
// devices; implemented by the client.
class PhysicalDevice {
public:
    PhysicalDevice();
    PhysicalDevice(const PhysicalDevice& other);
    PhysicalDevice& operator=(const PhysicalDevice& other);
    virtual ~PhysicalDevice();

    virtual void setDevice(const Base::String& device) = 0;
    virtual void addNewDependentDevice(const Base::String& device) = 0;
    // Sets all five outputs; the values stay the device's, minimum and maximum are null when absent.
    virtual void getInformation(Base::String& name, const Base::Value*& valueKind, Base::String& unit,
                                const Base::Value*& minimum, const Base::Value*& maximum) = 0;
    virtual Base::String getDevice() = 0;
    virtual void getDependentDevices(std::vector<Base::String>& devices) = 0;
    virtual bool hasDependentDevices() = 0;
    virtual int getDependentDeviceCount() = 0;
    // False makes the writer mark the device as incomplete.
    virtual bool isComplete() = 0;
};

}  // namespace Store

#endif
