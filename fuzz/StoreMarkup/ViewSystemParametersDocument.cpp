// A view-system parameters document of any content, applied to a view system that makes the views and
// processors it names and throws its not-found exceptions for some names: every outcome is a read or one
// of the library's exceptions, never a crash, a hang or a leak.
#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DocumentFuzzing::writeInput(data, size, "Experiments/input.viep");
    DocumentModels::ViewSystem viewSystem;
    try {
        Store::XmlViewSystemParametersReader(Base::String(path, false), &viewSystem).read();
    } catch (const Base::Exception&) {
    }
    return 0;
}
