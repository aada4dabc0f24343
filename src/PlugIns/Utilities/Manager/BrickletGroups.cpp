/*
 * Sorts bricklets into groups by their kind and keeps region multipoint bricklets together in
 * sets. Each bricklet enters through addBricklet, which passes it to one group; for region
 * multipoint data that group finds or creates the set with the same id and parent result file.
 * Sorting is a separate step after adding. The groups store the pointers they are given, and a
 * null pointer is reported as a classification error.
 */
#include "PlugIns/Utilities/Manager/BrickletGroups.h"

#include "Base/Core/Exception.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"

namespace PlugIn {

namespace {

// Works for any list whose elements count their own bricklets; an empty list gives 0.
template <class List> int sumOfCounts(const List& list)
{
    int count = 0;
    for (const auto& element : list) {
        count += element.getBrickletCount();
    }
    return count;
}

}  // namespace

BrickletItem::BrickletItem(BrickletInfo* info) : m_info(info)
{
    if (info == nullptr) {
        PLUGIN_CLASSIFICATION_ERROR(CurveMembers::invalidPointerText);
    }
}

bool BrickletItem::holds(const BrickletInfo* info) const
{
    if (info == nullptr) {
        PLUGIN_CLASSIFICATION_ERROR(CurveMembers::invalidPointerText);
    }
    // Compares addresses: another record describing the same bricklet is not held.
    return m_info == info;
}

// Region multipoint sets

const wchar_t* const RegionMultiPointSet::noSetIdText = L"No set id has been set for the region multipoint bricklet info.";
const wchar_t* const RegionMultiPointSet::invalidSetIdText =
    L"Specified region multipoint bricklet info has invalid set id.";

// The cycle of the first bricklet becomes the id of the set, and a negative one means that none
// was given. The id must be stored before add is called, which compares the bricklet with it.
RegionMultiPointSet::RegionMultiPointSet(BrickletInfo* info)
{
    if (info == nullptr) {
        PLUGIN_CLASSIFICATION_ERROR(CurveMembers::invalidPointerText);
    }
    m_setId = info->getSupplementaryData().getCycle();
    if (m_setId < 0) {
        PLUGIN_CLASSIFICATION_ERROR(noSetIdText);
    }
    m_parentResultFileSpec = info->getParentResultFileSpec();
    add(info);
}

void RegionMultiPointSet::add(BrickletInfo* info)
{
    if (info == nullptr) {
        PLUGIN_CLASSIFICATION_ERROR(CurveMembers::invalidPointerText);
    }
    // Only the id is compared here; that the parent file matches too is ensured by the lookup in
    // RegionMultiPointSets.
    if (info->getSupplementaryData().getCycle() != m_setId) {
        PLUGIN_CLASSIFICATION_ERROR(invalidSetIdText);
    }
    m_spectras.add(info);
}

const Spectra* RegionMultiPointSet::getSpectra(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_spectras.size()) {
        reportInternalError(L"Invalid index.", L"Internal access error.", __LINE__, __FILE__);
        throw Base::Exception(L"Internal access error.");
    }
    return &m_spectras[static_cast<size_t>(index)];
}

// Adding a bricklet twice has no effect. The sets, the index and the record of held bricklets are
// updated together and must stay in step.
void RegionMultiPointSets::add(BrickletInfo* info)
{
    if (info == nullptr) {
        PLUGIN_CLASSIFICATION_ERROR(CurveMembers::invalidPointerText);
    }
    if (contains(info)) {
        return;
    }
    RegionMultiPointSet* set = findSet(info);
    if (set != nullptr) {
        set->add(info);
    } else {
        m_sets.emplace_back(info);
        // The index stores positions, not pointers, so its entries stay right while more sets are
        // appended.
        m_index.emplace(Key(m_sets.back().getSetId(), m_sets.back().getParentResultFileSpec()), m_sets.size() - 1);
    }
    m_held.insert(info);
}

RegionMultiPointSet* RegionMultiPointSets::findSet(const BrickletInfo* info)
{
    if (info == nullptr) {
        PLUGIN_CLASSIFICATION_ERROR(CurveMembers::invalidPointerText);
    }
    // A set is made only when no set of its key exists, so the key names at most one set.
    const auto entry = m_index.find(Key(info->getSupplementaryData().getCycle(), info->getParentResultFileSpec()));
    // The pointer leads into the list of sets, so it should be used at once and not kept across an
    // add or a sort.
    return entry == m_index.end() ? nullptr : &m_sets[entry->second];
}

void RegionMultiPointSets::sort()
{
    // Sets of equal id from different parent files keep the order in which they were added,
    // because the sort is stable.
    std::stable_sort(m_sets.begin(), m_sets.end(), [](const RegionMultiPointSet& a, const RegionMultiPointSet& b) {
        return a.getSetId() < b.getSetId();
    });
    for (RegionMultiPointSet& set : m_sets) {
        set.sort();
    }
    // Sorting moves the sets, so the stored positions would lead findSet to the wrong set without
    // this.
    reindex();
}

