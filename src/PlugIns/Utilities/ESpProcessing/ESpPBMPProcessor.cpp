/*
 * Computes peak/background results of multipoint bricklets, for a single point or for selected
 * channels. Construction chooses the container by the kind of path data, reads axes and parameters
 * in a fixed order and loads the counts once. Each accepted calculation first selects or sums data
 * in the container, then the base class computes the result from it. Summed records are corrected
 * for dead time in place, so m_corrected and the container's rebuild count track which of them are
 * done. The facade only forwards to the implementation it owns.
 */
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"

#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"

namespace PlugIn {

namespace {

const BrickletInfo* multiPointRecordOf(const PBMultiPointItem* item)
{
    return item == nullptr ? nullptr : item->getBrickletInfo();
}

// A set outside the list counts as not flagged, so a flag list may be shorter than the list of
// sets: with two flags, set 2 gives false instead of reading past the end.
bool isSetFlagged(const std::vector<bool>& flags, int set)
{
    return set >= 0 && static_cast<size_t>(set) < flags.size() && flags[static_cast<size_t>(set)];
}

}  // namespace

ESpPBMPProcessorImpl::ESpPBMPProcessorImpl(Kestrelle::Session* session, const PBMultiPointItem* item)
    : ESpDataProcessor(session), _item(item)
{
    const BrickletInfo* info = multiPointRecordOf(item);
    if (info == nullptr) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid bricklet information pointer.", L"Invalid object information reference.");
    }
    // The raw flag alone picks the container. A bricklet that is neither raw nor other path data
    // also gets one here, but the type test below throws before its data is asked for.
    if (info->isRawPathSpectroscopy()) {
        createImageData<ESpPBRawMPData>();
    } else {
        createImageData<ESpPBMPData>();
    }
    if (!info->isRawPathSpectroscopy() && !info->isPathSpectroscopy()) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Object has invalid type code.", L"Object has invalid type code.");
    }
    // Counts read from the parameters size buffers only within the bricklet's data.
    learnDataCapacity(info->getBricklet());
    // The order matters: readMultiPointScanParameters works from the axes and element parameters,
    // and completeAxisParameters runs before the coefficients are looked up, because
    // getParameterValue searches the axis parameters first.
    _axisInfo = PlugIn::getAxisInfo(info->getBricklet(), _session);
    readElementParameters(info);
    readMultiPointScanParameters(info, _demScanParameters);
    readDispersionFactors();
    completeAxisParameters();
    // Both coefficients are mandatory: if either is missing, the look-up throws
    // BrickletProcException and construction fails.
    _escaScanParameters._intensityCoefficientA =
        Base::Double(getParameterValue(true, L"Intensity_Calculation_Coefficient_A")).toDouble();
    _escaScanParameters._intensityCoefficientB =
        Base::Double(getParameterValue(true, L"Intensity_Calculation_Coefficient_B")).toDouble();
    prepareData();
}

ESpPBMPProcessorImpl::~ESpPBMPProcessorImpl() = default;

void ESpPBMPProcessorImpl::prepareData()
{
    const BrickletInfo* info = multiPointRecordOf(_item);
    // The container's axes tell how to correct the counts, which are taken over while they are loaded.
    useRawData(getBricklet(), [&](const int* data, int count) {
        ESpPBMPData* multiPoint = getMultiPointData();
        // setData must run before the container is asked for its two counts, and _rawCount must be
        // in the record before the correction, which works over that many channels. The data
        // pointer is valid only while this lambda runs, so the values have to be taken over inside
        // it.
        multiPoint->setData(_session, &_rawValues, info, &_demScanParameters);
        Base::ESpDEMScanParameters& record = _demScanParameters;
        record._containerCount = multiPoint->getEnergyStepCount();
        record._rawCount = multiPoint->getStepWidth();
        if (info->isIxps()) {
            // The container reads these values: its records are made from the corrected counts.
            assignCorrectedRawCounts(record, data, count, _rawValues);
        } else {
            assignRawValues(data, count, _rawValues);
        }
    });
}

