// A parameter-group document of any content, read into a setter for one element instance: every outcome
// is a value handed over or one of the library's exceptions, never a crash, a hang or a leak.
#include "StoreMarkup/DocumentFuzzing.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterGroupReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DocumentFuzzing::writeInput(data, size, "input.xml");
    DocumentFuzzing::TouchingSetter setter;
    try {
        Store::XmlExperimentElementParameterGroupReader(Base::String(path, false), &setter).read(L"Tip", L"Piezo", L"");
    } catch (const Base::Exception&) {
    }
    return 0;
}
