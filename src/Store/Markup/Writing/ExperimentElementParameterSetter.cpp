/*
 * The base of a parameter store has no fields, so its copy operations ignore their source; the
 * stored values and their ownership stay entirely with the implementing class.
 */
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"

namespace Store {

ExperimentElementParameterSetter::ExperimentElementParameterSetter() = default;

ExperimentElementParameterSetter::ExperimentElementParameterSetter(const ExperimentElementParameterSetter&)
{
}

ExperimentElementParameterSetter& ExperimentElementParameterSetter::operator=(const ExperimentElementParameterSetter&)
{
    return *this;
}

ExperimentElementParameterSetter::~ExperimentElementParameterSetter() = default;

}  // namespace Store
