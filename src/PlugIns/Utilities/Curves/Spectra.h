#ifndef PLUGINUTILITIES_SPECTRA_H
#define PLUGINUTILITIES_SPECTRA_H

#include "PlugIns/Utilities/Curves/CurveMembers.h"

namespace PlugIn {

// One sweep group of electron-spectroscopy bricklets: records of one run cycle in one result file
// that follow each other as predecessor and successor within the selection, ordered by scan cycle.
class Spectra : public CurveMembers {
public:
    explicit Spectra(BrickletInfo* first);

    // Same run cycle, same result file, and linked.
    bool belongs(const BrickletInfo* info) const;
    // Whether a member is a selected neighbour of the record.
    bool isLinked(const BrickletInfo* info) const;
    void addBrickletInfo(BrickletInfo* info);
    // By scan cycle; equal scan cycles keep their filing order.
    void sortBrickletInfos();

    const Base::String& getParentResultFileSpec() const { return m_parentResultFileSpec; }

    static const wchar_t* const refusalText;

private:
    Base::String m_parentResultFileSpec;
};

}  // namespace PlugIn

#endif