ESpPBMPData* ESpPBMPProcessorImpl::getMultiPointData()
{
    // The constructor creates either an ESpPBMPData or an ESpPBRawMPData. The cast relies on the
    // raw container being derived from ESpPBMPData.
    return static_cast<ESpPBMPData*>(_data);
}

int ESpPBMPProcessorImpl::getChannelCount()
{
    return _data->getStepWidth();
}

void* ESpPBMPProcessorImpl::getBricklet()
{
    const BrickletInfo* info = multiPointRecordOf(_item);
    return info == nullptr ? nullptr : info->getBricklet();
}

// Gives a reference to the container's own record, not a copy. correctSetDeadTime depends on this
// to change the values in place.
CountedValues& ESpPBMPProcessorImpl::getEnergyTypeData(int set, int energyType)
{
    return *_data->getEnergyTypeData(set, energyType);
}

std::pair<bool, int> ESpPBMPProcessorImpl::calculate(int set, int point, unsigned kind)
{
    // Set and point are both tested before selectPoint, so a refused request changes neither the
    // selected point nor the kept result.
    if (!isSetEnabled(set) || !isPointIndexValid(point)) {
        return {false, 0};
    }
    ESpPBMPData* data = getMultiPointData();
    data->selectPoint(point);
    if (!data->hasRecords()) {
        // Path data holds every point in each record, but selecting a point builds none: the first
        // request of an export may be a point's, which then reads the corrected channel sums.
        data->sumSelectedChannels({});
        correctSetDeadTime(set);
    }
    const std::pair<bool, int> outcome = ESpDataProcessor::calculateResult(set, kind);
    // Only a fresh result is put into position order: a kept one is in that order already.
    if (outcome.first && multiPointRecordOf(_item)->isRawPathSpectroscopy()) {
        // _rawCount has held the container's step width since prepareData, so the map covers the
        // channels of a point. sortData reads one vector and writes another, hence the temporary;
        // the swap then hands its buffer to the result without copying the values.
        createChannelSortMap(_demScanParameters._rawCount);
        std::vector<double> sorted;
        sortData(_result.values, sorted);
        _result.values.swap(sorted);
    }
    return outcome;
}

std::pair<bool, int> ESpPBMPProcessorImpl::calculateForEnergy(int channel, int set, unsigned kind, bool copyValues)
{
    if (!isSetEnabled(set)) {
        return {false, 0};
    }
    // The container has to be switched to the channel first, because the base class computes from
    // what the container holds at that moment.
    _data->demultiplex(channel, copyValues);
    return ESpDataProcessor::calculateResult(set, kind);
}

std::pair<bool, int> ESpPBMPProcessorImpl::calculateSelected(int set, unsigned kind, std::vector<bool> channelFlags)
{
    if (!isSetEnabled(set)) {
        return {false, 0};
    }
    // These steps depend on their order: summing may rebuild the records with uncorrected values,
    // the correction then works on those records, and only after that may the result be computed
    // from them.
    _data->sumSelectedChannels(std::move(channelFlags));
    correctSetDeadTime(set);
    return ESpDataProcessor::calculateResult(set, kind);
}

