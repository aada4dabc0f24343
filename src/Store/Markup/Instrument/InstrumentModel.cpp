/*
 * Defines the special members of the instrument model's base classes, each with its default
 * behaviour. The headers only declare them, so classes that derive from these need this unit at
 * link time. Defaulted copying goes member by member: a raw pointer added to one of the classes
 * would be shared between the copies, not duplicated.
 */
#include "Store/Markup/Instrument/ForeignDevice.h"
#include "Store/Markup/Instrument/ImageSet.h"
#include "Store/Markup/Instrument/Instrument.h"
#include "Store/Markup/Instrument/InstrumentCalibrationInfo.h"
#include "Store/Markup/Instrument/InstrumentFactory.h"
#include "Store/Markup/Instrument/PhysicalDevice.h"

namespace Store {

Instrument::Instrument() = default;
Instrument::Instrument(const Instrument&) = default;
Instrument& Instrument::operator=(const Instrument&) = default;
Instrument::~Instrument() = default;

ImageSet::ImageSet() = default;
ImageSet::ImageSet(const ImageSet&) = default;
ImageSet& ImageSet::operator=(const ImageSet&) = default;
ImageSet::~ImageSet() = default;

ForeignDevice::ForeignDevice() = default;
ForeignDevice::ForeignDevice(const ForeignDevice&) = default;
ForeignDevice& ForeignDevice::operator=(const ForeignDevice&) = default;
ForeignDevice::~ForeignDevice() = default;

PhysicalDevice::PhysicalDevice() = default;
PhysicalDevice::PhysicalDevice(const PhysicalDevice&) = default;
PhysicalDevice& PhysicalDevice::operator=(const PhysicalDevice&) = default;
// Virtual in the header, so a client's device can be deleted through a PhysicalDevice pointer.
PhysicalDevice::~PhysicalDevice() = default;

InstrumentFactory::InstrumentFactory() = default;
InstrumentFactory::InstrumentFactory(const InstrumentFactory&) = default;
InstrumentFactory& InstrumentFactory::operator=(const InstrumentFactory&) = default;
// Not virtual, unlike the destructor of PhysicalDevice; a client's factory is destroyed through
// its own type.
InstrumentFactory::~InstrumentFactory() = default;

InstrumentCalibrationInfo::InstrumentCalibrationInfo() = default;
InstrumentCalibrationInfo::InstrumentCalibrationInfo(const InstrumentCalibrationInfo&) = default;
InstrumentCalibrationInfo& InstrumentCalibrationInfo::operator=(const InstrumentCalibrationInfo&) = default;
InstrumentCalibrationInfo::~InstrumentCalibrationInfo() = default;

}  // namespace Store
