#ifndef MAIN_PROPERTYFORMS_PBSETSOURCE_H
#define MAIN_PROPERTYFORMS_PBSETSOURCE_H

#include <QList>
#include <QMap>
#include <QStringList>

namespace Main {

// The peak/background sets that an electron-spectroscopy previewer offers its property sheet: the
// sheets fill their set list from the names and look a set's values up by the number the user picked.
// The ESp image properties holder of the previewers implements it; GUI thread only.
class PBSetSource {
public:
    virtual ~PBSetSource() = default;

    // Set index (from 0) to the set's values; empty without processed data.
    virtual QMap<int, QList<int>> getPBSets() const = 0;
    // The sets' names in index order; empty without processed data.
    virtual QStringList getPBSetNames() const = 0;

    // The values of the set numbered from 1 as in the set list (index number - 1); empty when there is
    // no such set.
    QList<int> getPBSet(int number) const;
};

}  // namespace Main

#endif
