#include "Store/Kestrelle/FilterItemLists.h"

namespace Store {

FilterItemsBase::~FilterItemsBase() = default;

}  // namespace Store
