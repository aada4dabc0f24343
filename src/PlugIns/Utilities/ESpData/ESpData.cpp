#include "PlugIns/Utilities/ESpData/ESpData.h"

#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/ESpData/ESpDataException.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace PlugIn {

namespace {

const wchar_t* const noRawDataText = L"No raw data given.";
const wchar_t* const missingRawDataText = L"Internal logic error, missing raw data.";
const wchar_t* const processingErrorText = L"Internal processing error.";
const wchar_t* const invalidMultiplexText = L"Object has invalid multiplex technique.";

[[noreturn]] void throwESpDataError(const Base::String& traceText, const wchar_t* logText, int line, const char* file)
{
    reportInternalError(traceText, logText, line, file);
    throw ESpDataException(logText);
}

bool isFlagSet(const std::vector<bool>& flags, size_t index)
{
    return index < flags.size() && flags[index];
}

using AxisDescriptor = Kestrelle::Session::AxisDescriptor;

// The channel axis of a multi-channel detector leads the chain; the name of the next axis is returned.
// Data that the instrument has already reduced to one value a sample keeps the technique's tag but has
// no channel axis: when the axes after the trigger axis are fewer than the data's other dimensions,
// the trigger axis is one of those and the step width is 1.
std::wstring readChannelAxis(Kestrelle::Session* session, const BrickletInfo* bricklet, int otherAxes, int& stepWidth)
{
    std::wstring name = session->getTriggerAxisName(bricklet->getBricklet());
    stepWidth = 1;
    if (bricklet->isIxps() || bricklet->isSamAes()) {
        const AxisDescriptor channels = session->getAxisDescriptor(bricklet->getBricklet(), name);
        std::wstring next = channels.triggerAxisName;
        int following = 0;
        while (following < otherAxes && !next.empty()) {
            const AxisDescriptor axis = session->getAxisDescriptor(bricklet->getBricklet(), next);
            if (axis.valueCount < 1) {
                break;
            }
            ++following;
            next = axis.triggerAxisName;
        }
        if (following == otherAxes) {
            stepWidth = channels.valueCount;
            name = channels.triggerAxisName;
        }
    }
    return name;
}

}  // namespace

ESpData::~ESpData() = default;

void ESpData::setData(Kestrelle::Session* session, const std::vector<double>* rawValues,
                      const Base::ESpDEMScanParameters* scanParameters)
{
    m_session = session;
    m_rawValues = rawValues;
    m_scanParameters = scanParameters;
    m_content = Content::None;
}

std::vector<CountedValues*> ESpData::allocateEnergyTypeData(int64_t factor)
{
    return allocateRecords(getValuesPerEnergyStep(), factor, true);
}

std::vector<CountedValues*> ESpData::allocateRecords(int64_t perStep, int64_t factor, bool zeroed)
{
    clearEnergyTypeData();
    // Both numbers come from the result file: the product is checked before it sizes anything.
    const int64_t bound =
        std::max<int64_t>(m_dataCapacity, m_rawValues == nullptr ? 0 : static_cast<int64_t>(m_rawValues->size()));
    if (perStep < 0 || factor < 0 || (factor != 0 && perStep > bound / factor)) {
        throwESpDataError(L"Records of " + std::to_wstring(perStep) + L" times " + std::to_wstring(factor) +
                              L" values exceed the data capacity of " + std::to_wstring(bound) + L" values.",
                          processingErrorText, __LINE__, __FILE__);
    }
    const size_t places = static_cast<size_t>(perStep * factor);
    std::vector<CountedValues*> records;
    if (m_scanParameters == nullptr) {
        return records;
    }
    const Base::ESpDEMScanParameters& parameters = *m_scanParameters;
    m_sets.resize(parameters._setIds.size());
    for (size_t set = 0; set < m_sets.size(); ++set) {
        if (!isFlagSet(parameters._setEnabled, set)) {
            continue;
        }
        records.push_back(&makeRecord(m_sets[set][Peak], places, zeroed));
        if (isFlagSet(parameters._background1Enabled, set)) {
            records.push_back(&makeRecord(m_sets[set][Background1], places, zeroed));
            if (isFlagSet(parameters._background2Enabled, set)) {
                records.push_back(&makeRecord(m_sets[set][Background2], places, zeroed));
            }
        }
    }
    return records;
}

