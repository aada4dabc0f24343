#ifndef TESTS_SUPPORT_ESPEXPORTFIXTURES_H
#define TESTS_SUPPORT_ESPEXPORTFIXTURES_H

// Electron-spectroscopy export units over bricklets of the fake session, for the exporters' tests:
// sweep groups, snapshot sequences (plain and stitched), and region multipoint sets of sweeps or
// snapshots measured as a list of points or along a line. The real processors read them; the expected
// numbers follow from the values given here (see each shape's comment).

#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/SupplementaryData.h"
#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "Support/FakeSession.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ESpExport {

using Texts = std::vector<std::pair<std::wstring, std::wstring>>;
using Contents = std::vector<int>;
using Parameter = Kestrelle::Session::Parameter;

struct Axis {
    std::wstring name;
    int points = 1;
    double start = 0.0;
    double step = 1.0;
    Texts parameters = {};
};

// The experiment parameters that every scan record reads, with the transmission switch and the
// analyser coefficients A 20, B 0.5.
inline Texts configuration(bool transmission)
{
    return {{L"Work_Function", L"4.25"},
            {L"Intensity_Calculation_Coefficient_A", L"20"},
            {L"Intensity_Calculation_Coefficient_B", L"0.5"},
            {L"Use_Intensity_Calculation_Coefficients", transmission ? L"true" : L"false"},
            {L"Entrance_Slit", L"1"},
            {L"Exit_Slit", L"2"},
            {L"Sample_Comment", L"Sample A"},
            {L"Source_Theta", L"54.5"},
            {L"Source_Phi", L"12"},
            {L"Sample_Surface_Normal_Theta", L"30"},
            {L"Sample_Surface_Normal_Phi", L"45"},
            {L"Source_Analyser_Angle", L"54.75"},
            {L"Excitation_Energy", L"1486.5"},
            {L"Excitation_Source_Label", L"Al"},
            {L"X_Ray_Power", L"200"},
            {L"Magnification_Mode", L"1"}};
}

