/*
 * Defines the defaulted special members of WindowOwner, the common base of Experiment and Project.
 */
#include "Store/Markup/Experiment/WindowOwner.h"

namespace Store {

WindowOwner::WindowOwner() = default;
WindowOwner::WindowOwner(const WindowOwner&) = default;
WindowOwner& WindowOwner::operator=(const WindowOwner&) = default;
WindowOwner::~WindowOwner() = default;

}  // namespace Store