void ESpData::clearEnergyTypeData()
{
    for (std::map<int, CountedValues>& set : m_sets) {
        for (auto& record : set) {
            m_spareValues.push_back(std::move(record.second.values));
        }
    }
    m_sets.clear();
}

CountedValues& ESpData::makeRecord(CountedValues& record, size_t places, bool zeroed)
{
    // A rebuild reuses the storage of the records it replaces instead of allocating anew.
    if (!m_spareValues.empty()) {
        record.values = std::move(m_spareValues.back());
        m_spareValues.pop_back();
    }
    if (zeroed) {
        record.values.assign(places, 0.0);
    } else {
        record.values.resize(places);
    }
    record.count = 0;
    return record;
}

void ESpData::distribute(const std::vector<double>& values, int64_t blockLength)
{
    deal(values, blockLength, 1);
}

void ESpData::distributeBlocks(const std::vector<double>& values, int64_t blockLength, int64_t stepWidth)
{
    deal(values, blockLength, stepWidth);
}

template <typename Fill>
void ESpData::dealFrom(size_t valueCount, int64_t blockLength, int64_t factor, const Fill& fill)
{
    // Each record is written once: fill writes its values as far as they reach, zeros go behind them.
    const std::vector<CountedValues*> records = allocateRecords(getValuesPerChannelStep(), factor, false);
    if (records.empty()) {
        return;
    }
    const auto zeroTails = [&records] {
        for (CountedValues* record : records) {
            std::fill(record->values.begin() + record->count, record->values.end(), 0.0);
        }
    };
    const size_t places = records.front()->values.size();
    if (records.size() == 1) {
        CountedValues& record = *records.front();
        const size_t count = std::min(valueCount, places);
        fill(0, count, record.values.data());
        record.count = static_cast<int>(count);
        zeroTails();
        return;
    }
    if (blockLength <= 0 || factor <= 0) {
        zeroTails();
        throwESpDataError(L"Invalid demultiplex step width: " + std::to_wstring(factor == 1 ? blockLength : 0),
                          processingErrorText, __LINE__, __FILE__);
    }
    // Two counts of the result file: a product beyond the values is as good as the whole list.
    const int64_t block = blockLength > INT64_MAX / factor ? INT64_MAX : blockLength * factor;
    const size_t blockSize = static_cast<uint64_t>(block) > valueCount ? valueCount : static_cast<size_t>(block);
    const size_t total = places * records.size();
    // Whole rounds first, while every record takes a whole block and a whole round of values is left:
    // the blocks are short (a block per pixel for the energies of one channel), so these go without
    // the checks of the general loop below.
    const size_t rounds = blockSize == 0 ? 0 : std::min(valueCount / blockSize / records.size(), places / blockSize);
    size_t position = 0;
    for (size_t round = 0; round < rounds; ++round) {
        for (CountedValues* target : records) {
            fill(position, blockSize, target->values.data() + round * blockSize);
            position += blockSize;
        }
    }
    for (CountedValues* target : records) {
        target->count = static_cast<int>(rounds * blockSize);
    }
    size_t filled = position;
    size_t record = 0;
    for (; position < valueCount && filled < total; position += blockSize) {
        CountedValues& target = *records[record];
        const size_t free = places - static_cast<size_t>(target.count);
        const size_t count = std::min({blockSize, valueCount - position, free});
        fill(position, count, target.values.data() + target.count);
        target.count += static_cast<int>(count);
        filled += count;
        record = record + 1 == records.size() ? 0 : record + 1;
    }
    zeroTails();
}

