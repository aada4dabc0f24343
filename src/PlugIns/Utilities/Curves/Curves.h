#ifndef PLUGINUTILITIES_CURVES_H
#define PLUGINUTILITIES_CURVES_H

// The curve objects: the records of one curve of the export, put together by the rule of their kind.
// Each kind has the same operations; the groups (CurveGroups.h) file records into them.
//
// For its group's index, each kind names the keys of a record under which an accepting curve is
// filed (lookupKeys) and the keys of a curve (indexKeys: all of them; keysOfAdded: those that
// adding the record brought). A key is a hash: the group confirms every candidate with belongs.

#include "PlugIns/Utilities/Curves/CurveMembers.h"

#include <cstddef>
#include <vector>

namespace PlugIn {

using CurveKeys = std::vector<size_t>;

// Records linked as predecessor and successor: one SPM-spectroscopy curve, ordered by scan cycle.
class SPSCurve : public CurveMembers {
public:
    explicit SPSCurve(BrickletInfo* first);

    bool belongs(const BrickletInfo* info) const;
    void addBrickletInfo(BrickletInfo* info);
    void sortBrickletInfos();

    const Base::String& getChannelName() const { return m_channelName; }
    const Base::String& getParentResultFileSpec() const { return m_parentResultFileSpec; }

    static void lookupKeys(const BrickletInfo& info, CurveKeys& keys);
    void indexKeys(CurveKeys& keys) const;
    static void keysOfAdded(const BrickletInfo& info, CurveKeys& keys);

    static const wchar_t* const refusalText;
    static const wchar_t* const duplicateText;
    static const wchar_t* const foundText;

private:
    Base::String m_channelName;
    Base::String m_parentResultFileSpec;
};

// The atom-manipulation records of one run cycle in one result file, ordered by scan cycle.
class AtMaCurve : public CurveMembers {
public:
    explicit AtMaCurve(BrickletInfo* first);

    bool belongs(const BrickletInfo* info) const;
    void addBrickletInfo(BrickletInfo* info);
    void sortBrickletInfos();

    const Base::String& getParentResultFileSpec() const { return m_parentResultFileSpec; }

    static void lookupKeys(const BrickletInfo& info, CurveKeys& keys);
    void indexKeys(CurveKeys& keys) const;
    static void keysOfAdded(const BrickletInfo&, CurveKeys&) { }

    static const wchar_t* const refusalText;
    static const wchar_t* const duplicateText;
    static const wchar_t* const foundText;

private:
    Base::String m_parentResultFileSpec;
};

// Consecutive scan cycles of one channel, run cycle and result file, in the order they were filed.
class SignalOverTimeCurve : public CurveMembers {
public:
    explicit SignalOverTimeCurve(BrickletInfo* first);

    bool belongs(const BrickletInfo* info) const;
    void addBrickletInfo(BrickletInfo* info);
    void sortBrickletInfos();

    // The scan cycle of the record that continues the curve (beyond the int range after INT_MAX).
    long long getExpectedScanCycleCount() const { return m_expectedScanCycleCount; }
    const Base::String& getChannelName() const { return m_channelName; }
    const Base::String& getParentResultFileSpec() const { return m_parentResultFileSpec; }

    static void lookupKeys(const BrickletInfo& info, CurveKeys& keys);
    void indexKeys(CurveKeys& keys) const;
    void keysOfAdded(const BrickletInfo& info, CurveKeys& keys) const;

    static const wchar_t* const refusalText;
    static const wchar_t* const duplicateText;
    static const wchar_t* const foundText;

private:
    long long m_expectedScanCycleCount = 0;
    Base::String m_channelName;
    Base::String m_parentResultFileSpec;
};

// The linked channels of one phase/amplitude measurement, ordered by channel name.
class PhaseAmplitudeCurve : public CurveMembers {
public:
    explicit PhaseAmplitudeCurve(BrickletInfo* first);

    bool belongs(const BrickletInfo* info) const;
    void addBrickletInfo(BrickletInfo* info);
    void sortBrickletInfos();

    int getScanCycleCount() const { return m_scanCycleCount; }
    const Base::String& getParentResultFileSpec() const { return m_parentResultFileSpec; }

    static void lookupKeys(const BrickletInfo& info, CurveKeys& keys);
    void indexKeys(CurveKeys& keys) const;
    static void keysOfAdded(const BrickletInfo& info, CurveKeys& keys);

    static const wchar_t* const refusalText;
    static const wchar_t* const duplicateText;
    static const wchar_t* const foundText;

private:
    int m_scanCycleCount = -1;
    Base::String m_parentResultFileSpec;
};

// Force, interferometer and 1D curve records of one run cycle in one result file, by scan cycle.
class UnspecificCurve : public CurveMembers {
public:
    explicit UnspecificCurve(BrickletInfo* first);

    bool belongs(const BrickletInfo* info) const;
    void addBrickletInfo(BrickletInfo* info);
    void sortBrickletInfos();

    const Base::String& getParentResultFileSpec() const { return m_parentResultFileSpec; }

    static void lookupKeys(const BrickletInfo& info, CurveKeys& keys);
    void indexKeys(CurveKeys& keys) const;
    static void keysOfAdded(const BrickletInfo&, CurveKeys&) { }

    static const wchar_t* const refusalText;
    static const wchar_t* const duplicateText;
    static const wchar_t* const foundText;

private:
    Base::String m_parentResultFileSpec;
};

}  // namespace PlugIn

#endif
