// A session document of any content, with the project and experiment documents it names: every outcome
// is a session or one of the library's exceptions, never a crash, a hang or a leak. The projects folder
// beside the input holds a project, which the seeds name.
#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"
#include "StoreMarkup/WorkspaceFuzzing.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/SessionDocument/XmlSessionReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WorkspaceFuzzing::writeCompanions();
    const std::string path = DocumentFuzzing::writeInput(data, size, "Work/input.xml");
    WorkspaceFuzzing::Factories factories;
    try {
        Store::XmlSessionReader reader(Base::String(path, false), nullptr, &factories.sessions, &factories.projects,
                                       &factories.experiments, &factories.structures, &factories.viewSystems);
        reader.read();
    } catch (const Base::Exception&) {
    }
    return 0;
}