void ESpData::deal(const std::vector<double>& values, int64_t blockLength, int64_t factor)
{
    dealFrom(values.size(), blockLength, factor, [&values](size_t position, size_t count, double* target) {
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(position), count, target);
    });
}

void ESpData::requireRawValues(int line, const char* file) const
{
    if (m_rawValues == nullptr) {
        throwESpDataError(noRawDataText, missingRawDataText, line, file);
    }
}

void ESpData::demultiplex(int channel, bool copyValues)
{
    if (m_content == Content::Channel && m_channel == channel && m_channelCopied == copyValues) {
        return;
    }
    requireRawValues(__LINE__, __FILE__);
    m_content = Content::None;
    clearEnergyTypeData();
    const std::vector<double>& raw = *m_rawValues;
    if (!raw.empty()) {
        if (m_stepWidth <= 1) {
            distribute(raw, getEnergyBlockLength());
        } else {
            if (channel < 0 || channel >= m_stepWidth) {
                throwESpDataError(L"Invalid channel >" + std::to_wstring(channel) + L"< of " +
                                      std::to_wstring(m_stepWidth) + L" channels.",
                                  processingErrorText, __LINE__, __FILE__);
            }
            // The channel's values go straight to the records, without a list of their own.
            const size_t width = static_cast<size_t>(m_stepWidth);
            const double* values = raw.data() + channel;
            dealFrom(raw.size() / width, getEnergyBlockLength(), 1,
                     [values, width, copyValues](size_t position, size_t count, double* target) {
                         if (!copyValues) {
                             std::fill_n(target, count, 0.0);
                             return;
                         }
                         for (size_t i = 0; i < count; ++i) {
                             target[i] = values[(position + i) * width];
                         }
                     });
        }
    }
    m_channel = channel;
    m_channelCopied = copyValues;
    setContent(Content::Channel);
}

void ESpData::sumSelectedChannels(std::vector<bool> flags)
{
    const size_t width = m_stepWidth > 1 ? static_cast<size_t>(m_stepWidth) : 1;
    // More channels than values (a damaged channel axis) leave no whole sample to sum: neither a flag
    // nor a pick is made per channel then, so that the work stays within the values' size.
    const bool wholeSample = m_rawValues == nullptr || m_rawValues->size() >= width;
    if (wholeSample && flags.size() != static_cast<size_t>(std::max(m_stepWidth, 0))) {
        flags.assign(width, true);
    }
    if (m_content == Content::ChannelSum && m_summedChannels == flags) {
        return;
    }
    requireRawValues(__LINE__, __FILE__);
    m_content = Content::None;
    clearEnergyTypeData();
    const std::vector<double>& raw = *m_rawValues;
    if (!raw.empty()) {
        if (m_stepWidth <= 1) {
            distribute(raw, getEnergyBlockLength());
        } else {
            std::vector<size_t> selected;
            for (size_t channel = 0; wholeSample && channel < width; ++channel) {
                if (flags[channel]) {
                    selected.push_back(channel);
                }
            }
            // Each sample's sum goes straight to its record: the sums need no memory of their own.
            const double* values = raw.data();
            if (selected.size() == width) {
                // Every channel, in the same order, read straight along the sample.
                dealFrom(raw.size() / width, getEnergyBlockLength(), 1,
                         [values, width](size_t position, size_t count, double* target) {
                             for (size_t i = 0; i < count; ++i) {
                                 const double* sample = values + (position + i) * width;
                                 double sum = 0.0;
                                 for (size_t channel = 0; channel < width; ++channel) {
                                     sum += sample[channel];
                                 }
                                 target[i] = sum;
                             }
                         });
            } else {
                dealFrom(raw.size() / width, getEnergyBlockLength(), 1,
                         [values, width, &selected](size_t position, size_t count, double* target) {
                             for (size_t i = 0; i < count; ++i) {
                                 const double* sample = values + (position + i) * width;
                                 double sum = 0.0;
                                 for (const size_t channel : selected) {
                                     sum += sample[channel];
                                 }
                                 target[i] = sum;
                             }
                         });
            }
        }
    }
    m_summedChannels = std::move(flags);
    setContent(Content::ChannelSum);
}

