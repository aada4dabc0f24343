#ifndef TESTS_VAMASOUT_PEAKBACKGROUND_SCRIPTEDPROCESSORS_H
#define TESTS_VAMASOUT_PEAKBACKGROUND_SCRIPTEDPROCESSORS_H

// Peak/background and image processors whose scan record, channel setup and results a test writes:
// the processor is made over a small real bricklet of the fake session (its constructor reads it),
// then its record and setup are replaced and every calculation answers from a script. The exporters
// under test take it through their createProcessor.

#include "PlugInUtilities/ESpProcessing/DEMFixture.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "Support/VamasExportRun.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ScriptedProcessors {

// The answer of one calculation: the result values with their valid count (all of them when -1) and
// the background count.
struct Answer {
    std::vector<double> values;
    int backgroundCount = 1;
    int count = -1;
};
// (set, point or channel, kind) -> answer; -1 stands for "no point or channel" (calculateSelected).
// A calculation without an answer fails.
using Script = std::map<std::tuple<int, int, unsigned>, Answer>;

// The script and its answers, for both processors.
class ScriptAnswers {
public:
    explicit ScriptAnswers(Script script) : m_script(std::move(script)) { }

    std::pair<bool, int> answer(int set, int index, unsigned kind, PlugIn::CountedValues& result) const
    {
        const auto found = m_script.find({set, index, kind});
        if (found == m_script.end()) {
            return {false, 0};
        }
        result.values = found->second.values;
        result.count = found->second.count < 0 ? static_cast<int>(found->second.values.size()) : found->second.count;
        return {true, found->second.backgroundCount};
    }

private:
    Script m_script;
};

class ScriptedPBImpl : public PlugIn::ESpPBMPProcessorImpl {
public:
    ScriptedPBImpl(Kestrelle::Session* session, const PlugIn::PBMultiPointItem* item,
                   const Base::ESpDEMScanParameters& record, const PlugIn::ChannelCorrections& setup, Script script)
        : PlugIn::ESpPBMPProcessorImpl(session, item), m_answers(std::move(script))
    {
        _demScanParameters = record;
        _channelCorrections = setup;
        // The processor reads the coefficients of both records from the same parameters.
        _escaScanParameters._intensityCoefficientA = record._intensityCoefficientA;
        _escaScanParameters._intensityCoefficientB = record._intensityCoefficientB;
    }
    std::pair<bool, int> calculate(int set, int point, unsigned kind) override
    {
        return m_answers.answer(set, point, kind, _result);
    }
    std::pair<bool, int> calculateSelected(int set, unsigned kind, std::vector<bool> flags) override
    {
        return m_answers.answer(set, -1, kind, _result);
    }

    int channelCount = -1;  // not read: the multipoint data have no such check
    std::vector<bool>* copies = nullptr;

private:
    ScriptAnswers m_answers;
};

class ScriptedImageImpl : public PlugIn::ESpImageProcessorImpl {
public:
    ScriptedImageImpl(Kestrelle::Session* session, const PlugIn::BrickletItem* item,
                      const Base::ESpDEMScanParameters& record, const PlugIn::ChannelCorrections& setup, Script script)
        : PlugIn::ESpImageProcessorImpl(session, item), m_answers(std::move(script))
    {
        _demScanParameters = record;
        _channelCorrections = setup;
    }
    int getChannelCount() override { return channelCount < 0 ? _demScanParameters._rawCount : channelCount; }
    std::pair<bool, int> calculateForEnergy(int channel, int set, unsigned kind, bool copy) override
    {
        if (copies != nullptr) {
            copies->push_back(copy);
        }
        return m_answers.answer(set, channel, kind, _result);
    }
    std::pair<bool, int> calculateSelected(int set, unsigned kind, std::vector<bool> flags) override
    {
        return m_answers.answer(set, -1, kind, _result);
    }

    // Where the copy flags that calculateForEnergy receives are noted.
    std::vector<bool>* copies = nullptr;
    // The channels the image data hold; -1: the record's channel count.
    int channelCount = -1;

private:
    ScriptAnswers m_answers;
};

class PBFacade : public PlugIn::ESpPBMPProcessor {
public:
    explicit PBFacade(std::unique_ptr<PlugIn::ESpPBMPProcessorImpl> impl)
        : PlugIn::ESpPBMPProcessor(std::move(impl)) { }
};

