#ifndef STORE_CALIBRATIONDATAREADER_H
#define STORE_CALIBRATIONDATAREADER_H

#include "Base/Core/String.h"

namespace Store {

class CalibrationData;

// Reads a calibration document into the caller's model.
class CalibrationDataReader {
public:
    CalibrationDataReader();
    CalibrationDataReader(const CalibrationDataReader& other);
    CalibrationDataReader& operator=(const CalibrationDataReader& other);
    virtual ~CalibrationDataReader();

    // Reads the document (a bare name is looked for in the "Instruments" folder) into `data` and
    // returns `data`.
    virtual CalibrationData* read(const Base::String& fileName, CalibrationData* data) = 0;
};

class CalibrationDataReaderFactory {
public:
    CalibrationDataReaderFactory();
    CalibrationDataReaderFactory(const CalibrationDataReaderFactory& other);
    CalibrationDataReaderFactory& operator=(const CalibrationDataReaderFactory& other);
    virtual ~CalibrationDataReaderFactory();

    // A new reader; the caller deletes it.
    virtual CalibrationDataReader* createFileCalibrationDataReader();
};

}  // namespace Store

#endif
