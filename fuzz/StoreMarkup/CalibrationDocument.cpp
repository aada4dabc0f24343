// A calibration document of any content, with whatever it refers to: every outcome is filled
// calibration data or one of the library's exceptions, never a crash, a hang or a leak.
#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Calibration/XmlCalibrationDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DocumentFuzzing::writeInput(data, size, "Instruments/input.xml");
    DocumentModels::CalibrationData calibration;
    try {
        Store::XmlCalibrationDataReader().read(Base::String(path, false), &calibration);
    } catch (const Base::Exception&) {
    }
    return 0;
}
