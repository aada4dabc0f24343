// An experiment-structure document of any content, with whatever it includes: every outcome is a
// structure or one of the library's exceptions, never a crash, a hang or a leak.
#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Structure/XmlExperimentStructureReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DocumentFuzzing::writeInput(data, size, "Experiments/input.xml");
    DocumentModels::StructureFactory factory;
    try {
        delete Store::XmlExperimentStructureReader(Base::String(path, false), &factory, L"a", L"b").read();
    } catch (const Base::Exception&) {
    }
    return 0;
}
