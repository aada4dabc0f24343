#ifndef STORE_FOREIGNDEVICE_H
#define STORE_FOREIGNDEVICE_H

#include "Store/Markup/Instrument/Instrument.h"

#include "Base/Core/String.h"

#include <cstdint>

namespace Store {

// A device driven by a named driver, with an integer range and a direction; implemented by the
// client.
class ForeignDevice {
public:
    ForeignDevice();
    ForeignDevice(const ForeignDevice& other);
    ForeignDevice& operator=(const ForeignDevice& other);
    virtual ~ForeignDevice();

    virtual void addNewExperimentElement(const Base::String& elementType) = 0;
    virtual void getInformation(Base::String& name, Base::String& driver, Instrument::Value& alignment,
                                int32_t& minimum, int32_t& maximum, int32_t& resolution,
                                Instrument::Direction& direction) = 0;
    virtual int32_t getExperimentElementCount() = 0;
    virtual Base::String getExperimentElement(int32_t index) = 0;
};

}  // namespace Store

#endif
