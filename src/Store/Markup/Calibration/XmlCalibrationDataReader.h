#ifndef STORE_XMLCALIBRATIONDATAREADER_H
#define STORE_XMLCALIBRATIONDATAREADER_H

#include "Store/Markup/Calibration/CalibrationDataReader.h"
#include "Store/Markup/Calibration/XmlCalibrationDataInfo.h"
#include "Store/Markup/Core/XmlPlatform.h"

#include <memory>

namespace Store {

// Validates a calibration document against its schema and hands its elements to the calibration
// commands, which fill the model.
class XmlCalibrationDataReader : public CalibrationDataReader {
public:
    XmlCalibrationDataReader();
    ~XmlCalibrationDataReader() override;

    XmlCalibrationDataReader(const XmlCalibrationDataReader&) = delete;
    XmlCalibrationDataReader& operator=(const XmlCalibrationDataReader&) = delete;

    // Throws StoreException or XmlReadException; a document that does not validate reaches no
    // model operation.
    CalibrationData* read(const Base::String& fileName, CalibrationData* data) override;
    // The context of the latest read, null before the first.
    virtual XmlCalibrationDataInfo* getInfo();

private:
    XmlPlatform m_platform;
    std::unique_ptr<XmlCalibrationDataInfo> m_info;
};

}  // namespace Store

#endif
