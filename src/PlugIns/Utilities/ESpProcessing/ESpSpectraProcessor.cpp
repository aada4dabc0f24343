#include "PlugIns/Utilities/ESpProcessing/ESpSpectraProcessor.h"

#include "Base/ESpectroscopy/DeadChannelHandler.h"
#include "Base/ESpectroscopy/StitchDataMerger.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"

#include <algorithm>

namespace PlugIn {

namespace {

const wchar_t* const spectraObjectReferenceText = L"Invalid object information reference.";
const wchar_t* const spectraChannelCountText = L"Invalid channel count value.";

}  // namespace

ESpSpectraProcessor::ESpSpectraProcessor(Kestrelle::Session* session, const Spectra* spectra)
    : ESpDataProcessor(session), m_spectra(spectra)
{
}

void* ESpSpectraProcessor::getBricklet()
{
    const BrickletInfo* first = m_spectra == nullptr ? nullptr : m_spectra->getBrickletInfo(0);
    return first == nullptr ? nullptr : first->getBricklet();
}

const BrickletInfo& ESpSpectraProcessor::checkFirst(const wchar_t* nullHandleTrace, int line)
{
    // An empty spectra object has no first record either.
    const BrickletInfo* first = m_spectra == nullptr ? nullptr : m_spectra->getBrickletInfo(0);
    if (first == nullptr) {
        throwBrickletProcError(L"Empty sweep information pointer.", L"Invalid sweep information reference.", line,
                               __FILE__);
    }
    if (first->getBricklet() == nullptr) {
        throwBrickletProcError(nullHandleTrace, spectraObjectReferenceText, line, __FILE__);
    }
    return *first;
}

// Snapshots

ESpSnapshotSpectraProcessorImpl::ESpSnapshotSpectraProcessorImpl(Kestrelle::Session* session, const Spectra* spectra)
    : ESpSpectraProcessor(session, spectra)
{
    const BrickletInfo& first = checkFirst(L"Empty reference pointer", __LINE__);
    learnDataCapacity(first.getBricklet());
    _axisInfo = PlugIn::getAxisInfo(first.getBricklet(), _session);
    readElementParameters(&first);
    readScanParameters(*m_spectra, _escaScanParameters);
    completeAxisParameters();
}

ESpSnapshotSpectraProcessorImpl::~ESpSnapshotSpectraProcessorImpl() = default;

bool ESpSnapshotSpectraProcessorImpl::process()
{
    const int bricklets = m_spectra->getBrickletCount();
    if (bricklets == 0) {
        return false;
    }
    std::vector<double>& result = _result.values;
    result.clear();
    size_t writePosition = 0;
    bool sized = false;
    bool stitched = false;
    const int32_t channels = _escaScanParameters._numChannels;
    const AxisEntry* energyIndex = _axisInfo.getEnergyIndexAxis();
    // Without an energy-index axis a bricklet can only be taken as not stepped.
    const int64_t energySteps = energyIndex == nullptr ? 0 : energyIndex->descriptor.valueCount;
    std::vector<double> values;
    for (int b = 0; b < bricklets; ++b) {
        const BrickletInfo* info = m_spectra->getBrickletInfo(b);
        if (info == nullptr) {
            PLUGIN_BRICKLET_PROC_ERROR(L"Invalid bricklet information pointer.", spectraObjectReferenceText);
        }
        bool stepped = false;
        useRawData(info->getBricklet(), [&](const int* data, int count) {
            if (!sized) {
                int32_t& snapshots = _escaScanParameters._extraAxisLength;
                if (snapshots == 0) {
                    if (channels < 1) {
                        PLUGIN_BRICKLET_PROC_ERROR(spectraChannelCountText, spectraChannelCountText);
                    }
                    snapshots = count / channels;
                }
                if (snapshots < 1) {
                    PLUGIN_BRICKLET_PROC_ERROR(L"Invalid snapshot count value.", L"Invalid snapshot count value.");
                }
                const int64_t perBricklet = std::max<int64_t>(0, static_cast<int64_t>(channels) * snapshots);
                requireWithinCapacity(perBricklet, L"snapshot list", count);
                // Stitched spectra are sized by the stitcher.
                if (energySteps <= 1) {
                    result.assign(static_cast<size_t>(perBricklet * bricklets), 0.0);
                }
                sized = true;
            }
            if (energySteps > 1) {
                // Stepped snapshots are stitched one by one straight from the contents: the whole
                // bricklet is never taken over as doubles.
                stepped = true;
                stitchSnapshots(data, count, energySteps, writePosition);
                return;
            }
            values.assign(data, data + count);
        });
        if (stepped) {
            stitched = true;
            continue;
        }
        correctDeadTime(_escaScanParameters, values);
        correctEventSize(_escaScanParameters, values);
        normaliseChannels(_escaScanParameters, values);
        if (channels > 0 && _channelCorrections._channelEnabled.size() == static_cast<size_t>(channels)) {
            Base::DeadChannelHandler().process(_channelCorrections._channelEnabled, values);
        }
        if (values.size() > result.size() - writePosition) {
            PLUGIN_BRICKLET_PROC_ERROR(L"Invalid snapshot data size. All the snapshots of the spectra do need to have "
                                       L"the same size.",
                                       L"Invalid snapshot data size. All the snapshots of the spectra do need to have "
                                       L"the same size.");
        }
        std::copy(values.begin(), values.end(), result.begin() + static_cast<std::ptrdiff_t>(writePosition));
        writePosition += values.size();
    }
    _result.count = static_cast<int>(writePosition);
    if (!stitched) {
        sortResultByChannel(result, channels);
    }
    return true;
}

void ESpSnapshotSpectraProcessorImpl::stitchSnapshots(const int* values, int64_t count, int64_t energySteps,
                                                      size_t& writePosition)
{
    const int64_t channels = _escaScanParameters._numChannels;
    if (channels < 1) {
        PLUGIN_BRICKLET_PROC_ERROR(spectraChannelCountText, spectraChannelCountText);
    }
    const int64_t snapshots = _escaScanParameters._extraAxisLength;
    const int64_t block = energySteps * channels;
    std::vector<double>& result = _result.values;
    std::vector<double> input;
    std::vector<double> spectrum;
    int64_t length = -1;
    // The stitching record comes from the axis layout alone, the same for every snapshot: read once.
    StitchParameters parameters;
    for (int64_t i = 0; i < snapshots && i * block < count; ++i) {
        const int64_t offset = i * block;
        const int64_t size = std::min(count - offset, block);
        if (length < 0) {
            readStitchParameters(parameters);
        }
        Base::StitchDataMerger merger(parameters._channelEnabled, parameters._detectorEnergyRange,
                                      parameters._startEnergy, parameters._referenceEnergy, parameters._energyWindow,
                                      parameters._passEnergy, parameters._normalisationFactors,
                                      parameters._dispersionFactors);
        const int64_t points = Base::StitchDataMerger::getOutputBufferSize(
            parameters._passEnergy, parameters._referenceEnergy, parameters._endEnergy, parameters._minDispersion,
            parameters._maxDispersion, static_cast<uint32_t>(channels));
        m_stitchedPointCount = static_cast<int32_t>(points);
        if (length < 0) {
            length = points;
            // The bricklets' stitched spectra one after the other: room for all of them once.
            if (writePosition == 0) {
                requireWithinCapacity(snapshots * length, L"stitched snapshot list",
                                      Base::StitchDataMerger::MAX_OUTPUT_BUFFER_SIZE);
                const int64_t bricklets = m_spectra->getBrickletCount();
                result.assign(static_cast<size_t>(bricklets * snapshots * length), 0.0);
            }
        } else if (points != length) {
            PLUGIN_BRICKLET_PROC_ERROR(L"Invalid snapshot data size. All the snapshots of the spectra do need to have "
                                       L"the same size.",
                                       L"Invalid snapshot data size. All the snapshots of the spectra do need to have "
                                       L"the same size.");
        }
        input.assign(values + offset, values + offset + size);
        spectrum.assign(static_cast<size_t>(points), 0.0);
        merger.process(&input, &spectrum, true);
        // Both corrections act value by value: on each spectrum as on their sequence.
        correctDeadTime(_escaScanParameters, spectrum);
        correctEventSize(_escaScanParameters, spectrum);
        std::copy(spectrum.begin(), spectrum.end(),
                  result.begin() + static_cast<std::ptrdiff_t>(writePosition + static_cast<size_t>(i * length)));
    }
    if (length > 0) {
        writePosition += static_cast<size_t>(snapshots * length);
    }
}

// Sweeps

ESpSweepSpectraProcessorImpl::ESpSweepSpectraProcessorImpl(Kestrelle::Session* session, const Spectra* spectra)
    : ESpSpectraProcessor(session, spectra)
{
    const BrickletInfo& first = checkFirst(L"Invalid bricklet information pointer.", __LINE__);
    learnDataCapacity(first.getBricklet());
    readElementParameters(&first);
    _axisInfo = PlugIn::getAxisInfo(first.getBricklet(), _session);
    completeAxisParameters();
    readScanParameters(*m_spectra, _escaScanParameters);
    readChannelEnables();
}

ESpSweepSpectraProcessorImpl::~ESpSweepSpectraProcessorImpl() = default;

bool ESpSweepSpectraProcessorImpl::process()
{
    const int bricklets = m_spectra->getBrickletCount();
    if (bricklets == 0) {
        return false;
    }
    const int32_t channels = _escaScanParameters._numChannels;
    const std::vector<bool>& flags = _channelCorrections._channelEnabled;
    const bool masking = channels > 0 && flags.size() == static_cast<size_t>(channels);
    std::vector<double>& result = _result.values;
    CountedValues sweep;
    for (int b = 0; b < bricklets; ++b) {
        const BrickletInfo* info = m_spectra->getBrickletInfo(b);
        if (info == nullptr) {
            PLUGIN_BRICKLET_PROC_ERROR(L"Invalid bricklet information pointer.", spectraObjectReferenceText);
        }
        loadRawData(info->getBricklet(), sweep.values);
        if (masking) {
            size_t channel = 0;
            for (double& value : sweep.values) {
                if (!flags[channel]) {
                    value = 0.0;
                }
                channel = channel + 1 == flags.size() ? 0 : channel + 1;
            }
        }
        correctDeadTime(_escaScanParameters, sweep.values);
        correctEventSize(_escaScanParameters, sweep.values);
        correctDispersion(_escaScanParameters, sweep);
        if (b > 0 && result.size() != sweep.values.size()) {
            PLUGIN_BRICKLET_PROC_ERROR(
                L"Invalid sweep data size. All the sweeps of the spectra do need to have the same size.",
                L"Invalid sweep data size. All the sweeps of the spectra do need to have the same size.");
        }
        result.resize(sweep.values.size(), 0.0);
        for (size_t i = 0; i < result.size(); ++i) {
            result[i] += sweep.values[i];
        }
    }
    return true;
}

}  // namespace PlugIn
