/*
 * Builds a bricklet from short lists of axes and element instances, registers it in a fake session
 * and puts a processor over it whose protected members the tests can reach. Scenario fills the
 * bricklet and its BrickletInfo from the same values, so type, technique and channel group agree.
 * Nothing is read at construction: setUp() loads the axis information first and the element
 * parameters after it. Energy-type data bypasses the session and comes from a map that the test
 * fills.
 */
#ifndef TESTS_PLUGINUTILITIES_ESPPROCESSING_PROCESSORFIXTURE_H
#define TESTS_PLUGINUTILITIES_ESPPROCESSING_PROCESSORFIXTURE_H

// A bricklet of the fake session with an axis chain, axis parameters and experiment element
// instances, and a processor over it whose members the tests read and set.

#include "PlugIns/Utilities/ESpData/ESpDataException.h"
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"
#include "Support/FakeSession.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ESpProcessingFixture {

using Parameter = Kestrelle::Session::Parameter;
using Texts = std::vector<std::pair<std::wstring, std::wstring>>;

struct AxisSpec {
    std::wstring name;
    int points = 1;
    Texts parameters = {};
};

struct InstanceSpec {
    std::wstring element;
    std::wstring instance;
    Texts parameters = {};
};

// The axes from the trigger axis toward the root; the instances in the session's order.
inline FakeSession::Bricklet espBricklet(const std::vector<AxisSpec>& axes, const std::vector<InstanceSpec>& instances)
{
    FakeSession::Bricklet bricklet;
    bricklet.type = Kestrelle::Session::BTC_ESpRegion;
    std::vector<std::pair<std::wstring, int>> chain;
    for (const AxisSpec& axis : axes) {
        chain.emplace_back(axis.name, axis.points);
        for (const auto& parameter : axis.parameters) {
            bricklet.axisParameters[axis.name][parameter.first] = Parameter{2, L"", parameter.second};
        }
    }
    // An empty axis list gives an empty trigger axis name, since front() on an empty vector is
    // undefined.
    bricklet.triggerAxis = axes.empty() ? std::wstring() : axes.front().name;
    bricklet.axes = FakeSession::axisChain(chain);
    for (const InstanceSpec& instance : instances) {
        bricklet.instances[instance.element].push_back(instance.instance);
        for (const auto& parameter : instance.parameters) {
            // The key holds the instance and parameter names but not the element, so two elements
            // with an instance of the same name would share their values here, the later one
            // winning.
            bricklet.parameters[{instance.instance, parameter.first}] = Parameter{5, L"", parameter.second};
        }
    }
    return bricklet;
}

// The processor's members open to the tests; energy-type records of a set come from `records`.
class TestProcessor : public PlugIn::ESpDataProcessor {
public:
    explicit TestProcessor(Kestrelle::Session* session, void* bricklet = nullptr)
        : PlugIn::ESpDataProcessor(session), m_bricklet(bricklet)
    {
        setDataCapacity(1 << 20);
    }

    void* getBricklet() override { return m_bricklet; }
    // The lookup uses find, so a missing record throws and no empty one is created. The returned
    // reference points into the map, so a caller that changes it changes the test's record.
    PlugIn::CountedValues& getEnergyTypeData(int set, int energyType) override
    {
        const auto record = records.find({set, energyType});
        if (record == records.end()) {
            throw PlugIn::ESpDataException(L"No data of specified type available.");
        }
        return record->second;
    }

    // The axes from the session, then the element parameters.
    void setUp(const PlugIn::BrickletInfo& info)
    {
        // The axes come from the bricklet given to the constructor, not from info; in a Scenario
        // both hold the same handle.
        _axisInfo = PlugIn::getAxisInfo(m_bricklet, _session);
        readElementParameters(&info);
    }

    // The key is {set index, energy type}. The result tests store the peak under type 1,
    // background 1 under 2 and background 2 under 3.
    std::map<std::pair<int, int>, PlugIn::CountedValues> records;

    using PlugIn::ESpDataProcessor::_axisInfo;
    using PlugIn::ESpDataProcessor::_channelCorrections;
    using PlugIn::ESpDataProcessor::_channelSortMap;
    using PlugIn::ESpDataProcessor::_data;
    using PlugIn::ESpDataProcessor::_deflectorScannerParameters;
    using PlugIn::ESpDataProcessor::_demScanParameters;
    using PlugIn::ESpDataProcessor::_escaScanParameters;
    using PlugIn::ESpDataProcessor::_larkspanScannerParameters;
    using PlugIn::ESpDataProcessor::_maxDispersionFactor;
    using PlugIn::ESpDataProcessor::_octupoleControlParameters;
    using PlugIn::ESpDataProcessor::_rawValues;
    using PlugIn::ESpDataProcessor::_result;
    using PlugIn::ESpDataProcessor::_spectroscopyParameters;

private:
    void* m_bricklet;
};

// One bricklet in a session of its own and a processor set up over it.
struct Scenario {
    Scenario(const std::vector<AxisSpec>& axes, const std::vector<InstanceSpec>& instances,
             const std::wstring& technique = L"ixps", const std::wstring& channelGroup = L"")
    {
        FakeSession::Bricklet bricklet = espBricklet(axes, instances);
        bricklet.channelGroup = channelGroup;
        handle = session.add(bricklet);
        info.setBricklet(handle);
        info.setType(bricklet.type);
        info.setTechnique(technique);
        info.setChannelGroupName(channelGroup);
        // The processor points at the session member, so a scenario must stay where it was
        // constructed.
        processor = std::make_unique<TestProcessor>(&session, handle);
    }

    void setUp() { processor->setUp(info); }

    // Declared before the processor, so the session is destroyed after the processor that points
    // at it.
    FakeSession session;
    void* handle = nullptr;
    PlugIn::BrickletInfo info;
    std::unique_ptr<TestProcessor> processor;
};

// Keeps the value text of each parameter by name; the sorted map makes comparisons independent of
// the order in the source.
inline std::map<std::wstring, std::wstring> valuesOf(const PlugIn::AxisParameters& parameters)
{
    std::map<std::wstring, std::wstring> values;
    for (const auto& parameter : parameters) {
        values[parameter.first] = parameter.second.value;
    }
    return values;
}

}  // namespace ESpProcessingFixture

#endif
