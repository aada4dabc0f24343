/*
 * Defines the defaulted constructors, copy operations and destructors of two abstract interfaces,
 * Experiment and ExperimentFactory, so that the classes implementing them link against one
 * definition of each.
 */
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/ExperimentFactory.h"

namespace Store {

Experiment::Experiment() = default;
Experiment::Experiment(const Experiment&) = default;
Experiment& Experiment::operator=(const Experiment&) = default;
Experiment::~Experiment() = default;

ExperimentFactory::ExperimentFactory() = default;
ExperimentFactory::ExperimentFactory(const ExperimentFactory&) = default;
ExperimentFactory& ExperimentFactory::operator=(const ExperimentFactory&) = default;
ExperimentFactory::~ExperimentFactory() = default;

}  // namespace Store
