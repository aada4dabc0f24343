/*
 * Defines the virtual destructor of the Experiment interface, with default behaviour.
 */
#include "Store/Markup/Experiment.h"

namespace Store {

Experiment::~Experiment() = default;

}  // namespace Store
