// An element-parameters document of any content, read into a setter: every outcome is a value handed over
// or one of the library's exceptions, never a crash, a hang or a leak.
#include "StoreMarkup/DocumentFuzzing.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DocumentFuzzing::writeInput(data, size, "input.expp");
    DocumentFuzzing::TouchingSetter setter;
    try {
        Store::XmlExperimentElementParameterReader(Base::String(path, false), &setter).read();
    } catch (const Base::Exception&) {
    }
    return 0;
}
