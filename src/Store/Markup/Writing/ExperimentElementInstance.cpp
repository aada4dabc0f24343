/*
 * Copying or assigning this base transfers nothing, because it has no fields; names and parameters
 * are held by the implementing class, which copies them itself.
 */
#include "Store/Markup/Writing/ExperimentElementInstance.h"

namespace Store {

ExperimentElementInstance::ExperimentElementInstance() = default;

ExperimentElementInstance::ExperimentElementInstance(const ExperimentElementInstance&)
{
}

ExperimentElementInstance& ExperimentElementInstance::operator=(const ExperimentElementInstance&)
{
    return *this;
}

ExperimentElementInstance::~ExperimentElementInstance() = default;

}  // namespace Store
