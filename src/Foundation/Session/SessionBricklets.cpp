// Bricklet access and result-set loading through the session. Until they are built on the result
// store, every operation answers the empty value of its type: no bricklets, no data, no result sets.
#include "Foundation/Session/Session.h"

namespace Kestrelle {

int Session::getBrickletCount()
{
    return 0;
}

void* Session::getNextBricklet(void** context, void*)
{
    // The walk ends at once: its context is left as before a walk.
    if (context != nullptr) {
        *context = nullptr;
    }
    return nullptr;
}

Session::BrickletTypeCode Session::getType(void*)
{
    return BTC_Unset;
}

void Session::releaseBrickletContext(void** context)
{
    if (context != nullptr) {
        *context = nullptr;
    }
}

std::vector<Session::ViewTypeCode> Session::getViewTypes(void*)
{
    return {};
}

void* Session::getPredecessorBricklet(void*, void*)
{
    return nullptr;
}

void* Session::getSuccessorBricklet(void*, void*)
{
    return nullptr;
}

std::vector<void*> Session::getReferencedBricklets(void*, void*)
{
    return {};
}

std::vector<void*> Session::getDependingBricklets(void*, void*)
{
    return {};
}

bool Session::loadResultSet(std::wstring, std::wstring, bool)
{
    return false;
}

bool Session::loadAllResultSets(std::wstring, bool)
{
    return false;
}

void Session::eraseResultSets()
{
}

}  // namespace Kestrelle
