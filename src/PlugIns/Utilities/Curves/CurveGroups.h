#ifndef PLUGINUTILITIES_CURVEGROUPS_H
#define PLUGINUTILITIES_CURVEGROUPS_H

// The five curve groups of an export: each files records into the first of its curves that accepts
// them, or into a new curve, and sorts its curves by run cycle once all records are filed.

#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Curves/Curves.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace PlugIn {

template <class Curve> class CurveGroup {
public:
    // Files the record into the first curve that accepts it, or into a new curve.
    void addBrickletInfo(BrickletInfo* info)
    {
        Curve* curve = findCurve(info);
        if (curve == nullptr) {
            createCurve(info);
            return;
        }
        if (!curve->belongs(info)) {
            PLUGIN_CLASSIFICATION_ERROR(Curve::foundText);
        }
        const int before = curve->getBrickletCount();
        curve->addBrickletInfo(info);
        if (curve->getBrickletCount() != before) {
            m_keys.clear();
            curve->keysOfAdded(*info, m_keys);
            index(static_cast<size_t>(curve - m_curves.data()));
        }
    }

    // The first curve, in the group's order, that accepts the record; null when none does.
    Curve* findCurve(const BrickletInfo* info)
    {
        if (info == nullptr) {
            PLUGIN_CLASSIFICATION_ERROR(CurveMembers::invalidPointerText);
        }
        // The index names every curve that may accept the record (and perhaps a few more); the first
        // of them in the group's order that accepts it is the answer of a walk over all curves.
        m_keys.clear();
        Curve::lookupKeys(*info, m_keys);
        size_t first = m_curves.size();
        for (const size_t key : m_keys) {
            const auto entry = m_index.find(key);
            if (entry == m_index.end()) {
                continue;
            }
            for (const size_t candidate : entry->second) {
                if (candidate < first && m_curves[candidate].belongs(info)) {
                    first = candidate;
                }
            }
        }
        return first < m_curves.size() ? &m_curves[first] : nullptr;
    }

    // Appends a new curve made from the record; refused when a curve accepts the record already.
    void createCurve(BrickletInfo* info)
    {
        if (findCurve(info) != nullptr) {
            PLUGIN_CLASSIFICATION_ERROR(Curve::duplicateText);
        }
        m_curves.emplace_back(info);
        m_keys.clear();
        m_curves.back().indexKeys(m_keys);
        index(m_curves.size() - 1);
    }

    bool containsBrickletInfo(const BrickletInfo* info) const
    {
        return std::any_of(m_curves.begin(), m_curves.end(),
                           [&](const Curve& curve) { return curve.containsBrickletInfo(info); });
    }

    // Curves by run cycle, then the members of each curve in the order of its kind. Equal keys keep
    // their filing order, so that an export is reproducible.
    void sortCurves()
    {
        std::stable_sort(m_curves.begin(), m_curves.end(),
                         [](const Curve& a, const Curve& b) { return a.getRunCycleCount() < b.getRunCycleCount(); });
        for (Curve& curve : m_curves) {
            curve.sortBrickletInfos();
        }
        reindex();
    }

    int getBrickletCount() const
    {
        int count = 0;
        for (const Curve& curve : m_curves) {
            count += curve.getBrickletCount();
        }
        return count;
    }

    int getCurveCount() const { return static_cast<int>(m_curves.size()); }
    const std::vector<Curve>& getCurves() const { return m_curves; }
    // Destroys the curves; the records stay.
    void clear()
    {
        m_curves.clear();
        m_index.clear();
    }

private:
    void index(size_t curve)
    {
        for (const size_t key : m_keys) {
            std::vector<size_t>& curves = m_index[key];
            if (curves.empty() || curves.back() != curve) {
                curves.push_back(curve);
            }
        }
    }

    void reindex()
    {
        m_index.clear();
        for (size_t curve = 0; curve < m_curves.size(); ++curve) {
            m_keys.clear();
            m_curves[curve].indexKeys(m_keys);
            index(curve);
        }
    }

    std::vector<Curve> m_curves;
    // Key of a record's curve (see Curves.h) -> the curves filed under it.
    std::unordered_map<size_t, std::vector<size_t>> m_index;
    CurveKeys m_keys;
};

class SPSCurves : public CurveGroup<SPSCurve> { };
class AtMaCurves : public CurveGroup<AtMaCurve> { };
class SignalOverTimeCurves : public CurveGroup<SignalOverTimeCurve> { };
class PhaseAmplitudeCurves : public CurveGroup<PhaseAmplitudeCurve> { };
class UnspecificCurves : public CurveGroup<UnspecificCurve> { };

}  // namespace PlugIn

#endif
