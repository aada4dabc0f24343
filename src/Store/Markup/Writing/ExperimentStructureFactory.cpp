/*
 * The factory base carries no state, so copies are interchangeable at this level; the virtual
 * destructor permits deletion through a base pointer.
 */
#include "Store/Markup/Writing/ExperimentStructureFactory.h"

namespace Store {

ExperimentStructureFactory::ExperimentStructureFactory() = default;

ExperimentStructureFactory::ExperimentStructureFactory(const ExperimentStructureFactory&)
{
}

ExperimentStructureFactory& ExperimentStructureFactory::operator=(const ExperimentStructureFactory&)
{
    return *this;
}

ExperimentStructureFactory::~ExperimentStructureFactory() = default;

}  // namespace Store
