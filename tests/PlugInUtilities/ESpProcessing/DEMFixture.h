#ifndef TESTS_PLUGINUTILITIES_ESPPROCESSING_DEMFIXTURE_H
#define TESTS_PLUGINUTILITIES_ESPPROCESSING_DEMFIXTURE_H

// Electron-spectroscopy images and peak/background multipoint bricklets of the fake session: an axis
// chain (the channel axis first for the multi-channel techniques), the energy axis where the multiplex
// technique puts it, a "Spectroscopy" element with the set parameters, and raw values computed from
// (sample, energy step, channel).

#include "PlugIns/Utilities/Bricklets/SupplementaryData.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "ProcessorFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace DEMFixture {

using ESpProcessingFixture::Texts;
using Parameter = Kestrelle::Session::Parameter;

// What every record needs besides its sets.
inline Texts configuration()
{
    return {{L"Work_Function", L"4"},
            {L"Intensity_Calculation_Coefficient_A", L"1"},
            {L"Intensity_Calculation_Coefficient_B", L"0"},
            {L"CAE_CRR_Value", L"50"}};
}

// The energies of set i (peak 100 i + 10, backgrounds + 1 and + 2) with its id and flags.
inline Texts setParameters(int index, bool background1, bool background2, bool enabled = true)
{
    const std::wstring n = std::to_wstring(index);
    const std::wstring base = std::to_wstring(100 * index + 10);
    return {{L"Peak_Background_Set_ID." + n, std::to_wstring(index + 1)},
            {L"Enable_Peak_Background_Set." + n, enabled ? L"true" : L"false"},
            {L"Enable_DEM_Background_Energy_1." + n, background1 ? L"true" : L"false"},
            {L"Enable_DEM_Background_Energy_2." + n, background2 ? L"true" : L"false"},
            {L"DEM_Peak_Energy." + n, base},
            {L"DEM_Background_Energy_1." + n, std::to_wstring(100 * index + 11)},
            {L"DEM_Background_Energy_2." + n, std::to_wstring(100 * index + 12)},
            {L"Dwell_Time." + n, std::to_wstring(index + 1)}};
}

