#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"

#include "Base/ESpectroscopy/StitchDataMerger.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"

#include <algorithm>

namespace PlugIn {

namespace {

const BrickletInfo* firstRecordOf(const Spectra* spectra)
{
    return spectra == nullptr || spectra->getBrickletCount() == 0 ? nullptr : spectra->getBrickletInfo(0);
}

}  // namespace

ESpRegionMPProcessorImpl::ESpRegionMPProcessorImpl(Kestrelle::Session* session, const RegionMultiPointSet* set)
    : ESpDataProcessor(session), m_set(set)
{
    if (m_set == nullptr || m_set->getSpectras().empty()) {
        return;
    }
    const Spectra* firstPoint = m_set->getSpectra(0);
    const BrickletInfo* first = firstRecordOf(firstPoint);
    if (first == nullptr) {
        return;
    }
    learnDataCapacity(first->getBricklet());
    _axisInfo = PlugIn::getAxisInfo(first->getBricklet(), _session);
    readElementParameters(first);
    readScanParameters(*firstPoint, _escaScanParameters);
    completeAxisParameters();
    readChannelEnables();
}

ESpRegionMPProcessorImpl::~ESpRegionMPProcessorImpl() = default;

void* ESpRegionMPProcessorImpl::getBricklet()
{
    if (m_set == nullptr || m_set->getSpectras().empty()) {
        return nullptr;
    }
    const BrickletInfo* first = firstRecordOf(m_set->getSpectra(0));
    return first == nullptr ? nullptr : first->getBricklet();
}

bool ESpRegionMPProcessorImpl::process(bool sumSnapshots)
{
    const int points = m_set == nullptr ? 0 : static_cast<int>(m_set->getSpectras().size());
    if (points == 0) {
        return false;
    }
    bool stitched = false;
    if (const BrickletInfo* first = firstRecordOf(m_set->getSpectra(0))) {
        _axisInfo = PlugIn::getAxisInfo(first->getBricklet(), _session);
        const AxisEntry* energyIndex = _axisInfo.getEnergyIndexAxis();
        stitched = energyIndex != nullptr && energyIndex->descriptor.valueCount > 1;
    }
    m_pointParameters.assign(static_cast<size_t>(points), ESpRegionParameters());
    m_pointValues.assign(static_cast<size_t>(points), CountedValues());

    for (int i = 0; i < points; ++i) {
        const Spectra* spectra = m_set->getSpectra(i);
        ESpRegionParameters& record = m_pointParameters[static_cast<size_t>(i)];
        CountedValues& values = m_pointValues[static_cast<size_t>(i)];
        // A point without bricklets keeps an empty list and a default record.
        if (const BrickletInfo* first = firstRecordOf(spectra)) {
            _axisInfo = PlugIn::getAxisInfo(first->getBricklet(), _session);
            readElementParameters(first);
            readScanParameters(*spectra, record);
            if (stitched) {
                ESpSnapshotSpectraProcessor snapshots(_session, spectra);
                snapshots.process();
                values.values = snapshots.getResult().values;
            } else {
                processPoint(i, sumSnapshots);
            }
        }
        record._values = &values;
        record._brickletCount = spectra->getBrickletCount();
    }
    for (int i = 0; i < points; ++i) {
        initPointParameters(i);
    }
    return true;
}

void ESpRegionMPProcessorImpl::processPoint(int point, bool sumSnapshots)
{
    const Spectra* spectra = m_set->getSpectra(point);
    ESpRegionParameters& record = m_pointParameters.at(static_cast<size_t>(point));
    std::vector<double>& list = m_pointValues.at(static_cast<size_t>(point)).values;
    const int bricklets = spectra->getBrickletCount();
    size_t writePosition = 0;
    CountedValues values;
    for (int b = 0; b < bricklets; ++b) {
        const BrickletInfo* info = spectra->getBrickletInfo(b);
        if (info == nullptr) {
            PLUGIN_BRICKLET_PROC_ERROR(L"Invalid bricklet information pointer.",
                                       L"Invalid object information reference.");
        }
        loadRawData(info->getBricklet(), values.values);
        if (record._counterDeadTime > 0.0) {
            correctDeadTime(record, values.values);
        }
        if (record._eventSizeCorrectionFactor > 0.0) {
            correctEventSize(record, values.values);
        }
        if (info->isESpRegion()) {
            correctDispersion(record, values);
        }
        if (info->isESpSnapshotSequence()) {
            normaliseChannels(record, values.values);
            if (list.empty()) {
                // Room for every sweep the record announces; missing sweeps leave a zero tail.
                const int64_t size = static_cast<int64_t>(values.values.size()) * std::max(record._sweepCount, 0);
                // Announced sweeps beyond the bricklets at hand are bounded like a stitched list.
                requireWithinCapacity(size, L"snapshot point list",
                                      std::max<int64_t>(static_cast<int64_t>(values.values.size()) * bricklets,
                                                        Base::StitchDataMerger::MAX_OUTPUT_BUFFER_SIZE));
                list.assign(static_cast<size_t>(size), 0.0);
                writePosition = 0;
            }
            // More or longer bricklets than announced grow the list: nothing is dropped.
            if (list.size() - std::min(list.size(), writePosition) < values.values.size()) {
                list.resize(writePosition + values.values.size(), 0.0);
            }
            std::copy(values.values.begin(), values.values.end(),
                      list.begin() + static_cast<std::ptrdiff_t>(writePosition));
            writePosition += values.values.size();
        } else {
            list.resize(values.values.size(), 0.0);
            for (size_t i = 0; i < list.size(); ++i) {
                list[i] += values.values[i];
            }
        }
    }
    const BrickletInfo* first = firstRecordOf(spectra);
    if (first == nullptr || !first->isESpSnapshotSequence()) {
        return;
    }
    const int32_t channels = record._numChannels;
    if (sumSnapshots) {
        if (channels < 1) {
            PLUGIN_BRICKLET_PROC_ERROR(L"Invalid channel count value.", L"Invalid channel count value.");
        }
        const size_t k = static_cast<size_t>(channels);
        const size_t blocks = list.size() / k;
        if (blocks > 1) {
            std::vector<double> sum(k, 0.0);
            for (size_t block = 0; block < blocks; ++block) {
                for (size_t j = 0; j < k; ++j) {
                    sum[j] += list[block * k + j];
                }
            }
            list.swap(sum);
        }
    }
    if (!list.empty()) {
        createChannelSortMap(channels);
        std::vector<double> sorted;
        sortData(list, sorted);
        list.swap(sorted);
    }
}

void ESpRegionMPProcessorImpl::initPointParameters(int point)
{
    if (point < 0 || static_cast<size_t>(point) >= m_pointParameters.size() || m_set == nullptr ||
        static_cast<size_t>(point) >= m_set->getSpectras().size()) {
        return;
    }
    const BrickletInfo* first = firstRecordOf(m_set->getSpectra(point));
    if (first == nullptr) {
        return;
    }
    ESpRegionParameters& record = m_pointParameters[static_cast<size_t>(point)];
    const IntPair& size = first->getSupplementaryData().getSPair();
    record._supplementSizeX = size.first;
    record._supplementSizeY = size.second;
    record._reservedA = 0;
    record._reservedB = 0;
    record._reservedD = 0;
}

// The facade

ESpRegionMPProcessor::ESpRegionMPProcessor(Kestrelle::Session* session, const RegionMultiPointSet* set)
    : _impl(std::make_unique<ESpRegionMPProcessorImpl>(session, set))
{
}

ESpRegionMPProcessor::~ESpRegionMPProcessor() = default;

bool ESpRegionMPProcessor::process(bool sumSnapshots)
{
    return _impl->process(sumSnapshots);
}

AxisInfo ESpRegionMPProcessor::getAxisInfo() const
{
    return _impl->getAxisInfo();
}

const ChannelCorrections& ESpRegionMPProcessor::getChannelCorrections() const
{
    return _impl->getChannelCorrections();
}

std::vector<ESpRegionParameters>& ESpRegionMPProcessor::getRegionParameters()
{
    return _impl->getRegionParameters();
}

std::vector<CountedValues>& ESpRegionMPProcessor::getPointValues()
{
    return _impl->getPointValues();
}

int ESpRegionMPProcessor::getOutputPointCount() const
{
    return _impl->getOutputPointCount();
}

void* ESpRegionMPProcessor::getBricklet()
{
    return _impl->getBricklet();
}

}  // namespace PlugIn
