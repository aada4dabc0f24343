/*
 * Holds the name, element type, catalog name and deployment parameters of one element instance.
 * The three texts come from a constructor or an assignment, while the parameters arrive one at a
 * time through setDeploymentParameter. That method keeps a name at most once in m_parameters, and
 * the look-up and the list of names rely on this.
 */
#include "Store/Kestrelle/Structure/ExperimentElementInstanceImpl.h"

namespace Store {

ExperimentElementInstanceImpl::ExperimentElementInstanceImpl() = default;

ExperimentElementInstanceImpl::ExperimentElementInstanceImpl(Base::String name, Base::String elementType,
                                                             Base::String catalogName)
    : m_name(std::move(name)), m_elementType(std::move(elementType)), m_catalogName(std::move(catalogName))
{
}

// Called without arguments, getDeploymentParameter returns the whole list rather than one value,
// so the parameters keep their order in the copy.
ExperimentElementInstanceImpl::ExperimentElementInstanceImpl(const ExperimentElementInstanceImpl& other)
    : ExperimentElementInstance(other), m_name(other.getName()), m_elementType(other.getElementType()),
      m_catalogName(other.getCatalogName()), m_parameters(other.getDeploymentParameter())
{
}

ExperimentElementInstanceImpl& ExperimentElementInstanceImpl::operator=(const ExperimentElementInstanceImpl& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_elementType = other.m_elementType;
        m_catalogName = other.m_catalogName;
        m_parameters = other.m_parameters;
    }
    return *this;
}

ExperimentElementInstanceImpl::~ExperimentElementInstanceImpl() = default;

void ExperimentElementInstanceImpl::setDeploymentParameter(const Base::String& name, const Base::String& value)
{
    for (ExpStructParameter& parameter : m_parameters) {
        if (parameter.name == name) {
            parameter.value = value;
            return;
        }
    }
    // Reached only when no entry has the name. Setting A=1, B=2 and then A=3 leaves A=3, B=2.
    m_parameters.push_back({name, value});
}

void ExperimentElementInstanceImpl::getDeploymentParameter(Base::String& name, Base::String& value) const
{
    for (const ExpStructParameter& parameter : m_parameters) {
        if (parameter.name == name) {
            // A caller that must tell a missing parameter from a found one has to preset value,
            // since nothing else reports the miss.
            value = parameter.value;
        }
    }
}

Base::String ExperimentElementInstanceImpl::getName() const
{
    return m_name;
}

Base::String ExperimentElementInstanceImpl::getElementType() const
{
    return m_elementType;
}

Base::String ExperimentElementInstanceImpl::getCatalogName() const
{
    return m_catalogName;
}

std::vector<Base::String> ExperimentElementInstanceImpl::getDeploymentParameterNames() const
{
    std::vector<Base::String> names;
    names.reserve(m_parameters.size());
    for (const ExpStructParameter& parameter : m_parameters) {
        names.push_back(parameter.name);
    }
    return names;
}

}  // namespace Store
