#ifndef STORE_VIEWSYSTEMEXCEPTIONS_H
#define STORE_VIEWSYSTEMEXCEPTIONS_H

#include "Base/Core/Exception.h"

namespace Store {

// What an implementation of the view system may throw when it does not know a name. The library never
// throws them; the view-system parameters reader catches them. Thrown as concrete subclasses, caught by
// reference to these classes and read with getMessage.
class ViewNotFoundException : public virtual Base::Exception {
public:
    ViewNotFoundException();
    ViewNotFoundException(const ViewNotFoundException& other);
    ViewNotFoundException& operator=(const ViewNotFoundException& other);

    virtual Base::String getViewName() const = 0;
};

class ProcessorNotFoundException : public virtual Base::Exception {
public:
    ProcessorNotFoundException();
    ProcessorNotFoundException(const ProcessorNotFoundException& other);
    ProcessorNotFoundException& operator=(const ProcessorNotFoundException& other);

    virtual Base::String getViewName() const = 0;
    virtual Base::String getProcessorName() const = 0;
};

class ProcessorParameterNotFoundException : public virtual Base::Exception {
public:
    ProcessorParameterNotFoundException();
    ProcessorParameterNotFoundException(const ProcessorParameterNotFoundException& other);
    ProcessorParameterNotFoundException& operator=(const ProcessorParameterNotFoundException& other);

    virtual Base::String getViewName() const = 0;
    virtual Base::String getProcessorName() const = 0;
    virtual Base::String getParameterName() const = 0;
};

}  // namespace Store

#endif
