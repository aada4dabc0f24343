// An instrument document of any content, with the calibration documents it refers to: every outcome is
// an instrument or one of the library's exceptions, never a crash, a hang or a leak.
#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Instrument/XmlInstrumentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DocumentFuzzing::writeInput(data, size, "Instruments/input.xml");
    DocumentModels::InstrumentFactory factory;
    try {
        delete Store::XmlInstrumentReader(Base::String(path, false), &factory).read();
    } catch (const Base::Exception&) {
    }
    return 0;
}
