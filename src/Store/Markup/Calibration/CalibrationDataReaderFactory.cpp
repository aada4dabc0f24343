/*
 * Implements the abstract reader's special members and the factory that chooses its concrete
 * class, so callers obtain an XML reader while knowing only the CalibrationDataReader type.
 */
#include "Store/Markup/Calibration/CalibrationDataReader.h"
#include "Store/Markup/Calibration/XmlCalibrationDataReader.h"

namespace Store {

CalibrationDataReader::CalibrationDataReader() = default;
CalibrationDataReader::CalibrationDataReader(const CalibrationDataReader&) = default;
CalibrationDataReader& CalibrationDataReader::operator=(const CalibrationDataReader&) = default;
CalibrationDataReader::~CalibrationDataReader() = default;

CalibrationDataReaderFactory::CalibrationDataReaderFactory() = default;
CalibrationDataReaderFactory::CalibrationDataReaderFactory(const CalibrationDataReaderFactory&) = default;
CalibrationDataReaderFactory& CalibrationDataReaderFactory::operator=(const CalibrationDataReaderFactory&) = default;
CalibrationDataReaderFactory::~CalibrationDataReaderFactory() = default;

CalibrationDataReader* CalibrationDataReaderFactory::createFileCalibrationDataReader()
{
    // The raw pointer hands ownership to the caller; deleting it through the base type is well
    // defined because ~CalibrationDataReader is virtual.
    return new XmlCalibrationDataReader();
}

}  // namespace Store