class ImageFacade : public PlugIn::ESpImageProcessor {
public:
    explicit ImageFacade(std::unique_ptr<PlugIn::ESpImageProcessorImpl> impl)
        : PlugIn::ESpImageProcessor(std::move(impl))
    {
    }
};

// An exporter of the class whose processor is the scripted one.
template <class Exporter, class Processor, class Facade, class Impl> class ScriptedExporter : public Exporter {
public:
    template <class Item>
    ScriptedExporter(const Item* item, Kestrelle::Session* session, const Base::ESpDEMScanParameters& record,
                     const PlugIn::ChannelCorrections& setup, Script script)
        : Exporter(item, session, nullptr)
    {
        m_make = [=]() -> std::unique_ptr<Processor> {
            auto impl = std::make_unique<Impl>(session, item, record, setup, script);
            impl->channelCount = channelCount;
            impl->copies = &copies;
            return std::make_unique<Facade>(std::move(impl));
        };
        fixExportTime(*this);
    }

    // The copy flags of the image calculations per channel (the processor lives only during the export).
    std::vector<bool> copies;
    int channelCount = -1;

protected:
    std::unique_ptr<Processor> createProcessor() override { return m_make(); }

private:
    std::function<std::unique_ptr<Processor>()> m_make;
};

// A record of `sets` peak/background sets: set i at peak 100 i + 284.56 with backgrounds at 280 and
// 290 (plus 100 i), pass energy 20 (constant analyser energy), dwell time 0.1 (i + 1), without labels.
inline Base::ESpDEMScanParameters recordOf(int sets)
{
    Base::ESpDEMScanParameters record;
    for (int i = 0; i < sets; ++i) {
        record._setIds.push_back(i + 1);
        record._setEnabled.push_back(true);
        record._background1Enabled.push_back(true);
        record._background2Enabled.push_back(true);
        record._peakEnergies.push_back(284.56 + 100 * i);
        record._background1Energies.push_back(280.0 + 100 * i);
        record._background2Energies.push_back(290.0 + 100 * i);
        record._peakLabels.emplace_back();
        record._peakLabelSuffixes.emplace_back();
        record._caeCrrModes.push_back(0);
        record._caeCrrValues.push_back(20.0);
        record._dwellTimes.push_back(0.1 * (i + 1));
    }
    record._entranceSlit = L"1";
    record._exitSlit = L"2";
    record._sampleComment = L"Sample A";
    record._workFunction = 4.25;
    record._sourceAnalyserAngle = 54.75;
    record._useIntensityCoefficients = false;
    record._intensityCoefficientA = 20.0;
    record._intensityCoefficientB = 0.5;
    record._magnificationMode = 1;
    return record;
}

// `count` dispersion factors evenly from `first` to `last`.
inline PlugIn::ChannelCorrections setupOf(int count, double first, double last)
{
    PlugIn::ChannelCorrections setup;
    for (int k = 0; k < count; ++k) {
        setup._dispersionFactors.push_back(count > 1 ? first + (last - first) * k / (count - 1) : first);
        setup._channelEnabled.push_back(true);
    }
    return setup;
}

// The small real bricklet that a processor reads at its construction.
inline DEMFixture::Shape pathShape(bool raw)
{
    DEMFixture::Shape shape;
    shape.type = raw ? Kestrelle::Session::BTC_RawPathSpectroscopy : Kestrelle::Session::BTC_PathSpectroscopy;
    shape.technique = L"ixps";
    shape.channels = 2;
    shape.energies = 2;
    shape.x = 3;
    shape.spectroscopy = DEMFixture::setParameters(0, true, false);
    shape.marker = DEMFixture::pointMarker(3);
    return shape;
}

inline DEMFixture::Shape imageShape(bool raw)
{
    DEMFixture::Shape shape;
    shape.type = raw ? Kestrelle::Session::BTC_ESpImageMap : Kestrelle::Session::BTC_ESpSEMSAM;
    shape.technique = L"ixps";
    shape.channels = 2;
    shape.energies = 2;
    shape.x = 2;
    shape.y = 2;
    shape.spectroscopy = DEMFixture::setParameters(0, true, false);
    return shape;
}

inline std::vector<std::wstring> identifiersOf(const PlugIn::VamasFormat::Experiment& experiment)
{
    std::vector<std::wstring> identifiers;
    for (const PlugIn::VamasFormat::Block& block : experiment.blocks) {
        identifiers.push_back(block.blockIdentifier);
    }
    return identifiers;
}

}  // namespace ScriptedProcessors

#endif
