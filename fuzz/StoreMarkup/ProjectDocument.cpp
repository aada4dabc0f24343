// A project document of any content, with the experiment documents it names: every outcome is a project
// or one of the library's exceptions, never a crash, a hang or a leak. The experiments folder beside the
// input holds an experiment and its structure, which the seeds name.
#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"
#include "StoreMarkup/WorkspaceFuzzing.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/ProjectDocument/XmlProjectReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WorkspaceFuzzing::writeCompanions();
    const std::string path = DocumentFuzzing::writeInput(data, size, "Work/Projects/input.xml");
    WorkspaceFuzzing::Factories factories;
    try {
        Store::XmlProjectReader reader(Base::String(path, false), nullptr, &factories.projects, &factories.experiments,
                                       &factories.structures, &factories.viewSystems);
        reader.read();
    } catch (const Base::Exception&) {
    }
    return 0;
}
