// A view-system document of any content, read into a view system and written back: every outcome is a
// view system or one of the library's exceptions, never a crash, a hang or a leak.
#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Store/Markup/ViewSystem/XmlViewSystemReader.h"
#include "Store/Markup/ViewSystem/XmlViewSystemWriter.h"

#include <filesystem>
#include <fstream>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The line-slope subtractor's defaults are set too, from the program's configuration file.
    static const bool configured = [] {
        DocumentFuzzing::writeInput(nullptr, 0, "Experiments/input.vsys");
        ::setenv("XDG_CONFIG_HOME", (DocumentFuzzing::folder() + "/config").c_str(), 1);
        const std::filesystem::path folder(
            Base::Configuration::getInstance().getApplicationDataPath().getString(false));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "DocumentFuzzing.cfg")
            << "StoreMarkup.ViewSystemParameters.HackProcessorParameterValues = true\n";
        return true;
    }();
    (void)configured;
    const std::string path = DocumentFuzzing::writeInput(data, size, "Experiments/input.vsys");
    static const std::string output = DocumentFuzzing::folder() + "/Experiments/output.vsys";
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
