#ifndef STORE_INSTRUMENT_H
#define STORE_INSTRUMENT_H

#include "Base/Core/String.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Base {
class Value;
}

namespace Store {

class CalibrationData;
class CalibrationParameterSet;
class ForeignDevice;
class ImageSet;
class PhysicalDevice;

// The instrument of an instrument document, implemented by the client of the library: the reader
// builds it through the add operations, in document order, the writer walks it through the
// queries. Everything the add operations make belongs to the implementation. The attribute words
// of the enumerations are those of AttributeNameResolver.
class Instrument {
public:
    // The value kind of a device.
    enum Value : int32_t {
        ValueBoolean = 0,
        ValueDouble = 1,
        ValueInteger2 = 2,
        ValueUinteger2 = 3,
        ValueInteger3 = 4,
        ValueUinteger3 = 5,
        ValueInteger4 = 6,
        ValueUinteger4 = 7,
        ValueInteger8 = 8,
        ValueUinteger8 = 9,
        ValueInteger16 = 10,
        ValueUinteger16 = 11,
        ValueInteger20 = 12,
        ValueUinteger20 = 13,
        ValueInteger32 = 14,
        ValueUinteger32 = 15,
        ValueInteger64 = 16,
        ValueUinteger64 = 17,
        ValueString = 18,
        ValueRef = 19
    };
    // The direction of a foreign device.
    enum Direction : int32_t { DirectionInput = 0, DirectionOutput = 1, DirectionOutputNoRead = 2, DirectionNone = 3 };

    Instrument();
    Instrument(const Instrument& other);
    Instrument& operator=(const Instrument& other);
    virtual ~Instrument();

    // The value kind lives during the call only (keep a clone); minimum and maximum, when not null,
    // are new values that pass to the instrument.
    virtual PhysicalDevice* addNewPhysicalDevice(const Base::String& name, const Base::Value* valueKind,
                                                 const Base::String& unit, Base::Value* minimum,
                                                 Base::Value* maximum) = 0;
    virtual ForeignDevice* addNewForeignDevice(const Base::String& name, const Base::String& driver,
                                               const Value& alignment, int32_t minimum, int32_t maximum,
                                               int32_t resolution, const Direction& direction) = 0;
    virtual CalibrationData* addNewCalibrationData(const Base::String& name, const Base::String& type,
                                                   const Base::String& variant) = 0;
    virtual CalibrationParameterSet* addNewParameterSet(const Base::String& name, const Base::String& description,
                                                        const Base::String& variant) = 0;
    // The type is the board type code as the document writes it.
    virtual void addNewBoard(const Base::String& name, const Base::String& type) = 0;
    virtual void getImageSets(std::vector<ImageSet*>& imageSets) = 0;
    // The texts as the document gives them; ordinalNumber may be empty.
    virtual ImageSet* addNewImageSet(const Base::String& name, const Base::String& boardType,
                                     const Base::String& ordinalNumber) = 0;
    // Note the order: manufacturer before description (the factory takes them the other way round).
    virtual void getInformation(Base::String& name, Base::String& version, Base::String& type,
                                Base::String& manufacturer, Base::String& description, Base::String& communication,
                                Base::String& fileName) = 0;
    virtual bool hasPhysicalDevices() = 0;
    // Ascending by board type code.
    virtual void getBoardMap(std::map<uint32_t, Base::String>& boards) = 0;
    virtual void getPhysicalDevices(std::vector<PhysicalDevice*>& devices) = 0;
    virtual bool hasForeignDevices() = 0;
    virtual void getForeignDevices(std::vector<ForeignDevice*>& devices) = 0;
    virtual bool hasCalibrationData() = 0;
    virtual void getCalibrationData(std::vector<CalibrationData*>& data) = 0;
    virtual bool hasParameterSets() = 0;
    // Ascending by name.
    virtual std::map<Base::String, CalibrationParameterSet*>& getParameterSets() = 0;
};

}  // namespace Store

#endif
