/*
 * Builds and copies the context that a calibration read hands down from node to node. Copies are
 * memberwise: the strings are duplicated, while the pointers lead to the same model objects, which
 * no copy deletes.
 */
#include "Store/Markup/Calibration/XmlCalibrationDataInfo.h"

namespace Store {

XmlCalibrationDataInfo::XmlCalibrationDataInfo() = default;

// Both section pointers keep their null defaults, so a read begins outside any section.
XmlCalibrationDataInfo::XmlCalibrationDataInfo(CalibrationData* data, const Base::String& file,
                                               const Base::String& folder)
    : fileName(file), directory(folder), calibrationData(data)
{
}

XmlCalibrationDataInfo::XmlCalibrationDataInfo(CalibrationData* data, const Base::String& file,
                                               const Base::String& folder, CalibrationParameterSet* set,
                                               CalibrationDeviceParameters* parameters)
    : fileName(file), directory(folder), calibrationData(data), deviceParameters(parameters), parameterSet(set)
{
}

XmlCalibrationDataInfo::XmlCalibrationDataInfo(const XmlCalibrationDataInfo& other) = default;
XmlCalibrationDataInfo& XmlCalibrationDataInfo::operator=(const XmlCalibrationDataInfo& other) = default;
XmlCalibrationDataInfo::~XmlCalibrationDataInfo() = default;

}  // namespace Store