inline Texts joined(std::vector<Texts> parts)
{
    Texts all;
    for (Texts& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// How a bricklet is laid out and what its element holds.
struct Shape {
    Kestrelle::Session::BrickletTypeCode type = Kestrelle::Session::BTC_ESpSEMSAM;
    std::wstring technique = L"ixps";
    int multiplex = PlugIn::BrickletInfo::EnergyAxisFirst;
    int channels = 1;
    int energies = 1;
    // Image pixels; for multipoint data x is the point count and y is not used.
    int x = 1;
    int y = 1;
    Texts spectroscopy;
    Texts kinetic = {};  // parameters of the energy axis
    // The multipoint marker of the bricklet's supplementary data, without its prefix.
    std::wstring marker = L"";
    // Raw value of (sample, energy step, channel); sample is the pixel or point.
    std::function<int(int, int, int)> value = [](int sample, int energy, int channel) {
        return 1000 * (energy + 1) + 10 * sample + channel;
    };

    bool isMultiPoint() const
    {
        return type == Kestrelle::Session::BTC_PathSpectroscopy || type == Kestrelle::Session::BTC_RawPathSpectroscopy;
    }
    bool hasChannelAxis() const
    {
        return technique.rfind(L"ixps", 0) == 0 || technique.find(L"sam_aes") != std::wstring::npos;
    }
    int channelCount() const { return hasChannelAxis() ? channels : 1; }
};

// The raw values in acquisition order: channels innermost, then the axes in chain order.
inline std::vector<int> rawValues(const Shape& shape)
{
    std::vector<int> values;
    const int channels = shape.channelCount();
    const int samples = shape.isMultiPoint() ? shape.x : shape.x * shape.y;
    // Sample-major order with the energy where the multiplex technique puts it.
    std::vector<std::pair<int, int>> order;  // (sample, energy)
    if (shape.multiplex == PlugIn::BrickletInfo::EnergyAxisFirst) {
        for (int s = 0; s < samples; ++s) {
            for (int e = 0; e < shape.energies; ++e) {
                order.emplace_back(s, e);
            }
        }
    } else if (shape.multiplex == PlugIn::BrickletInfo::EnergyAxisSecond && !shape.isMultiPoint()) {
        for (int row = 0; row < shape.y; ++row) {
            for (int e = 0; e < shape.energies; ++e) {
                for (int column = 0; column < shape.x; ++column) {
                    order.emplace_back(row * shape.x + column, e);
                }
            }
        }
    } else {
        for (int e = 0; e < shape.energies; ++e) {
            for (int s = 0; s < samples; ++s) {
                order.emplace_back(s, e);
            }
        }
    }
    for (const auto& entry : order) {
        for (int c = 0; c < channels; ++c) {
            values.push_back(shape.value(entry.first, entry.second, c));
        }
    }
    return values;
}

inline FakeSession::Bricklet brickletOf(const Shape& shape)
{
    std::vector<std::pair<std::wstring, int>> chain;
    if (shape.hasChannelAxis()) {
        chain.emplace_back(L"Channel number", shape.channels);
    }
    const std::pair<std::wstring, int> energy{L"Kinetic Energy", shape.energies};
    if (shape.isMultiPoint()) {
        const std::pair<std::wstring, int> points{L"Index", shape.x};
        if (shape.multiplex == PlugIn::BrickletInfo::EnergyAxisFirst) {
            chain.insert(chain.end(), {energy, points});
        } else {
            chain.insert(chain.end(), {points, energy});
        }
    } else {
        const std::pair<std::wstring, int> x{L"X", shape.x};
        const std::pair<std::wstring, int> y{L"Y", shape.y};
        if (shape.multiplex == PlugIn::BrickletInfo::EnergyAxisFirst) {
            chain.insert(chain.end(), {energy, x, y});
        } else if (shape.multiplex == PlugIn::BrickletInfo::EnergyAxisSecond) {
            chain.insert(chain.end(), {x, energy, y});
        } else {
            chain.insert(chain.end(), {x, y, energy});
        }
    }
    FakeSession::Bricklet bricklet;
    bricklet.type = shape.type;
    bricklet.triggerAxis = chain.front().first;
    bricklet.axes = FakeSession::axisChain(chain);
    if (bricklet.axes.count(L"X") != 0) {
        bricklet.axes[L"X"].physicalIncrement = 1e-6;
        bricklet.axes[L"Y"].physicalIncrement = 2e-6;
    }
    for (const auto& parameter : shape.kinetic) {
        bricklet.axisParameters[L"Kinetic Energy"][parameter.first] = Parameter{2, L"", parameter.second};
    }
    bricklet.instances[L"Spectroscopy"].push_back(L"Spectro");
    for (const auto& parameter : joined({configuration(), shape.spectroscopy})) {
        bricklet.parameters[{L"Spectro", parameter.first}] = Parameter{5, L"", parameter.second};
    }
    bricklet.contents = rawValues(shape);
    return bricklet;
}

// A bricklet's record and its group items.
struct Record {
    void* handle = nullptr;
    PlugIn::BrickletInfo info;
    std::unique_ptr<PlugIn::BrickletItem> item;
    std::unique_ptr<PlugIn::PBMultiPointItem> multiPointItem;
};

// One bricklet in a session of its own (the process has one session at a time), with its record and
// group items; further bricklets may join the session.
struct Scenario {
    explicit Scenario(const Shape& shape) : Scenario(shape, brickletOf(shape)) { }
    Scenario(const Shape& shape, FakeSession::Bricklet bricklet) : main(add(shape, std::move(bricklet)))
    {
        handle = main.handle;
        info = &main.info;
        item = main.item.get();
        multiPointItem = main.multiPointItem.get();
    }

    Record& add(const Shape& shape) { return add(shape, brickletOf(shape)); }
    Record& add(const Shape& shape, FakeSession::Bricklet bricklet)
    {
        records.push_back(std::make_unique<Record>());
        Record& record = *records.back();
        record.handle = session.add(std::move(bricklet));
        record.info.setBricklet(record.handle);
        record.info.setType(shape.type);
        record.info.setTechnique(shape.technique);
        record.info.setMultiplexTechnique(shape.multiplex);
        if (!shape.marker.empty()) {
            record.info.getSupplementaryData().parse(PlugIn::SupplementaryData::markerPrefix + shape.marker);
            record.info.setMultiPointScanType(record.info.getSupplementaryData().getScanType());
        }
        record.item = std::make_unique<PlugIn::BrickletItem>(&record.info);
        record.multiPointItem = std::make_unique<PlugIn::PBMultiPointItem>(&record.info);
        return record;
    }

    FakeSession session;
    std::vector<std::unique_ptr<Record>> records;
    Record& main;
    void* handle = nullptr;
    PlugIn::BrickletInfo* info = nullptr;
    PlugIn::BrickletItem* item = nullptr;
    PlugIn::PBMultiPointItem* multiPointItem = nullptr;
};

// A marker of n points (i, 2 i).
inline std::wstring pointMarker(int points, const wchar_t* type = L"multipoint")
{
    std::wstring marker = std::wstring(L"type=") + type + L"|mcycle1|p";
    for (int i = 0; i < points; ++i) {
        marker += (i == 0 ? L"(" : L",(") + std::to_wstring(i) + L";" + std::to_wstring(2 * i) + L")";
    }
    return marker;
}

}  // namespace DEMFixture

#endif