void RegionMultiPointSets::reindex()
{
    m_index.clear();
    for (size_t position = 0; position < m_sets.size(); ++position) {
        m_index.emplace(Key(m_sets[position].getSetId(), m_sets[position].getParentResultFileSpec()), position);
    }
}

void RegionMultiPointSets::clear()
{
    m_sets.clear();
    m_index.clear();
    // If the held bricklets stayed, adding one of them again would be ignored although its set is
    // gone.
    m_held.clear();
}

int RegionMultiPointSets::getBrickletCount() const
{
    return sumOfCounts(m_sets);
}

// The groups

int BrickletGroups::getBrickletCount() const
{
    return sweepSpectras.getBrickletCount() + snapshotSpectras.getBrickletCount() +
           static_cast<int>(espImages.size() + esp2DImages.size() + pbMultiPoints.size()) +
           sweepMultiPointSets.getBrickletCount() + snapshotMultiPointSets.getBrickletCount() +
           spsCurves.getBrickletCount() + atmaCurves.getBrickletCount() + signalOverTimeCurves.getBrickletCount() +
           phaseAmplitudeCurves.getBrickletCount() + unspecificCurves.getBrickletCount() +
           static_cast<int>(spmImages.size() + volumeCitsData.size() + unsupportedBricklets.size());
}

void BrickletGroups::clear()
{
    sweepSpectras.clear();
    snapshotSpectras.clear();
    espImages.clear();
    esp2DImages.clear();
    pbMultiPoints.clear();
    sweepMultiPointSets.clear();
    snapshotMultiPointSets.clear();
    spsCurves.clear();
    atmaCurves.clear();
    signalOverTimeCurves.clear();
    phaseAmplitudeCurves.clear();
    unspecificCurves.clear();
    spmImages.clear();
    volumeCitsData.clear();
    unsupportedBricklets.clear();
}

// The first matching test decides, so the order of the tests is part of the classification and a
// bricklet lands in exactly one group.
void BrickletGroups::addBricklet(BrickletInfo* info)
{
    if (info == nullptr) {
        PLUGIN_CLASSIFICATION_ERROR(CurveMembers::invalidPointerText);
    }
    const bool regionMultiPoint = info->isRegionMultiPoint();
    // Region multipoint bricklets are regions or snapshot sequences as well; without the second
    // condition they would end up here and never reach their sets.
    if (info->isESpRegion() && !regionMultiPoint) {
        sweepSpectras.add(info);
    } else if (info->isESpSnapshotSequence() && !regionMultiPoint) {
        snapshotSpectras.add(info);
    } else if (info->isESpSemSam() || info->isESpImageMap()) {
        espImages.add(info);
    } else if (info->is2DESp()) {
        esp2DImages.add(info);
    } else if (info->isPathMultiPoint()) {
        pbMultiPoints.add(info);
    } else if (regionMultiPoint && info->isESpRegion()) {
        sweepMultiPointSets.add(info);
    } else if (regionMultiPoint && info->isESpSnapshotSequence()) {
        snapshotMultiPointSets.add(info);
    } else if (info->isSpmSpectroscopy()) {
        spsCurves.addBrickletInfo(info);
    } else if (info->isAtomManipulation()) {
        atmaCurves.addBrickletInfo(info);
    } else if (info->isSignalOverTime()) {
        signalOverTimeCurves.addBrickletInfo(info);
    } else if (info->isPhaseAmplitudeCurve()) {
        phaseAmplitudeCurves.addBrickletInfo(info);
    } else if (info->isUnspecificCurve()) {
        unspecificCurves.addBrickletInfo(info);
    } else if (info->is2DSpm()) {
        spmImages.add(info);
    } else if (info->isVolumeCits()) {
        volumeCitsData.add(info);
    } else {
        // A bricklet of no known kind is kept and counted, not refused.
        unsupportedBricklets.add(info);
    }
}

// The unsupported bricklets are left in the order in which they were added.
void BrickletGroups::sort()
{
    sweepSpectras.sort();
    snapshotSpectras.sort();
    espImages.sort();
    esp2DImages.sort();
    pbMultiPoints.sort();
    sweepMultiPointSets.sort();
    snapshotMultiPointSets.sort();
    spsCurves.sortCurves();
    atmaCurves.sortCurves();
    signalOverTimeCurves.sortCurves();
    phaseAmplitudeCurves.sortCurves();
    unspecificCurves.sortCurves();
    spmImages.sort();
    volumeCitsData.sort();
}

}  // namespace PlugIn
