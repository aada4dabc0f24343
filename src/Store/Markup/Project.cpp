#include "Store/Markup/Project.h"

namespace Store {

Project::~Project() = default;

}  // namespace Store
