/*
 * Turns the counts of an image bricklet into peak/background results per pixel. Construction does
 * all the loading: it checks the record, reads axes and parameters, and fills _rawValues and
 * _demScanParameters, whose addresses the data container was given. Each accepted calculation
 * first lets the container prepare its records for all channels, one channel or a selection, and
 * then the base class computes from them into the one shared result. ESpImageProcessor only
 * forwards to the implementation it owns.
 */
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"

#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"

namespace PlugIn {

namespace {

// A null item gives a null record, so callers need one test for both cases: the constructor
// refuses it with an exception, getBricklet passes the null on.
const BrickletInfo* imageRecordOf(const BrickletItem* item)
{
    return item == nullptr ? nullptr : item->getBrickletInfo();
}

}  // namespace

ESpImageProcessorImpl::ESpImageProcessorImpl(Kestrelle::Session* session, const BrickletItem* item)
    : ESpDataProcessor(session), _brickletItem(item)
{
    // The container must exist before prepareData, which reaches it through getImageData.
    createImageData<ESpImageData>();
    const BrickletInfo* info = imageRecordOf(item);
    if (info == nullptr) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid bricklet information pointer.", L"Invalid object information reference.");
    }
    if (!info->isESpSemSam() && !info->isESpImageMap() && !info->is2DESp()) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Object has invalid type code.", L"Object has invalid type code.");
    }
    // Counts read from the parameters size buffers only within the bricklet's data.
    learnDataCapacity(info->getBricklet());
    // The qualifier is needed because the inherited member getAxisInfo, which takes no arguments,
    // hides the free function. Axes and element parameters must both be in place before
    // readImageScanParameters works from them.
    _axisInfo = PlugIn::getAxisInfo(info->getBricklet(), _session);
    readElementParameters(info);
    readImageScanParameters(info, _demScanParameters);
    // Virtual calls made from here, such as getBricklet, resolve to this class while its
    // constructor runs, not to an override in a derived processor.
    prepareData();
}

ESpImageProcessorImpl::~ESpImageProcessorImpl() = default;

void ESpImageProcessorImpl::prepareData()
{
    const BrickletInfo* info = imageRecordOf(_brickletItem);
    // The container's axes tell how to correct the counts, which are taken over while they are loaded.
    useRawData(getBricklet(), [&](const int* data, int count) {
        ESpImageData* image = getImageData();
        // setData comes first because the descriptors and counts below are asked of the container.
        // _rawValues is not filled yet; the container gets its address, and the values follow at
        // the end of this lambda.
        image->setData(_session, info, &_rawValues, &_demScanParameters);

        Base::ESpDEMScanParameters& record = _demScanParameters;
        const Kestrelle::Session::AxisDescriptor x = image->getXAxisDescriptor();
        const Kestrelle::Session::AxisDescriptor y = image->getYAxisDescriptor();
        // Must be set before the counts are corrected, since the correction works over _rawCount
        // channels.
        record._rawCount = image->getStepWidth();
        record._axisLength1 = x.valueCount;
        record._axisLength2 = y.valueCount;
        record._axisIncrement1 = x.physicalIncrement;
        record._axisIncrement2 = y.physicalIncrement;
        record._containerCount = image->getEnergyStepCount();

        // Other images take the counts as they are and leave here, so their _dataLayout keeps what
        // it held after readImageScanParameters.
        if (!info->isIxps()) {
            assignRawValues(data, count, _rawValues);
            return;
        }
        // A technique with the energy axis neither first nor second, including a value not listed
        // here, is stored as 3.
        switch (info->getMultiplexTechnique()) {
        case BrickletInfo::EnergyAxisFirst: record._dataLayout = 1; break;
        case BrickletInfo::EnergyAxisSecond: record._dataLayout = 2; break;
        default: record._dataLayout = 3; break;
        }
        // The container reads these values: its records are made from the corrected counts.
        assignCorrectedRawCounts(record, data, count, _rawValues);
    });
}

int ESpImageProcessorImpl::getChannelCount()
{
    return _data->getStepWidth();
}