// Corrects each record of the set at most once. The correction overwrites the values, so without
// the marks a repeated request on the same sums would correct them twice. For example, with two
// energy steps and background 1 flagged, the first call marks {true, true, false}; a second call
// at the same rebuild count finds nothing left to do. The set indexes m_corrected without a range
// test here, so callers check isSetEnabled first.
void ESpPBMPProcessorImpl::correctSetDeadTime(int set)
{
    // Fresh records (a rebuild of the container) hold uncorrected sums: the marks start over.
    const Base::ESpDEMScanParameters& record = _demScanParameters;
    // A size that differs from the number of sets also starts over, which gives each set its three
    // marks before one is accessed below.
    if (m_correctedRebuild != _data->getRebuildCount() || m_corrected.size() != record._setIds.size()) {
        m_corrected.assign(record._setIds.size(), {false, false, false});
        m_correctedRebuild = _data->getRebuildCount();
    }
    const int steps = _data->getEnergyStepCount();
    const bool background1 = steps > 1 && isSetFlagged(record._background1Enabled, set);
    // A set keeps a background-2 record only beside its background 1.
    const bool background2 = steps > 2 && background1 && isSetFlagged(record._background2Enabled, set);
    // The peak is always wanted. Three energy steps with background 1 off and background 2 on give
    // {true, false, false}, so the container is not asked for a background record it does not
    // keep.
    const bool wanted[3] = {true, background1, background2};
    std::array<bool, 3>& marks = m_corrected[static_cast<size_t>(set)];
    for (int type = ESpData::Peak; type <= ESpData::Background2; ++type) {
        // The slot runs from 0 to 2, so the energy types of ESpData must run from 1 to 3. They are
        // not the ResultKind values of the processor, where Peak is 0.
        const size_t slot = static_cast<size_t>(type - 1);
        if (!wanted[slot] || marks[slot]) {
            continue;
        }
        // Without a positive dead time no dwell time is needed, and the record is marked without
        // being changed. Otherwise a missing dwell time throws before the mark is set, so the
        // record still counts as uncorrected. The message numbers sets from 1: set 0 is reported
        // as 1.
        if (record._counterDeadTime > 0.0) {
            if (static_cast<size_t>(set) >= record._dwellTimes.size()) {
                PLUGIN_BRICKLET_PROC_ERROR(L"No dwell time for the dead-time correction of peak/background set >" +
                                               Base::Integer(set + 1).toString() + L"<.",
                                           Base::String(L"Invalid dwell time count."));
            }
            applyDeadTimeCorrection(record._counterDeadTime, record._dwellTimes[static_cast<size_t>(set)],
                                    getEnergyTypeData(set, type).values);
        }
        marks[slot] = true;
    }
}

// The facade

ESpPBMPProcessor::ESpPBMPProcessor(Kestrelle::Session* session, const PBMultiPointItem* item)
    : _impl(std::make_unique<ESpPBMPProcessorImpl>(session, item))
{
}

// Lets a derived facade supply the implementation, for instance one that overrides the
// calculations. It must not be null, because the forwarding methods use it untested.
ESpPBMPProcessor::ESpPBMPProcessor(std::unique_ptr<ESpPBMPProcessorImpl> impl) : _impl(std::move(impl))
{
}

ESpPBMPProcessor::~ESpPBMPProcessor() = default;

int ESpPBMPProcessor::getDetectorChannelCount()
{
    return _impl->getDetectorChannelCount();
}

AxisInfo ESpPBMPProcessor::getAxisInfo() const
{
    return _impl->getAxisInfo();
}

// The reference is to the processor's own result, which the next successful calculation overwrites
// and which ends with the facade. Copy the values to keep them longer.
const CountedValues& ESpPBMPProcessor::getResult() const
{
    return _impl->getResult();
}

const ChannelCorrections& ESpPBMPProcessor::getChannelCorrections() const
{
    return _impl->getChannelCorrections();
}

const Base::ESpDEMScanParameters& ESpPBMPProcessor::getDEMScanParameters() const
{
    return _impl->getDEMScanParameters();
}

const Base::ESpESCAScanParameters& ESpPBMPProcessor::getScanParameters() const
{
    return _impl->getScanParameters();
}

void ESpPBMPProcessor::replaceZeroValues(std::vector<double>& values)
{
    _impl->replaceZeroValues(values);
}

// The flags arrive by value and are moved on, so the caller's vector is left untouched unless the
// caller moves it in.
std::pair<bool, int> ESpPBMPProcessor::calculateSelected(int set, unsigned kind, std::vector<bool> channelFlags)
{
    return _impl->calculateSelected(set, kind, std::move(channelFlags));
}

std::pair<bool, int> ESpPBMPProcessor::calculate(int set, int point, unsigned kind)
{
    return _impl->calculate(set, point, kind);
}

}  // namespace PlugIn
