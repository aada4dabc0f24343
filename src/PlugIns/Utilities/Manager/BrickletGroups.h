#ifndef PLUGINUTILITIES_BRICKLETGROUPS_H
#define PLUGINUTILITIES_BRICKLETGROUPS_H

// The typed groups into which the bricklet manager sorts the records of an export selection. Every
// group holds pointers to the manager's records, never copies, so they are valid while the manager
// lives and does not run again.

#include "PlugIns/Utilities/Curves/CurveGroups.h"
#include "PlugIns/Utilities/Curves/Spectra.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace PlugIn {

// The sweep groups or snapshots of a group, each found through its members' selected neighbours.
class Spectras : public CurveGroup<Spectra> {
public:
    void add(BrickletInfo* info) { addBrickletInfo(info); }
    void sort() { sortCurves(); }
    bool contains(const BrickletInfo* info) const { return containsBrickletInfo(info); }

    size_t size() const { return getCurves().size(); }
    bool empty() const { return getCurves().empty(); }
    const Spectra& operator[](size_t index) const { return getCurves()[index]; }
    std::vector<Spectra>::const_iterator begin() const { return getCurves().begin(); }
    std::vector<Spectra>::const_iterator end() const { return getCurves().end(); }
};

// One record of an item group; never null.
class BrickletItem {
public:
    explicit BrickletItem(BrickletInfo* info);

    BrickletInfo* getBrickletInfo() const { return m_info; }
    // Whether the item holds that record; a null record is refused.
    bool holds(const BrickletInfo* info) const;

private:
    BrickletInfo* m_info;
};

// The item of the peak/background multipoint group: its own type, so that a processor of that group
// takes nothing else.
class PBMultiPointItem : public BrickletItem {
public:
    using BrickletItem::BrickletItem;
};

// Items in filing order, each record at most once; sorted by run cycle.
template <class Item> class ItemList {
public:
    void add(BrickletInfo* info)
    {
        Item item(info);
        if (m_held.insert(info).second) {
            m_items.push_back(item);
        }
    }
    // Equal run cycles keep their filing order, so that an export is reproducible.
    void sort()
    {
        std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
            return a.getBrickletInfo()->getRunCycleCount() < b.getBrickletInfo()->getRunCycleCount();
        });
    }
    void clear()
    {
        m_items.clear();
        m_held.clear();
    }
    bool contains(const BrickletInfo* info) const { return m_held.count(info) != 0; }

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const Item& operator[](size_t index) const { return m_items[index]; }
    typename std::vector<Item>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<Item>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<Item> m_items;
    std::unordered_set<const BrickletInfo*> m_held;
};

class BrickletItems : public ItemList<BrickletItem> { };
class PBMultiPointItems : public ItemList<PBMultiPointItem> { };

// The region-multipoint records of one multipoint cycle ("mcycle" of the marker) of one result file,
// gathered into spectra like the sweeps of a region.
class RegionMultiPointSet {
public:
    // Takes the set id of the record and files it; a negative set id is refused.
    explicit RegionMultiPointSet(BrickletInfo* info);

    // Files the record into the set's spectra; a record of another set id is refused.
    void add(BrickletInfo* info);
    void sort() { m_spectras.sort(); }

    // The spectra object at the index; outside the objects the access error.
    const Spectra* getSpectra(int index) const;
    int32_t getSetId() const { return m_setId; }
    const Spectras& getSpectras() const { return m_spectras; }
    bool contains(const BrickletInfo* info) const { return m_spectras.contains(info); }
    int getBrickletCount() const { return m_spectras.getBrickletCount(); }
    // The result file of the set's first record.
    const Base::String& getParentResultFileSpec() const { return m_parentResultFileSpec; }

    static const wchar_t* const noSetIdText;
    static const wchar_t* const invalidSetIdText;

private:
    int32_t m_setId = 0;
    Spectras m_spectras;
    Base::String m_parentResultFileSpec;
};

// The sets of a region-multipoint group, one per (set id, result file), sorted by set id.
class RegionMultiPointSets {
public:
    void add(BrickletInfo* info);
    // The first set of the record's set id whose first record comes from the record's result file.
    RegionMultiPointSet* findSet(const BrickletInfo* info);
    void sort();
    void clear();
    bool contains(const BrickletInfo* info) const { return m_held.count(info) != 0; }
    int getBrickletCount() const;

    size_t size() const { return m_sets.size(); }
    bool empty() const { return m_sets.empty(); }
    const RegionMultiPointSet& operator[](size_t index) const { return m_sets[index]; }
    std::vector<RegionMultiPointSet>::const_iterator begin() const { return m_sets.begin(); }
    std::vector<RegionMultiPointSet>::const_iterator end() const { return m_sets.end(); }

private:
    using Key = std::pair<int32_t, std::wstring>;
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return std::hash<std::wstring>()(key.second) ^ (std::hash<int32_t>()(key.first) * 0x9e3779b97f4a7c15ULL);
        }
    };

    void reindex();

    std::vector<RegionMultiPointSet> m_sets;
    // (set id, result file of the first record) -> position of the set.
    std::unordered_map<Key, size_t, KeyHash> m_index;
    std::unordered_set<const BrickletInfo*> m_held;
};

// Records that fit no group, in filing order, each at most once.
class BrickletInfoList {
public:
    void add(BrickletInfo* info)
    {
        if (m_held.insert(info).second) {
            m_infos.push_back(info);
        }
    }
    void clear()
    {
        m_infos.clear();
        m_held.clear();
    }
    bool contains(const BrickletInfo* info) const { return m_held.count(info) != 0; }

    size_t size() const { return m_infos.size(); }
    bool empty() const { return m_infos.empty(); }
    BrickletInfo* operator[](size_t index) const { return m_infos[index]; }
    std::vector<BrickletInfo*>::const_iterator begin() const { return m_infos.begin(); }
    std::vector<BrickletInfo*>::const_iterator end() const { return m_infos.end(); }

private:
    std::vector<BrickletInfo*> m_infos;
    std::unordered_set<const BrickletInfo*> m_held;
};

// What the bricklet manager hands the exporters: the records of the selection by kind.
struct BrickletGroups {
    Spectras sweepSpectras;
    Spectras snapshotSpectras;
    BrickletItems espImages;
    BrickletItems esp2DImages;
    PBMultiPointItems pbMultiPoints;
    RegionMultiPointSets sweepMultiPointSets;
    RegionMultiPointSets snapshotMultiPointSets;
    SPSCurves spsCurves;
    AtMaCurves atmaCurves;
    SignalOverTimeCurves signalOverTimeCurves;
    PhaseAmplitudeCurves phaseAmplitudeCurves;
    UnspecificCurves unspecificCurves;
    BrickletItems spmImages;
    BrickletItems volumeCitsData;
    BrickletInfoList unsupportedBricklets;

    // The records of all groups, the unsupported ones included.
    int getBrickletCount() const;
    void clear();
    // Files the record into the first group whose rule it meets, or among the unsupported records.
    void addBricklet(BrickletInfo* info);
    void sort();
};

}  // namespace PlugIn

#endif
