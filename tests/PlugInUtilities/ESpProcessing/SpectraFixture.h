#ifndef TESTS_PLUGINUTILITIES_ESPPROCESSING_SPECTRAFIXTURE_H
#define TESTS_PLUGINUTILITIES_ESPPROCESSING_SPECTRAFIXTURE_H

// Spectra and region-multipoint sets over bricklets of the fake session that share one axis
// layout and one "Spectroscopy" element and differ in their raw contents.

#include "PlugIns/Utilities/Bricklets/SupplementaryData.h"
#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "ProcessorFixture.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace SpectraFixture {

using ESpProcessingFixture::Texts;
using Contents = std::vector<int>;

struct SpectrumAxis {
    std::wstring name;
    int points = 1;
    double start = 0.0;
    double step = 1.0;
    Texts parameters = {};
};

// The configuration that every scan record needs.
inline Texts withConfiguration(Texts spectroscopy)
{
    spectroscopy.insert(spectroscopy.end(),
                        {{L"Work_Function", L"0"},
                         {L"Intensity_Calculation_Coefficient_A", L"1"},
                         {L"Intensity_Calculation_Coefficient_B", L"0"}});
    return spectroscopy;
}

inline FakeSession::Bricklet shapeOf(const std::vector<SpectrumAxis>& axes, const Texts& spectroscopy,
                                     Kestrelle::Session::BrickletTypeCode type = Kestrelle::Session::BTC_ESpRegion)
{
    std::vector<ESpProcessingFixture::AxisSpec> specs;
    for (const SpectrumAxis& axis : axes) {
        specs.push_back({axis.name, axis.points, axis.parameters});
    }
    FakeSession::Bricklet bricklet =
        ESpProcessingFixture::espBricklet(specs, {{L"Spectroscopy", L"Spectro", withConfiguration(spectroscopy)}});
    for (const SpectrumAxis& axis : axes) {
        bricklet.axes[axis.name].physicalStart = axis.start;
        bricklet.axes[axis.name].physicalIncrement = axis.step;
    }
    bricklet.type = type;
    return bricklet;
}

// A spectra object whose members a test may replace (a null record cannot be filed otherwise).
class EditableSpectra : public PlugIn::Spectra {
public:
    using PlugIn::Spectra::Spectra;
    void setMember(size_t index, PlugIn::BrickletInfo* info) { m_members.at(index) = info; }
    void appendMember(PlugIn::BrickletInfo* info) { m_members.push_back(info); }
    void clearMembers() { m_members.clear(); }
};

// Records of the session's bricklets: one run cycle per spectrum, linked within it.
struct Records {
    PlugIn::BrickletInfo& add(FakeSession& session, FakeSession::Bricklet bricklet, int run, const std::wstring& marker,
                              const std::wstring& technique)
    {
        const Kestrelle::Session::BrickletTypeCode type = bricklet.type;
        records.emplace_back();
        PlugIn::BrickletInfo& info = records.back();
        info.setBricklet(session.add(std::move(bricklet)));
        info.setType(type);
        info.setTechnique(technique);
        info.setRunCycleCount(run);
        info.setScanCycleCount(static_cast<int>(records.size()));
        info.setParentResultFileSpec(L"/data/Sample_0001.zelb");
        if (!marker.empty()) {
            info.getSupplementaryData().parse(PlugIn::SupplementaryData::markerPrefix + marker);
        }
        return info;
    }
    static void chain(const std::vector<PlugIn::BrickletInfo*>& members)
    {
        for (size_t i = 0; i < members.size(); ++i) {
            PlugIn::BrickletInfo::Chain predecessors;
            PlugIn::BrickletInfo::Chain successors;
            for (size_t p = i; p-- > 0;) {
                predecessors.push_back(members[p]->getBricklet());
            }
            for (size_t s = i + 1; s < members.size(); ++s) {
                successors.push_back(members[s]->getBricklet());
            }
            members[i]->setChainsInSelection(predecessors, successors);
        }
    }

    std::deque<PlugIn::BrickletInfo> records;
};