inline Texts joined(Texts first, const Texts& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A bricklet whose axis chain runs from the first axis (the trigger axis) to the last, with one
// "Spectroscopy" instance holding the texts and, when given, one "LarkspanScanner" instance.
inline FakeSession::Bricklet shapeOf(const std::vector<Axis>& axes, const Texts& spectroscopy,
                                     Kestrelle::Session::BrickletTypeCode type, const Texts& scanner = {})
{
    FakeSession::Bricklet bricklet;
    bricklet.type = type;
    bricklet.channelGroup = L"ESp.Counts";
    std::vector<std::pair<std::wstring, int>> chain;
    for (const Axis& axis : axes) {
        chain.emplace_back(axis.name, axis.points);
        for (const auto& parameter : axis.parameters) {
            bricklet.axisParameters[axis.name][parameter.first] = Parameter{2, L"", parameter.second};
        }
    }
    bricklet.triggerAxis = axes.empty() ? std::wstring() : axes.front().name;
    bricklet.axes = FakeSession::axisChain(chain);
    for (const Axis& axis : axes) {
        bricklet.axes[axis.name].physicalStart = axis.start;
        bricklet.axes[axis.name].physicalIncrement = axis.step;
    }
    bricklet.instances[L"Spectroscopy"].push_back(L"Spectro");
    for (const auto& parameter : spectroscopy) {
        bricklet.parameters[{L"Spectro", parameter.first}] = Parameter{5, L"", parameter.second};
    }
    if (!scanner.empty()) {
        bricklet.instances[L"LarkspanScanner"].push_back(L"Scanner");
        for (const auto& parameter : scanner) {
            bricklet.parameters[{L"Scanner", parameter.first}] = Parameter{2, L"", parameter.second};
        }
    }
    bricklet.metaData = {L"Quorvex", L"4.2.1", L"Jane Doe", L"jdoe"};
    bricklet.creationTime.tm_year = 2012 - 1900;
    bricklet.creationTime.tm_mon = 2;
    bricklet.creationTime.tm_mday = 7;
    bricklet.creationComment = L"first line\nsecond line";
    bricklet.dataComments = {L"  a data comment", L"   "};
    return bricklet;
}

// --- Sweeps -------------------------------------------------------------------------------------------

// Four channels 0.05 eV apart at pass energy 10 (constant analyser energy) over ten 1 eV readouts (the
// axis starts at -4.25 eV, the work function 4.25 eV), merged onto 3 eV to 10 eV in steps of 1 eV:
// eight points. Dwell time 0.2 s.
inline FakeSession::Bricklet sweepShape(const std::wstring& transitionLabel, bool transmission, const Texts& extra = {},
                                        const Texts& scanner = {})
{
    const Texts kinetic = {{L"Work_Function", L"4.25"}, {L"Start_Energy", L"3"},      {L"End_Energy", L"10"},
                           {L"Step_Energy", L"1"},      {L"Transmission_Mode", L"0"}, {L"Transmission_Value", L"10"}};
    const std::vector<Axis> axes = {Axis{L"Channel number",
                                         4,
                                         0.0,
                                         1.0,
                                         {{L"Dispersion_Factor.0", L"0"},
                                          {L"Dispersion_Factor.1", L"0.05"},
                                          {L"Dispersion_Factor.2", L"0.1"},
                                          {L"Dispersion_Factor.3", L"0.15"}}},
                                    Axis{L"Kinetic Energy", 10, -4.25, 1.0, kinetic}};
    Texts spectroscopy = joined(configuration(transmission), {{L"Dwell_Time", L"0.2"}});
    if (!transitionLabel.empty()) {
        spectroscopy.emplace_back(L"Transition_Label", transitionLabel);
    }
    return shapeOf(axes, joined(spectroscopy, extra), Kestrelle::Session::BTC_ESpRegion, scanner);
}

// Readout r, channel c counts 10 (r + 1) + c.
inline Contents sweepCounts(int factor = 1)
{
    Contents values;
    for (int readout = 0; readout < 10; ++readout) {
        for (int channel = 0; channel < 4; ++channel) {
            values.push_back(factor * (10 * (readout + 1) + channel));
        }
    }
    return values;
}

// The merged points of sweepCounts(1) times the factor: each readout's channels shared onto the
// points from 3 eV to 10 eV (worked out by hand from the dispersion factors).
inline std::vector<double> sweepSpectrum(double factor)
{
    std::vector<double> table = {136, 176, 216, 256, 296, 336, 376, 0};
    for (double& value : table) {
        value *= factor;
    }
    return table;
}

// --- Snapshots ----------------------------------------------------------------------------------------

constexpr int snapshotChannels = 8;

// The dispersion factors of eight channels, in the order the detector hands them out (the last
// position first), that lie on the line offset + slope * k over the channel positions k = 1 ... 8.
inline Texts dispersionFactors(double offset, double slope)
{
    Texts factors;
    for (int received = 0; received < snapshotChannels; ++received) {
        const int channel = snapshotChannels - received;
        factors.emplace_back(L"Dispersion_Factor." + std::to_wstring(received),
                             std::to_wstring(offset + slope * channel));
    }
    return factors;
}

// Eight channels on the dispersion line (offset, slope) in units of the pass energy 20 (constant
// analyser energy), centre energy 400, an energy-index axis of one point and `snapshots` snapshots
// per bricklet; dwell time 0.5 s, 0.25 s between snapshots. `channelEnergies` puts "Start_Energy" and
// "End_Energy" on the channel-number axis, which then gives the energy axis.
inline FakeSession::Bricklet snapshotShape(const std::wstring& transitionLabel, bool transmission, int snapshots = 3,
                                           double offset = -0.2, double slope = 0.05, const Texts& channelEnergies = {},
                                           const Texts& extra = {}, const Texts& scanner = {})
{
    const std::vector<Axis> axes = {
        Axis{L"Channel number", snapshotChannels, 0.0, 1.0, joined(dispersionFactors(offset, slope), channelEnergies)},
        Axis{L"Energy_Index", 1}, Axis{L"Snapshot", snapshots}};
    Texts spectroscopy = joined(configuration(transmission),
                                {{L"Centre_Energy", L"400"},
                                 {L"Start_Energy", L"396"},
                                 {L"End_Energy", L"404"},
                                 {L"Step_Energy", L"1"},
                                 {L"Dwell_Time", L"0.5"},
                                 {L"Inter_Snapshot_Delay", L"0.25"},
                                 {L"Transmission_Mode", L"0"},
                                 {L"Transmission_Value", L"20"}});
    if (!transitionLabel.empty()) {
        spectroscopy.emplace_back(L"Transition_Label", transitionLabel);
    }
    return shapeOf(axes, joined(spectroscopy, extra), Kestrelle::Session::BTC_ESpSnapshotSequence, scanner);
}

// The raw counts of bricklet b of a snapshot sequence: 1000 (b + 1) + i for its values i.
inline Contents snapshotCounts(int bricklet, int count)
{
    Contents values;
    for (int i = 0; i < count; ++i) {
        values.push_back(1000 * (bricklet + 1) + i);
    }
    return values;
}

// Raw counts in the processors' order: each block of eight channels from the last position to the
// first (the detector's order) turned into position order.
inline std::vector<double> inPositionOrder(const Contents& values)
{
    std::vector<double> out(values.begin(), values.end());
    for (size_t start = 0; start + snapshotChannels <= out.size(); start += snapshotChannels) {
        for (size_t j = 0; j < snapshotChannels; ++j) {
            out[start + j] = values[start + snapshotChannels - 1 - j];
        }
    }
    return out;
}

// Stitched snapshots: eight channels with the dispersion factors -0.2 ... 0.15, all enabled, and an
// energy-index axis of five steps from 100 eV to 108 eV at pass energy 10, so that one stitched
// snapshot holds floor((108 - 100) / ((0.35 * 10) / 7) + 0.5) = 16 points; three snapshots per bricklet.
// `energyIndex` replaces the energy-index axis's parameters.
inline FakeSession::Bricklet stitchedShape(bool transmission, const Texts* energyIndex = nullptr)
{
    Texts channels;
    for (int channel = 0; channel < snapshotChannels; ++channel) {
        channels.emplace_back(L"Dispersion_Factor." + std::to_wstring(channel), std::to_wstring(-0.2 + 0.05 * channel));
        channels.emplace_back(L"Enable_Channel." + std::to_wstring(channel), L"1");
    }
    const Texts index = energyIndex != nullptr ? *energyIndex
                                               : Texts{{L"Start_Energy", L"100"},
                                                       {L"End_Energy", L"108"},
                                                       {L"Step_Energy", L"2"},
                                                       {L"Transmission_Value", L"10"},
                                                       {L"Detector_Energy_Range", L"4"}};
    const std::vector<Axis> axes = {Axis{L"Channel number", snapshotChannels, 0.0, 1.0, channels},
                                    Axis{L"Energy_Index", 5, 0.0, 1.0, index}, Axis{L"Snapshot", 3}};
    const Texts spectroscopy = joined(configuration(transmission),
                                      {{L"Centre_Energy", L"104"},
                                       {L"Start_Energy", L"100"},
                                       {L"End_Energy", L"108"},
                                       {L"Step_Energy", L"2"},
                                       {L"Dwell_Time", L"0.5"},
                                       {L"Transmission_Mode", L"0"},
                                       {L"Transition_Label", L"O 1s"}});
    return shapeOf(axes, spectroscopy, Kestrelle::Session::BTC_ESpSnapshotSequence);
}
constexpr int stitchedPoints = 16;

// --- Groups and sets ----------------------------------------------------------------------------------

// A spectra object whose members a test may replace.
class EditableSpectra : public PlugIn::Spectra {
public:
    using PlugIn::Spectra::Spectra;
    void setMember(size_t index, PlugIn::BrickletInfo* info) { m_members.at(index) = info; }
    void clearMembers() { m_members.clear(); }
};

// Records of the session's bricklets, one run cycle per spectrum, linked within it.
struct Records {
    PlugIn::BrickletInfo& add(FakeSession& session, FakeSession::Bricklet bricklet, int run, const std::wstring& marker,
                              const std::wstring& technique)
    {
        const Kestrelle::Session::BrickletTypeCode type = bricklet.type;
        bricklet.runCycle = run;
        bricklet.scanCycle = static_cast<int>(records.size()) + 1;
        records.emplace_back();
        PlugIn::BrickletInfo& info = records.back();
        info.setBricklet(session.add(std::move(bricklet)));
        info.setType(type);
        info.setTechnique(technique);
        info.setChannelGroupName(L"ESp.Counts");
        info.setRunCycleCount(run);
        info.setScanCycleCount(static_cast<int>(records.size()));
        info.setParentResultFileSpec(L"/data/Sample_0001.zelb");
        if (!marker.empty()) {
            info.getSupplementaryData().parse(PlugIn::SupplementaryData::markerPrefix + marker);
            info.findMultiPointScanType(&session, info.getBricklet(), L"Scanner");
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

// One sweep group or snapshot sequence: a bricklet of the shape per contents list.
struct SpectraUnit {
    SpectraUnit(const FakeSession::Bricklet& shape, const std::vector<Contents>& contents,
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

    void* firstBricklet() const { return records.records.front().getBricklet(); }
    const PlugIn::BrickletInfo& firstRecord() const { return records.records.front(); }

    FakeSession session;
    Records records;
    std::unique_ptr<EditableSpectra> spectra;
};

// A region multipoint set: per point its bricklets, every record carrying the marker.
struct MultiPointUnit {
    MultiPointUnit(const FakeSession::Bricklet& shape, const std::vector<std::vector<Contents>>& points,
                   const std::wstring& marker, const std::wstring& technique = L"xps")
    {
        for (size_t p = 0; p < points.size(); ++p) {
            std::vector<PlugIn::BrickletInfo*> members;
            for (const Contents& values : points[p]) {
                FakeSession::Bricklet bricklet = shape;
                bricklet.contents = values;
                members.push_back(&records.add(session, bricklet, static_cast<int>(p) + 1, marker, technique));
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

    void* firstBricklet() const { return records.records.front().getBricklet(); }
    const PlugIn::BrickletInfo& firstRecord() const { return records.records.front(); }

    FakeSession session;
    Records records;
    std::unique_ptr<PlugIn::RegionMultiPointSet> set;
};

// The marker of a multipoint cycle: its scan type ("multipoint", "linescan" or none), the point count
// as its supplement size and, for a line, the positions of its points.
inline std::wstring multiPointMarker(const std::wstring& type, int points, int positions = 0)
{
    std::wstring marker = L"mcycle1|s(" + std::to_wstring(points) + L";1)";
    if (!type.empty()) {
        marker += L"|type:" + type;
    }
    if (positions > 0) {
        marker += L"|p";
        for (int i = 0; i < positions; ++i) {
            marker += (i == 0 ? L"(" : L",(") + std::to_wstring(i) + L";0)";
        }
    }
    return marker;
}

// --- The units the tests share --------------------------------------------------------------------------

// Three sweeps of the counts times 1, 2 and 3: the spectrum sweepSpectrum(6).
inline std::unique_ptr<SpectraUnit> sweepGroup(const std::wstring& transitionLabel, bool transmission)
{
    return std::make_unique<SpectraUnit>(sweepShape(transitionLabel, transmission),
                                         std::vector<Contents>{sweepCounts(1), sweepCounts(2), sweepCounts(3)});
}

// Two bricklets of three snapshots of eight channels: snapshotCounts(0, 24), snapshotCounts(1, 24).
inline std::unique_ptr<SpectraUnit> snapshotSequence(const std::wstring& transitionLabel, bool transmission,
                                                     double offset = -0.2, double slope = 0.05,
                                                     const Texts& channelEnergies = {})
{
    return std::make_unique<SpectraUnit>(
        snapshotShape(transitionLabel, transmission, 3, offset, slope, channelEnergies),
        std::vector<Contents>{snapshotCounts(0, 3 * snapshotChannels), snapshotCounts(1, 3 * snapshotChannels)});
}

// One bricklet of three stitched snapshots (5 steps x 8 channels each).
inline std::unique_ptr<SpectraUnit> stitchedSnapshot(bool transmission, const Texts* energyIndex = nullptr)
{
    return std::make_unique<SpectraUnit>(stitchedShape(transmission, energyIndex),
                                         std::vector<Contents>{snapshotCounts(0, 3 * 5 * snapshotChannels)});
}

// Five points of one sweep each, point p of the counts times p + 1: a multipoint measurement.
inline std::unique_ptr<MultiPointUnit> multiPointSet(const std::wstring& transitionLabel, bool transmission,
                                                     int points = 5)
{
    std::vector<std::vector<Contents>> contents;
    for (int p = 0; p < points; ++p) {
        contents.push_back({sweepCounts(p + 1)});
    }
    return std::make_unique<MultiPointUnit>(sweepShape(transitionLabel, transmission), contents,
                                            multiPointMarker(L"multipoint", points, points));
}

// A line scan of sweeps: `points` points of one sweep each along a line of the given length in metres,
// with `positions` positions in the marker.
inline std::unique_ptr<MultiPointUnit> lineScan(int points, const std::wstring& length, int positions,
                                                const std::wstring& transitionLabel = L"C 1s",
                                                bool transmission = false)
{
    std::vector<std::vector<Contents>> contents;
    for (int p = 0; p < points; ++p) {
        contents.push_back({sweepCounts(p + 1)});
    }
    return std::make_unique<MultiPointUnit>(sweepShape(transitionLabel, transmission, {{L"Line_Scan_Length", length}}),
                                            contents, multiPointMarker(L"linescan", points, positions));
}

// Snapshot points: `points` points of `bricklets` bricklets with `repetitions` snapshots each; point p,
// bricklet b counts snapshotCounts(p * bricklets + b, ...).
inline std::unique_ptr<MultiPointUnit> snapshotPointSet(const std::wstring& type, int points, int bricklets,
                                                        int repetitions, const std::wstring& transitionLabel,
                                                        bool transmission, const Texts& extra = {})
{
    std::vector<std::vector<Contents>> contents(static_cast<size_t>(points));
    for (int p = 0; p < points; ++p) {
        for (int b = 0; b < bricklets; ++b) {
            contents[static_cast<size_t>(p)].push_back(
                snapshotCounts(p * bricklets + b, repetitions * snapshotChannels));
        }
    }
    return std::make_unique<MultiPointUnit>(
        snapshotShape(transitionLabel, transmission, repetitions, -0.2, 0.05, {}, extra), contents,
        multiPointMarker(type, points, points));
}

}  // namespace ESpExport

#endif
