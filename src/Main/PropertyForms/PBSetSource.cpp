#include "Main/PropertyForms/PBSetSource.h"

#include <limits>

namespace Main {

QList<int> PBSetSource::getPBSet(int number) const
{
    // The set list's texts are numbers typed into a combo box: the smallest int has no index below it.
    if (number == std::numeric_limits<int>::min()) {
        return {};
    }
    return getPBSets().value(number - 1);
}

}  // namespace Main