void ESpData::prepare()
{
    if (m_content == Content::AllChannels) {
        return;
    }
    requireRawValues(__LINE__, __FILE__);
    m_content = Content::None;
    clearEnergyTypeData();
    if (!m_rawValues->empty()) {
        distributeBlocks(*m_rawValues, getEnergyBlockLength(), m_stepWidth);
    }
    setContent(Content::AllChannels);
}

CountedValues* ESpData::getEnergyTypeData(int set, int energyType)
{
    if (set < 0 || static_cast<size_t>(set) >= m_sets.size()) {
        throwESpDataError(L"Invalid set index >" + std::to_wstring(set) + L"<.", L"Invalid set index.", __LINE__,
                          __FILE__);
    }
    const auto record = m_sets[static_cast<size_t>(set)].find(energyType);
    if (record == m_sets[static_cast<size_t>(set)].end()) {
        throwESpDataError(L"No data for energy type >" + std::to_wstring(energyType) + L"< available for set >" +
                              std::to_wstring(static_cast<int64_t>(set) + 1) + L"<.",
                          L"No data of specified type available.", __LINE__, __FILE__);
    }
    return &record->second;
}

// Images

ESpImageData::~ESpImageData() = default;

void ESpImageData::setData(Kestrelle::Session* session, const BrickletInfo* bricklet,
                           const std::vector<double>* rawValues, const Base::ESpDEMScanParameters* scanParameters)
{
    ESpData::setData(session, rawValues, scanParameters);
    m_bricklet = bricklet;
    readAxes();
    m_dataCapacity = session->getBrickletDataItemCapacity(bricklet->getBricklet());
}

void ESpImageData::readAxes()
{
    void* const bricklet = m_bricklet->getBricklet();
    const std::wstring first = readChannelAxis(m_session, m_bricklet, 3, m_stepWidth);
    AxisDescriptor energy;
    m_xAxis = AxisDescriptor();
    m_yAxis = AxisDescriptor();
    switch (m_bricklet->getMultiplexTechnique()) {
    case BrickletInfo::EnergyAxisFirst:
        energy = m_session->getAxisDescriptor(bricklet, first);
        m_xAxis = m_session->getAxisDescriptor(bricklet, energy.triggerAxisName);
        m_yAxis = m_session->getAxisDescriptor(bricklet, m_xAxis.triggerAxisName);
        break;
    case BrickletInfo::EnergyAxisSecond:
        m_xAxis = m_session->getAxisDescriptor(bricklet, first);
        energy = m_session->getAxisDescriptor(bricklet, m_xAxis.triggerAxisName);
        m_yAxis = m_session->getAxisDescriptor(bricklet, energy.triggerAxisName);
        break;
    case BrickletInfo::EnergyAxisThird:
        m_xAxis = m_session->getAxisDescriptor(bricklet, first);
        m_yAxis = m_session->getAxisDescriptor(bricklet, m_xAxis.triggerAxisName);
        energy = m_session->getAxisDescriptor(bricklet, m_yAxis.triggerAxisName);
        break;
    default: break;
    }
    m_energyStepCount = energy.valueCount;
}

int64_t ESpImageData::getEnergyBlockLength() const
{
    switch (m_bricklet == nullptr ? BrickletInfo::MultiplexUnknown : m_bricklet->getMultiplexTechnique()) {
    case BrickletInfo::EnergyAxisFirst: return 1;
    case BrickletInfo::EnergyAxisSecond: return m_xAxis.valueCount;
    case BrickletInfo::EnergyAxisThird: return static_cast<int64_t>(m_xAxis.valueCount) * m_yAxis.valueCount;
    default: PLUGIN_BRICKLET_PROC_ERROR(invalidMultiplexText, invalidMultiplexText);
    }
}

