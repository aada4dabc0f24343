#ifndef STORE_EXPERIMENTELEMENTPARAMETERSETTER_H
#define STORE_EXPERIMENTELEMENTPARAMETERSETTER_H

#include "Base/Core/String.h"
#include "Store/Markup/Writing/GroupParameterInfo.h"

#include <map>
#include <vector>

namespace Base {
class Value;
}

namespace Store {

// An experiment's store of element parameters, implemented by the library's users: the element-parameter
// readers fill it through the set operations, the parameter writers read it through the get operations.
// Elements of a parameter array are named array name + "." + index (from 0). A value handed to a set
// operation belongs to the caller and is valid during the call only; a store that keeps it clones it.
class ExperimentElementParameterSetter {
public:
    ExperimentElementParameterSetter();
    ExperimentElementParameterSetter(const ExperimentElementParameterSetter& other);
    ExperimentElementParameterSetter& operator=(const ExperimentElementParameterSetter& other);
    virtual ~ExperimentElementParameterSetter();

    // valueKind is the Base::ValueType code of value, which is never null (0 and a Base::Void for a
    // parameter without content).
    virtual void setParameter(const Base::String& instanceName, const Base::String& elementType,
                              const Base::String& catalogue, const Base::String& parameterName, int valueKind,
                              Base::Value* value, bool monitored, bool remoteMonitored) = 0;
    // Owned by the store; null when it has no such value.
    virtual Base::Value* getParameterValue(const Base::String& instanceName, const Base::String& parameterName,
                                           const Base::String& groupName) = 0;
    virtual Base::String getParameterUnit(const Base::String& instanceName, const Base::String& parameterName) = 0;
    virtual int getParameterType(const Base::String& instanceName, const Base::String& parameterName) = 0;
    virtual bool isParameterMonitored(const Base::String& instanceName, const Base::String& parameterName,
                                      const Base::String& groupName) = 0;
    virtual bool isParameterRemoteMonitored(const Base::String& instanceName, const Base::String& parameterName,
                                            const Base::String& groupName) = 0;
    // Called before the array's elements.
    virtual void setParameterArray(const Base::String& instanceName, const Base::String& elementType,
                                   const Base::String& catalogue, const Base::String& arrayName, bool monitored,
                                   bool remoteMonitored) = 0;
    virtual int getParameterArraySize(const Base::String& instanceName, const Base::String& arrayName,
                                      const Base::String& groupName) = 0;
    // Called before the group's content.
    virtual void setGroup(const Base::String& groupName) = 0;
    virtual std::vector<Base::String> getGroupNames() = 0;
    // The store's own collection of the group's parameters, by parameter name (instances may share names);
    // empty, never null, for a group the store does not hold.
    virtual std::multimap<Base::String, GroupParameterInfo>* getGroupParameters(const Base::String& groupName) = 0;
    virtual void getInstanceInfo(const Base::String& instanceName, Base::String& elementType,
                                 Base::String& catalogue) = 0;
    // Called right after setParameterArray with the same name.
    virtual void setParameterArrayName(Base::String arrayName) = 0;
};

}  // namespace Store

#endif
