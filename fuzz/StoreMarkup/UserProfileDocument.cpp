// A user-profile document of any content: every outcome is a profile or one of the library's exceptions,
// never a crash, a hang or a leak.
#include "StoreMarkup/DocumentFuzzing.h"

#include "Support/RecordingWorkspace.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/UserProfileDocument/XmlUserProfileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DocumentFuzzing::writeInput(data, size, "Users/input.xml");
    CallLog log;
    RecordingUserProfileFactory factory(log);
    try {
        Store::XmlUserProfileReader reader(Base::String(path, false), &factory, &factory);
        reader.read();
    } catch (const Base::Exception&) {
    }
    return 0;
}