// One spectrum: a bricklet of the shape per contents list.
struct SpectraScenario {
    SpectraScenario(const FakeSession::Bricklet& shape, const std::vector<Contents>& contents,
                    const std::wstring& technique = L"xps")
    {
        std::vector<PlugIn::BrickletInfo*> members;
        for (const Contents& values : contents) {
            FakeSession::Bricklet bricklet = shape;
            bricklet.contents = values;
            members.push_back(&records.add(session, bricklet, 1, L"", technique));
        }
        Records::chain(members);
        spectra = std::make_unique<EditableSpectra>(members.front());
        for (size_t i = 1; i < members.size(); ++i) {
            spectra->addBrickletInfo(members[i]);
        }
    }

    FakeSession session;
    Records records;
    std::unique_ptr<EditableSpectra> spectra;
};

// A region-multipoint set of set id 1: per point its bricklets, with the supplement size (2, 3).
struct RegionSetScenario {
    RegionSetScenario(const FakeSession::Bricklet& shape, const std::vector<std::vector<Contents>>& points)
    {
        for (size_t p = 0; p < points.size(); ++p) {
            std::vector<PlugIn::BrickletInfo*> members;
            for (const Contents& values : points[p]) {
                FakeSession::Bricklet bricklet = shape;
                bricklet.contents = values;
                members.push_back(&records.add(session, bricklet, static_cast<int>(p) + 1, L"mcycle1|s(2;3)", L"xps"));
            }
            Records::chain(members);
            for (PlugIn::BrickletInfo* member : members) {
                if (!set) {
                    set = std::make_unique<PlugIn::RegionMultiPointSet>(member);
                } else {
                    set->add(member);
                }
            }
        }
    }

    FakeSession session;
    Records records;
    std::unique_ptr<PlugIn::RegionMultiPointSet> set;
};

inline Contents scaled(const Contents& values, int factor)
{
    Contents out;
    for (int value : values) {
        out.push_back(value * factor);
    }
    return out;
}

inline Contents ramp(int first, int count)
{
    Contents out;
    for (int i = 0; i < count; ++i) {
        out.push_back(first + i);
    }
    return out;
}

// Four channels 0.05 eV apart at pass energy 10 (CAE) over ten 1 eV readouts from 0 eV (the axis
// starts at -4.25 eV, the work function 4.25 eV), merged from 3 eV to 10 eV: the sweep shape whose
// merged points a hand table gives.
inline std::vector<SpectrumAxis> sweepAxes(Texts extraKinetic = {})
{
    Texts kinetic = {{L"Work_Function", L"4.25"}, {L"Start_Energy", L"3"},      {L"End_Energy", L"10"},
                     {L"Step_Energy", L"1"},      {L"Transmission_Mode", L"0"}, {L"Transmission_Value", L"10"}};
    kinetic.insert(kinetic.end(), extraKinetic.begin(), extraKinetic.end());
    return {SpectrumAxis{L"Channel number",
                         4,
                         0.0,
                         1.0,
                         {{L"Dispersion_Factor.0", L"0"},
                          {L"Dispersion_Factor.1", L"0.05"},
                          {L"Dispersion_Factor.2", L"0.1"},
                          {L"Dispersion_Factor.3", L"0.15"}}},
            SpectrumAxis{L"Kinetic Energy", 10, -4.25, 1.0, kinetic}};
}

// Readout r, channel c counts 10 (r + 1) + c.
inline Contents sweepCounts()
{
    Contents values;
    for (int readout = 0; readout < 10; ++readout) {
        for (int channel = 0; channel < 4; ++channel) {
            values.push_back(10 * (readout + 1) + channel);
        }
    }
    return values;
}

// The merged points of sweepCounts: each readout's channels shared onto the points 3 eV to 10 eV.
inline std::vector<double> sweepTable(double factor)
{
    std::vector<double> table = {136, 176, 216, 256, 296, 336, 376, 0};
    for (double& value : table) {
        value *= factor;
    }
    return table;
}

}  // namespace SpectraFixture

#endif
