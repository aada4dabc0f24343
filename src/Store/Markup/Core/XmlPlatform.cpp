#include "Store/Markup/Core/XmlPlatform.h"

#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlText.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <mutex>

namespace Store {

namespace {

// The XML library's own counting is not guarded: readers on different threads must not race in it.
std::mutex& platformMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

int useCount = 0;
bool keptForProcess = false;

}  // namespace

XmlPlatform::XmlPlatform()
{
    std::lock_guard<std::mutex> lock(platformMutex());
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException& e) {
        throw StoreException(L"XML platform cannot be initialised: " + fromXmlText(e.getMessage()));
    }
    ++useCount;
}

XmlPlatform::~XmlPlatform()
{
    std::lock_guard<std::mutex> lock(platformMutex());
    --useCount;
    xercesc::XMLPlatformUtils::Terminate();
}

int XmlPlatform::getUseCount()
{
    std::lock_guard<std::mutex> lock(platformMutex());
    return useCount;
}

void XmlPlatform::keepForProcess()
{
    std::lock_guard<std::mutex> lock(platformMutex());
    if (!keptForProcess) {
        // Cannot fail: the library is initialised already, this only counts one more use of it.
        xercesc::XMLPlatformUtils::Initialize();
        keptForProcess = true;
    }
}

}  // namespace Store
