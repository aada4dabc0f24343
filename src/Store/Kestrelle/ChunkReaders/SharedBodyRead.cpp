/*
 * Decides whether decoded bodies may be reused; the flag is tested first, so getInstance runs only
 * when it is set.
 */
#include "Store/Kestrelle/ChunkReaders/SharedBodyRead.h"

#include "Base/Logging/LogManager.h"
#include "Store/Markup/Core/PackageName.h"

namespace Store {

bool mayShareBodies()
{
    return !Base::LogManager::_success ||
        !Base::LogManager::getInstance().isTracingEnabled(getPackageName(), Base::Info);
}

}  // namespace Store
