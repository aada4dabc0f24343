#include "Foundation/Session/FoundationLog.h"

#include "Base/Core/Exception.h"

#include <exception>

namespace Kestrelle {

namespace {
// Never destroyed: pool threads may still log while static objects are torn down at exit.
const Base::String* const packageName = new Base::String(L"Foundation");
}  // namespace

const Base::String& getPackageName()
{
    return *packageName;
}

Base::String describeCurrentException()
{
    try {
        throw;
    } catch (const Base::Exception& exception) {
        return exception.getMessage();
    } catch (const std::exception& exception) {
        return Base::String(exception.what(), false);
    } catch (...) {
        return L"unknown exception";
    }
}

}  // namespace Kestrelle
