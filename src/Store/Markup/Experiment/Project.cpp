/*
 * Defines the defaulted constructors, copy operations and destructor of the abstract Project
 * interface.
 */
#include "Store/Markup/Experiment/Project.h"

namespace Store {

Project::Project() = default;
Project::Project(const Project& other) = default;
Project& Project::operator=(const Project& other) = default;
Project::~Project() = default;

}  // namespace Store
