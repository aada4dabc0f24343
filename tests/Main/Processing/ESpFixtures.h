#ifndef TESTS_MAIN_PROCESSING_ESPFIXTURES_H
#define TESTS_MAIN_PROCESSING_ESPFIXTURES_H

// Electron-spectroscopy bricklets written through the fixture builder: region scans (channels
// fastest on a "Channel number" axis, then the "Kinetic Energy" steps) and snapshot sequences
// (channels, snapshots, curves), with parameters in the "Spectroscopy" element set and in the
// sets of the axes.

#include "Main/Processing/ESpSpectraDataProcessor.h"

#include "Support/StoreChunkImages.h"
#include "Support/WrittenBricklet.h"

#include "Base/Values/VString.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <utility>
#include <vector>

namespace ESpFixtures {

using Parameters = std::vector<std::pair<std::wstring, std::wstring>>;

// The y values of a point list, whose x values must count up from 0.
inline std::vector<double> pointYs(const QVector<QPointF>& points)
{
    std::vector<double> values;
    for (int i = 0; i < points.size(); ++i) {
        if (points[i].x() != i) {
            ADD_FAILURE() << "point " << i << " has x " << points[i].x();
        }
        values.push_back(points[i].y());
    }
    return values;
}

inline bool anyContains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Numbered elements base.0, base.1, ... with the values given.
inline Parameters elements(const std::wstring& base, const std::vector<std::wstring>& values)
{
    Parameters result;
    for (size_t i = 0; i < values.size(); ++i) {
        result.emplace_back(base + L"." + std::to_wstring(i), values[i]);
    }
    return result;
}

inline Parameters operator+(Parameters a, const Parameters& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The axis-parameter list of a set: "name,value,unit,type" per parameter. Values that read as
// "true" or "false" are booleans, all others doubles.
inline std::wstring axisList(const Parameters& parameters)
{
    std::wstring text;
    for (const auto& parameter : parameters) {
        const bool boolean = parameter.second == L"true" || parameter.second == L"false";
        text += (text.empty() ? L"" : L";") + parameter.first + L"," + parameter.second + L",," +
            (boolean ? L"Boolean" : L"Double");
    }
    return text;
}

struct Sets {
    Sets(Parameters inSpectroscopy = {}, Parameters inEnergyAxis = {}, Parameters inChannelAxis = {},
         Parameters inCurveAxis = {})
        : spectroscopy(std::move(inSpectroscopy)), energyAxis(std::move(inEnergyAxis)),
          channelAxis(std::move(inChannelAxis)), curveAxis(std::move(inCurveAxis))
    {
    }
    Parameters spectroscopy;
    Parameters energyAxis;
    Parameters channelAxis;
    Parameters curveAxis;
};

// A bricklet to write, and the parameters of its "Spectroscopy" element set (which the fixture
// gives the descriptor itself, array elements included).
struct Written {
    WrittenBricklets::Spec spec;
    Parameters spectroscopy;
};

inline void addSets(WrittenBricklets::Spec& spec, const Sets& sets, const std::wstring& energyAxis,
                    const std::wstring& curveAxis)
{
    if (!sets.energyAxis.empty()) {
        spec.axisParameters[energyAxis] = axisList(sets.energyAxis);
    }
    if (!sets.channelAxis.empty()) {
        spec.axisParameters[L"Channel number"] = axisList(sets.channelAxis);
    }
    if (!sets.curveAxis.empty() && !curveAxis.empty()) {
        spec.axisParameters[curveAxis] = axisList(sets.curveAxis);
    }
}

// A region scan of `channels` channels over `steps` energy steps (the scan values of the energy
// axis start at `axisStart`, 1 apart), counts channel-fastest.
inline Written region(int channels, int steps, std::vector<int32_t> values, const Sets& sets,
                                     double axisStart = 0.0, int maxCount = 0)
{
    WrittenBricklets::Spec spec;
    spec.axes = {WrittenBricklets::Axis{L"Channel number", channels, L"linear", 0.0, 1.0, L""},
                 WrittenBricklets::Axis{L"Kinetic Energy", steps, L"linear", axisStart, 1.0, L"eV"}};
    spec.channel = L"Counts";
    spec.unit = L"cnt";
    spec.values = std::move(values);
    spec.maxCount = maxCount;
    spec.experimentName = L"Region";
    addSets(spec, sets, L"Kinetic Energy", L"");
    return {spec, sets.spectroscopy};
}

// A snapshot sequence: `channels` values per snapshot, `snapshots` per curve, `curves` curves.
inline Written snapshots(int channels, int snapshots, int curves, std::vector<int32_t> values,
                                        const Sets& sets, int maxCount = 0)
{
    WrittenBricklets::Spec spec;
    spec.axes = {WrittenBricklets::Axis{L"Channel number", channels, L"linear", 0.0, 1.0, L""},
                 WrittenBricklets::Axis{L"Kinetic Energy", snapshots, L"linear", 0.0, 1.0, L"eV"},
                 WrittenBricklets::Axis{L"Curve_Index", curves, L"linear", 0.0, 1.0, L""}};
    spec.channel = L"Counts";
    spec.unit = L"cnt";
    spec.values = std::move(values);
    spec.maxCount = maxCount;
    spec.experimentName = L"Snapshots";
    addSets(spec, sets, L"Kinetic Energy", L"Curve_Index");
    return {spec, sets.spectroscopy};
}

// A written bricklet of the type given, with an optional region-index marker (which the store binds
// only to region bricklets of a spectrometer's experiment structure, so the fixture binds it).
class Bricklet {
public:
    Bricklet(const Written& written, Store::BrickletDescriptor::enBrickletType type, int regionIndex = -1)
        : m_written(written.spec)
    {
        m_written.descriptor()->setBrickletType(type);
        m_writtenElements = m_written.descriptor()->getExpElParameters();
        if (!written.spectroscopy.empty()) {
            for (const auto& parameter : written.spectroscopy) {
                m_elements.addParameter(L"Spectroscopy", parameter.first, L"", Base::VString(parameter.second));
            }
            m_written.descriptor()->setExpElParameters(&m_elements);
        }
        if (regionIndex != -1) {
            const std::string text = "ZELB$ESP_REGION_INDEX-" + std::to_string(regionIndex);
            m_marker = StoreChunks::readChunk<Store::DSPFInChunkMarker>(
                "MARK", StoreChunks::markerBody(std::u16string(text.begin(), text.end())));
            m_written.descriptor()->setChunkMarkerESpRegionIndex(m_marker.get());
        }
        m_list.append(m_written.descriptor());
    }
    ~Bricklet()
    {
        m_written.descriptor()->setChunkMarkerESpRegionIndex(nullptr);
        m_written.descriptor()->setExpElParameters(const_cast<Store::ExpParameters*>(m_writtenElements));
    }

    Store::BrickletDescriptor* descriptor() const { return m_written.descriptor(); }
    // Processed data listing this one bricklet, as the factory leaves them.
    ProcessedBrickletData data(bool full = true) const
    {
        ProcessedBrickletData processed(descriptor(), &m_list, false);
        processed.setFullProcessing(full);
        return processed;
    }
    std::string file() const { return descriptor()->getFileName().getString(false); }

private:
    Store::ExpParameters m_elements;
    WrittenBricklets::WrittenBricklet m_written;
    const Store::ExpParameters* m_writtenElements = nullptr;
    std::unique_ptr<Store::DSPFInChunkMarker> m_marker;
    QVector<Store::BrickletDescriptor*> m_list;
};

// The data processor's members, open to the tests.
struct Inspected : Main::ESpSpectraDataProcessor {
    explicit Inspected(ProcessedBrickletData* data) : Main::ESpSpectraDataProcessor(nullptr, data) { }
    using ESpBaseDataProcessor::analyserSettingsComplete;
    using ESpBaseDataProcessor::centreEnergy;
    using ESpBaseDataProcessor::channelAxisParameters;
    using ESpBaseDataProcessor::channelCount;
    using ESpBaseDataProcessor::channelFlags;
    using ESpBaseDataProcessor::counterDeadTime;
    using ESpBaseDataProcessor::detectorEnergyRange;
    using ESpBaseDataProcessor::dispersionFactors;
    using ESpBaseDataProcessor::dwellTime;
    using ESpBaseDataProcessor::endEnergy;
    using ESpBaseDataProcessor::energyAxisParameters;
    using ESpBaseDataProcessor::energyWidth;
    using ESpBaseDataProcessor::eventSizeCorrectionFactor;
    using ESpBaseDataProcessor::excitationEnergy;
    using ESpBaseDataProcessor::normalizationFactors;
    using ESpBaseDataProcessor::passEnergy;
    using ESpBaseDataProcessor::regionDwellTimes;
    using ESpBaseDataProcessor::regionStartEnergies;
    using ESpBaseDataProcessor::regionTransmissionModes;
    using ESpBaseDataProcessor::regionTransmissionValues;
    using ESpBaseDataProcessor::snapshotStepEnergy;
    using ESpBaseDataProcessor::spectroscopyParameters;
    using ESpBaseDataProcessor::startEnergy;
    using ESpBaseDataProcessor::stepEnergy;
    using ESpBaseDataProcessor::thresholdStart;
    using ESpBaseDataProcessor::thresholdStep;
    using ESpBaseDataProcessor::transmissionMode;
    using ESpBaseDataProcessor::transmissionValue;
};

}  // namespace ESpFixtures

#endif
