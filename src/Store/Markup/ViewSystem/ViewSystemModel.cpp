// The interfaces of the view-system model: their constructors and assignments copy nothing.
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/ViewSystem/ViewSystemExceptions.h"
#include "Store/Markup/ViewSystem/ViewSystemFactory.h"
#include "Store/Markup/ViewSystem/ViewSystemParameter.h"

namespace Store {

// Defines the four special members that each interface declares. Defaulting them is enough as long
// as the interfaces hold no data; a member added to one would be copied memberwise. The last line
// brings its own semicolon, so the uses below have none.
#define STORE_EMPTY_INTERFACE(Class)                                                                                   \
    Class::Class() = default;                                                                                          \
    Class::Class(const Class&) = default;                                                                              \
    Class& Class::operator=(const Class&) = default;                                                                   \
    Class::~Class() = default;

// A class listed here must declare all four members in its header without defining them there, or
// the expansion does not compile.
STORE_EMPTY_INTERFACE(ViewSystem)
STORE_EMPTY_INTERFACE(View)
STORE_EMPTY_INTERFACE(Processor)
STORE_EMPTY_INTERFACE(Controller)
STORE_EMPTY_INTERFACE(ViewSystemFactory)
STORE_EMPTY_INTERFACE(ViewFactory)
STORE_EMPTY_INTERFACE(ProcessorFactory)
STORE_EMPTY_INTERFACE(ControllerFactory)
STORE_EMPTY_INTERFACE(ViewSystemParameter)

#undef STORE_EMPTY_INTERFACE

// Copying one copies the message kept by the virtual base Base::Exception.
ViewNotFoundException::ViewNotFoundException() = default;
// A virtual base is initialised by the most derived class. The copy constructor of a concrete
// subclass therefore has to pass on Base::Exception(other) itself if it is written by hand.
ViewNotFoundException::ViewNotFoundException(const ViewNotFoundException& other) : Base::Exception(other)
{
}
ViewNotFoundException& ViewNotFoundException::operator=(const ViewNotFoundException& other)
{
    // Assignment has no such rule for virtual bases, so this call does run when a subclass assigns
    // through this operator.
    Base::Exception::operator=(other);
    return *this;
}

ProcessorNotFoundException::ProcessorNotFoundException() = default;
ProcessorNotFoundException::ProcessorNotFoundException(const ProcessorNotFoundException& other) : Base::Exception(other)
{
}
ProcessorNotFoundException& ProcessorNotFoundException::operator=(const ProcessorNotFoundException& other)
{
    // Only the base part is assigned. The view and processor names come from pure virtual getters,
    // so a subclass that stores them assigns them itself.
    Base::Exception::operator=(other);
    return *this;
}

ProcessorParameterNotFoundException::ProcessorParameterNotFoundException() = default;
ProcessorParameterNotFoundException::ProcessorParameterNotFoundException(
    const ProcessorParameterNotFoundException& other)
    : Base::Exception(other)
{
}
ProcessorParameterNotFoundException&
ProcessorParameterNotFoundException::operator=(const ProcessorParameterNotFoundException& other)
{
    // The same applies to the three names of this class.
    Base::Exception::operator=(other);
    return *this;
}

}  // namespace Store
