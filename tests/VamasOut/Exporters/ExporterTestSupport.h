#ifndef TESTS_VAMASOUT_EXPORTERTESTSUPPORT_H
#define TESTS_VAMASOUT_EXPORTERTESTSUPPORT_H

// An exporter of the base's own operations over the fake session, and the names they need.

#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/VamasOut/Exporters/ExporterBase.h"
#include "PlugIns/VamasOut/Format/VamasFormat.h"

#include "Base/Names/UserManager.h"
#include "Support/FakeSession.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using PlugIn::VamasFormat;

// The record of one bricklet with the technique tag.
inline PlugIn::BrickletInfo recordWithTechnique(const Base::String& technique, void* bricklet = nullptr)
{
    PlugIn::BrickletInfo info;
    info.setTechnique(technique);
    info.setBricklet(bricklet);
    return info;
}

// Its export fills the experiment through `fill` and checks the block techniques, as every exporter does.
class TestExporter : public PlugIn::ExporterBase {
public:
    TestExporter(Kestrelle::Session* session, PlugIn::BrickletInfo info)
        : PlugIn::ExporterBase(session, &m_runningFlag), m_info(std::move(info))
    {
    }

    const PlugIn::BrickletInfo& getBrickletInfo() const override { return m_info; }
    bool exportData() override
    {
        if (fill) {
            fill(m_experiment);
        }
        m_experiment.checkBlockTechniques();
        return !m_experiment.blocks.empty();
    }

    std::function<void(VamasFormat::Experiment&)> fill;

private:
    bool m_runningFlag = true;
    PlugIn::BrickletInfo m_info;
};

// A spectrum block of mode NORM and scan mode REGULAR: abscissa start 100, step 0.5, the values given.
inline VamasFormat::Block spectrumBlock(const std::vector<double>& values, const wchar_t* identifier = L"C 1s")
{
    VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
    block.blockIdentifier = identifier;
    block.technique = VamasFormat::Xps;
    block.year = 2026;
    block.month = 1;
    block.day = 2;
    block.hours = 3;
    block.minutes = 4;
    block.seconds = 5;
    block.hoursInAdvanceOfGmt = 1;
    block.experimentalVariableValues = {0};
    block.analyserMode = VamasFormat::Fat;
    block.abscissaLabel = L"Kinetic Energy";
    block.abscissaUnits = VamasFormat::ElectronVolt;
    block.abscissaStart = 100;
    block.abscissaIncrement = 0.5;
    block.correspondingVariables = {{L"Intensity", L"c/s"}};
    block.signalMode = VamasFormat::PulseCounting;
    block.ordinateValues = values;
    return block;
}

inline void fillSpectra(VamasFormat::Experiment& experiment, std::vector<VamasFormat::Block> blocks)
{
    experiment.experimentMode = VamasFormat::Norm;
    experiment.scanMode = VamasFormat::Regular;
    experiment.spectralRegionCount = static_cast<int32_t>(blocks.size());
    experiment.experimentalVariables = {{L"Energy", VamasFormat::ElectronVolt}};
    experiment.blocks = std::move(blocks);
}

// A session logs a user in when nobody is, which switches the log files: done before a log capture.
inline void loginForLogCapture()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

#endif
