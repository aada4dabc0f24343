/*
 * The structure's base part is empty, so copying it duplicates no instances, connections or
 * scripts held by a derived class.
 */
#include "Store/Markup/Writing/ExperimentStructure.h"

namespace Store {

ExperimentStructure::ExperimentStructure() = default;

ExperimentStructure::ExperimentStructure(const ExperimentStructure&)
{
}

ExperimentStructure& ExperimentStructure::operator=(const ExperimentStructure&)
{
    return *this;
}

ExperimentStructure::~ExperimentStructure() = default;

}  // namespace Store
