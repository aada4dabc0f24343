/*
 * Small helpers that shorten scoped names and match a bricklet to a result set.
 */
#include "Main/ResultBrowser/BrickletViewSupport.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <string>

namespace Main {

Base::String getNameAfterScope(const Base::String& name)
{
    // The search runs from the end, so "A::B::X" gives "X", and a name ending in "::" gives an
    // empty text.
    const size_t scope = name.rfind(L"::");
    return scope == std::wstring::npos ? name : Base::String(name.substr(scope + 2));
}

bool belongsToExpResult(const Store::BrickletDescriptor* bricklet, const Store::ExpResult* expResult)
{
    if (bricklet == nullptr || expResult == nullptr || bricklet->getExpResult() == nullptr) {
        return false;
    }
    // Compares specifications, not addresses, so two objects for the same file match.
    return bricklet->getExpResult()->getFileSpec() == expResult->getFileSpec();
}

}  // namespace Main
