// A view-system document of any content, read into a view system and written back: every outcome is a
// view system or one of the library's exceptions, never a crash, a hang or a leak.
#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Store/Markup/ViewSystem/XmlViewSystemReader.h"
#include "Store/Markup/ViewSystem/XmlViewSystemWriter.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DocumentFuzzing::writeInput(data, size, "Experiments/input.vsys");
    static const std::string output = DocumentFuzzing::folder() + "/Experiments/output.vsys";
    // Half of the inputs also get the line-slope subtractor's defaults.
    Base::Configuration::getInstance().setValue(L"StoreMarkup.ViewSystemParameters.HackProcessorParameterValues",
                                                size % 2 == 0);
    DocumentFuzzing::TouchingSetter setter;
    DocumentModels::Experiment experiment(setter);
    DocumentModels::ViewSystemFactory factory;
    try {
        Store::XmlViewSystemReader reader(Base::String(path, false), &factory);
        const std::unique_ptr<Store::ViewSystem> viewSystem(reader.read(&experiment));
        Store::XmlViewSystemWriter(Base::String(output, false), viewSystem.get()).write();
    } catch (const Base::Exception&) {
    }
    return 0;
}
