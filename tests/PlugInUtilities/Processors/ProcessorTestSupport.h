#ifndef TESTS_PLUGINUTILITIES_PROCESSORS_PROCESSORTESTSUPPORT_H
#define TESTS_PLUGINUTILITIES_PROCESSORS_PROCESSORTESTSUPPORT_H

#include "PlugIns/Utilities/Processors/BrickletDataProcessor.h"
#include "PlugIns/Utilities/Processors/CurveBrickletDataProcessor.h"
#include "PlugIns/Utilities/Processors/ImageBrickletDataProcessor.h"
#include "PlugIns/Utilities/Processors/VolumeCITSBrickletDataProcessor.h"

#include "Base/Names/UserManager.h"
#include "Support/FakeSession.h"

#include <string>
#include <utility>
#include <vector>

namespace ProcessorTest {

using Session = Kestrelle::Session;

// The no-data marker, short: tables of image cells use it.
const int M = PlugIn::noDataMarker;

// One axis of a bricklet's chain: name, clocks, mirrored, physical increment.
struct Axis {
    std::wstring name;
    int clocks;
    bool mirrored = false;
    double increment = 1.0;
};

inline FakeSession::Bricklet brickletOf(Session::BrickletTypeCode type, const std::vector<Axis>& axes,
                                        std::vector<int> contents = {}, const std::wstring& unit = L"A")
{
    FakeSession::Bricklet bricklet;
    bricklet.type = type;
    bricklet.channelUnit = unit;
    bricklet.dataFile = L"/data/Sample--3_2.Z_zelb";
    bricklet.triggerAxis = axes.empty() ? std::wstring() : axes.front().name;
    for (size_t i = 0; i < axes.size(); ++i) {
        Session::AxisDescriptor descriptor;
        descriptor.valueCount = axes[i].clocks;
        descriptor.triangular = axes[i].mirrored;
        descriptor.physicalIncrement = axes[i].increment;
        descriptor.triggerAxisName = i + 1 < axes.size() ? axes[i + 1].name : std::wstring();
        bricklet.axes[axes[i].name] = descriptor;
    }
    bricklet.contents = std::move(contents);
    return bricklet;
}

inline std::vector<double> asDoubles(const std::vector<int>& values)
{
    return std::vector<double>(values.begin(), values.end());
}

// Reaches the processors' steps that their subclasses use.
class OpenProcessor : public PlugIn::BrickletDataProcessor {
public:
    OpenProcessor(Session* session, PlugIn::ProcessedBrickletData* record)
        : PlugIn::BrickletDataProcessor(session, record, false)
    {
    }
    using PlugIn::BrickletDataProcessor::applyTransferFunction;
    using PlugIn::BrickletDataProcessor::extractDirectionImage;
    using PlugIn::BrickletDataProcessor::makeCurvePoints;
};

// A session logs a user in when nobody is, which switches the log files: done before a capture.
inline void logIn()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

}  // namespace ProcessorTest

#endif
