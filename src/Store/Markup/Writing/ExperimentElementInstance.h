#ifndef STORE_EXPERIMENTELEMENTINSTANCE_H
#define STORE_EXPERIMENTELEMENTINSTANCE_H

#include "Base/Core/String.h"

#include <vector>

namespace Store {

// One experiment element of an experiment structure: instance name, element type, optional catalogue and
// named deployment parameters. Implemented outside the library (by the result store); the order and the
// signatures of the operations are the contract with it. Names are compared exactly.
class ExperimentElementInstance {
public:
    ExperimentElementInstance();
    ExperimentElementInstance(const ExperimentElementInstance& other);
    ExperimentElementInstance& operator=(const ExperimentElementInstance& other);
    virtual ~ExperimentElementInstance();

    // A name that is there keeps its place and gets the new value; a new name is appended.
    virtual void setDeploymentParameter(const Base::String& name, const Base::String& value) = 0;
    // Leaves value as it was when there is no parameter of that name.
    virtual void getDeploymentParameter(Base::String& name, Base::String& value) const = 0;
    virtual Base::String getName() const = 0;
    virtual Base::String getElementType() const = 0;
    // Empty when the instance has none.
    virtual Base::String getCatalogName() const = 0;
    // In the order in which the names were first set.
    virtual std::vector<Base::String> getDeploymentParameterNames() const = 0;
};

}  // namespace Store

#endif