void* ESpImageProcessorImpl::getBricklet()
{
    const BrickletInfo* info = imageRecordOf(_brickletItem);
    return info == nullptr ? nullptr : info->getBricklet();
}

CountedValues& ESpImageProcessorImpl::getEnergyTypeData(int set, int energyType)
{
    return *_data->getEnergyTypeData(set, energyType);
}

ESpImageData* ESpImageProcessorImpl::getImageData()
{
    // The cast holds because the constructor creates an ESpImageData and createImageData throws on
    // a second container.
    return static_cast<ESpImageData*>(_data);
}

// Hides the non-virtual base method of the same name. A call through an ESpDataProcessor reference
// would therefore skip the set test, prepare() and the reordering by channel.
std::pair<bool, int> ESpImageProcessorImpl::calculateResult(int set, unsigned kind)
{
    if (!isSetEnabled(set)) {
        return {false, 0};
    }
    _data->prepare();
    const std::pair<bool, int> outcome = ESpDataProcessor::calculateResult(set, kind);
    // Only a fresh result is put into position order: a kept one is in that order already.
    if (outcome.first) {
        sortResultByChannel(_result.values, getChannelCount());
    }
    return outcome;
}

// The set is tested before demultiplex, so a refused request leaves the container as it was, not
// only the result. With one value per pixel there are no channels to put into order afterwards,
// unlike in calculateResult.
std::pair<bool, int> ESpImageProcessorImpl::calculateForEnergy(int channel, int set, unsigned kind, bool copy)
{
    if (!isSetEnabled(set)) {
        return {false, 0};
    }
    _data->demultiplex(channel, copy);
    return ESpDataProcessor::calculateResult(set, kind);
}

std::pair<bool, int> ESpImageProcessorImpl::calculateSelected(int set, unsigned kind, std::vector<bool> channelFlags)
{
    if (!isSetEnabled(set)) {
        return {false, 0};
    }
    _data->sumSelectedChannels(std::move(channelFlags));
    return ESpDataProcessor::calculateResult(set, kind);
}

// The facade

ESpImageProcessor::ESpImageProcessor(Kestrelle::Session* session, const BrickletItem* item)
    : _impl(std::make_unique<ESpImageProcessorImpl>(session, item))
{
}

// Takes ownership of a ready implementation, which must not be null because the forwarding methods
// use it untested. It may be of a derived class, since the implementation's destructor is virtual.
ESpImageProcessor::ESpImageProcessor(std::unique_ptr<ESpImageProcessorImpl> impl) : _impl(std::move(impl))
{
}

ESpImageProcessor::~ESpImageProcessor() = default;

int ESpImageProcessor::getChannelCount()
{
    return _impl->getChannelCount();
}

int ESpImageProcessor::getDetectorChannelCount()
{
    return _impl->getDetectorChannelCount();
}

AxisInfo ESpImageProcessor::getAxisInfo() const
{
    return _impl->getAxisInfo();
}

const CountedValues& ESpImageProcessor::getResult() const
{
    return _impl->getResult();
}

const ChannelCorrections& ESpImageProcessor::getChannelCorrections() const
{
    return _impl->getChannelCorrections();
}

const Base::ESpDEMScanParameters& ESpImageProcessor::getDEMScanParameters() const
{
    return _impl->getDEMScanParameters();
}

// Changes the caller's vector in place. getResult hands out a const reference, so an exporter
// passes its own copy of the values here.
void ESpImageProcessor::replaceZeroValues(std::vector<double>& values)
{
    _impl->replaceZeroValues(values);
}

std::pair<bool, int> ESpImageProcessor::calculateResult(int set, unsigned kind)
{
    return _impl->calculateResult(set, kind);
}

std::pair<bool, int> ESpImageProcessor::calculateForEnergy(int channel, int set, unsigned kind, bool copy)
{
    return _impl->calculateForEnergy(channel, set, kind, copy);
}

std::pair<bool, int> ESpImageProcessor::calculateSelected(int set, unsigned kind, std::vector<bool> channelFlags)
{
    return _impl->calculateSelected(set, kind, std::move(channelFlags));
}

}  // namespace PlugIn
