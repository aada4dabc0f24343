// The stored filter sets: the settings value under "FilterPanel/FilterSets", read as outside input
// by the filter-set model. Any bytes give a model of uniquely named sets whose document writes and
// reads back to the same sets, without crash, hang or unbounded memory.
//
// Input: the value's bytes.
#include "FuzzSupport.h"

#include "Main/Filters/FilterSetsModel.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <QByteArray>

#include <cstdlib>
#include <set>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Main::FilterSetsModel model;
    check(model.restoreState(bytes) == !bytes.isEmpty());
    const Main::FilterSetList& sets = model.getFilterSets();
    std::set<Base::String> names;
    for (int i = 0; i < sets.size(); ++i) {
        check(names.insert(sets.at(i)->getName()).second);
        check(sets.at(i)->getId() == i);
        // The look-up walks the list: asked for every set of a document of thousands, it would take
        // seconds a run.
        if (i < 64 || i == sets.size() - 1) {
            check(sets.indexOf(sets.at(i)->getName()) == i);
        }
    }
    // What was read is written so that it reads back whole.
    const QByteArray written = model.saveState();
    Main::FilterSetsModel again;
    again.restoreState(written);
    check(again.getReadError().isEmpty());
    check(again.rowCount() == model.rowCount());
    for (int i = 0; i < sets.size(); ++i) {
        check(again.getFilterSets().at(i)->getName() == sets.at(i)->getName());
    }
    check(again.saveState() == written);
    return 0;
}
