/*
 * Anchors the list root's virtual destructor in one translation unit.
 */
#include "Store/Kestrelle/Filters/FilterItemLists.h"

namespace Store {

FilterItemsBase::~FilterItemsBase() = default;

}  // namespace Store