int64_t ESpImageData::getValuesPerEnergyStep() const
{
    return static_cast<int64_t>(m_xAxis.valueCount) * m_yAxis.valueCount;
}

// Multipoint values

void ESpPBMPData::setData(Kestrelle::Session* session, const std::vector<double>* rawValues,
                          const BrickletInfo* bricklet, const Base::ESpDEMScanParameters* scanParameters)
{
    ESpData::setData(session, rawValues, scanParameters);
    m_bricklet = bricklet;
    m_point = -1;
    readAxes();
    m_dataCapacity = session->getBrickletDataItemCapacity(bricklet->getBricklet());
}

void ESpPBMPData::readAxes()
{
    void* const bricklet = m_bricklet->getBricklet();
    const std::wstring first = readChannelAxis(m_session, m_bricklet, 2, m_stepWidth);
    AxisDescriptor energy;
    AxisDescriptor points;
    switch (m_bricklet->getMultiplexTechnique()) {
    case BrickletInfo::EnergyAxisFirst:
        energy = m_session->getAxisDescriptor(bricklet, first);
        points = m_session->getAxisDescriptor(bricklet, energy.triggerAxisName);
        break;
    case BrickletInfo::EnergyAxisSecond:
        points = m_session->getAxisDescriptor(bricklet, first);
        energy = m_session->getAxisDescriptor(bricklet, points.triggerAxisName);
        break;
    default: break;
    }
    m_energyStepCount = energy.valueCount;
    m_pointCount = points.valueCount;
}

int64_t ESpPBMPData::getEnergyBlockLength() const
{
    switch (m_bricklet == nullptr ? BrickletInfo::MultiplexUnknown : m_bricklet->getMultiplexTechnique()) {
    case BrickletInfo::EnergyAxisFirst: return 1;
    case BrickletInfo::EnergyAxisSecond: return m_pointCount;
    default: PLUGIN_BRICKLET_PROC_ERROR(invalidMultiplexText, invalidMultiplexText);
    }
}

int64_t ESpPBMPData::getValuesPerEnergyStep() const
{
    return m_pointCount;
}

void ESpPBMPData::selectPoint(int)
{
}

int64_t ESpPBRawMPData::getValuesPerEnergyStep() const
{
    return m_stepWidth;
}

int64_t ESpPBRawMPData::getValuesPerChannelStep() const
{
    return ESpPBMPData::getValuesPerEnergyStep();
}

void ESpPBRawMPData::selectPoint(int point)
{
    if (m_content == Content::Point && m_point == point) {
        return;
    }
    requireRawValues(__LINE__, __FILE__);
    m_content = Content::None;
    clearEnergyTypeData();
    const std::vector<double>& raw = *m_rawValues;
    if (!raw.empty()) {
        const int64_t size = static_cast<int64_t>(raw.size());
        const int64_t points =
            m_scanParameters == nullptr ? 0 : static_cast<int64_t>(m_scanParameters->_pointEntries.size());
        const std::vector<CountedValues*> records = allocateEnergyTypeData(1);
        const int64_t width = m_stepWidth;
        const int64_t recordCount = static_cast<int64_t>(records.size());
        for (int64_t i = 0; i < recordCount && width > 0 && point >= 0 && point < size; ++i) {
            // The position counted in records of one step width: both factors are bounded by the raw
            // values or by lists in memory, and the start is only formed when it lies within the values.
            const int64_t block = m_bricklet->isEnergyAxisFirst() ? recordCount * point + i : i * points + point;
            if (block > (size - 1) / width) {
                continue;
            }
            const int64_t start = block * width;
            const int64_t count = std::min<int64_t>(width, size - start);
            CountedValues& record = *records[static_cast<size_t>(i)];
            std::copy_n(raw.begin() + start, count, record.values.begin());
            record.count = static_cast<int>(count);
        }
    }
    m_point = point;
    setContent(Content::Point);
}

}  // namespace PlugIn
