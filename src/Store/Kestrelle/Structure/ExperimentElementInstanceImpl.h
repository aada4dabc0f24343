#ifndef STORE_KESTRELLE_EXPERIMENTELEMENTINSTANCEIMPL_H
#define STORE_KESTRELLE_EXPERIMENTELEMENTINSTANCEIMPL_H

#include "Store/Markup/Writing/ExperimentElementInstance.h"

#include <vector>

namespace Store {

// One experiment-element instance of a recorded experiment structure, with its deployment
// parameters in the order they were first set.
class ExperimentElementInstanceImpl : public ExperimentElementInstance {
public:
    struct ExpStructParameter {
        Base::String name;
        Base::String value;
    };

    ExperimentElementInstanceImpl(Base::String name, Base::String elementType, Base::String catalogName);
    ExperimentElementInstanceImpl(const ExperimentElementInstanceImpl& other);
    ExperimentElementInstanceImpl& operator=(const ExperimentElementInstanceImpl& other);
    ~ExperimentElementInstanceImpl() override;

    // A parameter of that name keeps its place and takes the value; a new one is appended.
    void setDeploymentParameter(const Base::String& name, const Base::String& value) override;
    // The value of the last parameter of that name; value stays as it was when there is none.
    void getDeploymentParameter(Base::String& name, Base::String& value) const override;
    Base::String getName() const override;
    Base::String getElementType() const override;
    Base::String getCatalogName() const override;
    std::vector<Base::String> getDeploymentParameterNames() const override;

    std::vector<ExpStructParameter> getDeploymentParameter() const { return m_parameters; }
    // getName and getElementType without a copy.
    const Base::String& getStoredName() const { return m_name; }
    const Base::String& getStoredElementType() const { return m_elementType; }

protected:
    ExperimentElementInstanceImpl();

private:
    Base::String m_name;
    Base::String m_elementType;
    Base::String m_catalogName;
    std::vector<ExpStructParameter> m_parameters;
};

}  // namespace Store

#endif
