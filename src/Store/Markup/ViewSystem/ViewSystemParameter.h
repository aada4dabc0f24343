#ifndef STORE_VIEWSYSTEMPARAMETER_H
#define STORE_VIEWSYSTEMPARAMETER_H

#include "Base/Core/String.h"
#include "Base/Values/Value.h"

namespace Store {

// One parameter of a processor as the view-system parameters writer sees it. Implemented by the library's
// users.
class ViewSystemParameter {
public:
    ViewSystemParameter();
    ViewSystemParameter(const ViewSystemParameter& other);
    ViewSystemParameter& operator=(const ViewSystemParameter& other);
    virtual ~ViewSystemParameter();

    virtual const Base::String& getName() = 0;
    virtual Base::ValueType getType() = 0;
    virtual const Base::Value& getValue() = 0;
    // Whether the parameter goes into a view-system parameters document.
    virtual bool isPersistent() = 0;
};

}  // namespace Store

#endif
