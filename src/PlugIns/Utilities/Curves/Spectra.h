#ifndef PLUGINUTILITIES_SPECTRA_H
#define PLUGINUTILITIES_SPECTRA_H

#include "PlugIns/Utilities/Curves/CurveMembers.h"
#include "PlugIns/Utilities/Curves/Curves.h"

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

    // The keys under which a group finds an object (see Curves.h): the handles of the members, looked
    // up through the handles of the record's selected neighbours.
    static void lookupKeys(const BrickletInfo& info, CurveKeys& keys);
    void indexKeys(CurveKeys& keys) const;
    static void keysOfAdded(const BrickletInfo& info, CurveKeys& keys);

    static const wchar_t* const refusalText;
    static const wchar_t* const duplicateText;
    static const wchar_t* const foundText;

private:
    Base::String m_parentResultFileSpec;
};

}  // namespace PlugIn

#endif
