#ifndef TESTS_MAIN_PROCESSING_DEMFIXTURES_H
#define TESTS_MAIN_PROCESSING_DEMFIXTURES_H

// Peak/background bricklets written through the fixture builder: maps and point rows whose axes are
// named in the order given (fastest first), the parameters of their peak/background sets under the
// DEM or the SEM names, in the energy axis's set or the "Spectroscopy" set, and optionally a
// multipoint supplementary marker.

#include "ESpFixtures.h"

#include "Main/Processing/BrickletDataProcessor.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace DemFixtures {

using ESpFixtures::Parameters;
using ESpFixtures::operator+;

struct SetSpec {
    bool enabled = true;
    bool background1 = false;
    bool background2 = false;
    double peak = 284.5;
    double background1Energy = 280.0;
    double background2Energy = 290.0;
    bool peakGiven = true;
};

// The parameters of sets 0, 1, ...: under the SEM names when sem is set.
inline Parameters setParameters(const std::vector<SetSpec>& sets, bool sem = false)
{
    auto text = [](double value) {
        std::wostringstream out;
        out << value;
        return out.str();
    };
    Parameters result;
    for (size_t s = 0; s < sets.size(); ++s) {
        const std::wstring n = L"." + std::to_wstring(s);
        const SetSpec& set = sets[s];
        auto flag = [](bool value) { return std::wstring(value ? L"true" : L"false"); };
        result.emplace_back((sem ? L"Enable_SEM_PB_Set" : L"Enable_Peak_Background_Set") + n, flag(set.enabled));
        result.emplace_back((sem ? L"Enable_SEM_Background_Energy_1" : L"Enable_DEM_Background_Energy_1") + n,
                            flag(set.background1));
        result.emplace_back((sem ? L"Enable_SEM_Background_Energy_2" : L"Enable_DEM_Background_Energy_2") + n,
                            flag(set.background2));
        if (set.peakGiven) {
            result.emplace_back((sem ? L"SEM_Peak_Energy" : L"DEM_Peak_Energy") + n, text(set.peak));
        }
        result.emplace_back((sem ? L"SEM_Background_Energy_1" : L"DEM_Background_Energy_1") + n,
                            text(set.background1Energy));
        result.emplace_back((sem ? L"SEM_Background_Energy_2" : L"DEM_Background_Energy_2") + n,
                            text(set.background2Energy));
    }
    return result;
}

struct Axis {
    std::wstring name;
    int clocks;
    // Off for axes too long to write every scan value of.
    bool scanValues = true;
};

// A bricklet of the axes and values; the energy axis (the one whose name holds "Kinetic Energy")
// carries energyAxis as its parameter set, the "Index" axis indexAxis.
inline ESpFixtures::Written bricklet(const std::vector<Axis>& axes, std::vector<int32_t> values,
                                     const Parameters& spectroscopy, const Parameters& energyAxis = {},
                                     int maxCount = 0, const Parameters& indexAxis = {})
{
    WrittenBricklets::Spec spec;
    for (const Axis& axis : axes) {
        spec.axes.push_back(WrittenBricklets::Axis{axis.name, axis.clocks, L"linear", 0.0, 1.0, L"", axis.scanValues});
        if (!energyAxis.empty() && axis.name.find(L"Kinetic Energy") != std::wstring::npos) {
            spec.axisParameters[axis.name] = ESpFixtures::axisList(energyAxis);
        }
        if (!indexAxis.empty() && axis.name == L"Index") {
            spec.axisParameters[axis.name] = ESpFixtures::axisList(indexAxis);
        }
    }
    spec.channel = L"Counts";
    spec.unit = L"cnt";
    spec.values = std::move(values);
    spec.maxCount = maxCount;
    spec.experimentName = L"PeakBackground";
    return {spec, spectroscopy};
}

// The bricklet with an optional multipoint supplementary marker ("linescan", "multipoint").
class DemBricklet : public ESpFixtures::Bricklet {
public:
    DemBricklet(const ESpFixtures::Written& written, Store::BrickletDescriptor::enBrickletType type,
                const std::string& scanType = "")
        : ESpFixtures::Bricklet(written, type)
    {
        if (!scanType.empty()) {
            const std::string text = "ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-Type:" + scanType;
            m_marker = StoreChunks::readChunk<Store::DSPFInChunkMarker>(
                "MARK", StoreChunks::markerBody(std::u16string(text.begin(), text.end())));
            descriptor()->setChunkMarkerMultiPointSupplementaryData(m_marker.get(), nullptr, 0);
        }
    }
    ~DemBricklet() { descriptor()->setChunkMarkerMultiPointSupplementaryData(nullptr, nullptr, 0); }

private:
    std::unique_ptr<Store::DSPFInChunkMarker> m_marker;
};

// Keeps the integer planes that a processor converts into colour indices.
template <class Processor> struct Recording : Processor {
    using Processor::Processor;
    void convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                               std::vector<unsigned char>& image, bool markMissing) override
    {
        planes.push_back(values);
        Processor::convertToColorIndices(width, height, values, image, markMissing);
    }
    std::vector<std::vector<int32_t>> planes;
};

// Per point (one channel): at each position the counts of all set-list entries in order.
inline std::vector<int32_t> perPoint(const std::vector<std::vector<int32_t>>& entryPlanes)
{
    std::vector<int32_t> values;
    for (size_t k = 0; k < entryPlanes.front().size(); ++k) {
        for (const std::vector<int32_t>& plane : entryPlanes) {
            values.push_back(plane[k]);
        }
    }
    return values;
}

}  // namespace DemFixtures

#endif
