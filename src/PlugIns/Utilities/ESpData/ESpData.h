#ifndef PLUGINUTILITIES_ESPDATA_H
#define PLUGINUTILITIES_ESPDATA_H

// The raw values of one electron-spectroscopy image or peak/background multipoint bricklet, dealt
// per peak/background set and energy type. The raw list holds the multiplexed detector channels
// innermost; the block length says how many consecutive values of one channel belong to one energy,
// and the blocks go to the energy-type records of the enabled sets in turn.
//
// A container remembers what its records hold (one channel, a sum of channels, all channels, or one
// point) and rebuilds them only when a call asks for something else; the rebuild count tells a
// processor that the records are fresh. Record sizes come from the result file: a record larger than
// the bricklet's data capacity is refused before anything is allocated.

#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpData/CountedValues.h"

#include <cstdint>
#include <map>
#include <vector>

namespace PlugIn {

class ESpData {
public:
    // The kinds of record of a peak/background set.
    enum EnergyType { Peak = 1, Background1 = 2, Background2 = 3 };

    ESpData() = default;
    ESpData(const ESpData&) = delete;
    ESpData& operator=(const ESpData&) = delete;
    virtual ~ESpData();

    // Attaches the raw values and the acquisition parameters (neither owned); what the records held
    // no longer counts.
    void setData(Kestrelle::Session* session, const std::vector<double>* rawValues,
                 const Base::ESpDEMScanParameters* scanParameters);

    // Empties the records and makes, set by set, the records of the enabled energy types with
    // getValuesPerEnergyStep() * factor zeros each; returns them in multiplex order.
    virtual std::vector<CountedValues*> allocateEnergyTypeData(int64_t factor);
    virtual void clearEnergyTypeData();
    // Consecutive values of one channel that belong to one energy.
    virtual int64_t getEnergyBlockLength() const = 0;
    virtual int64_t getValuesPerEnergyStep() const = 0;
    // The values one channel gives per energy step, the length of a record that distribute,
    // demultiplex and sumSelectedChannels fill: the values per energy step, unless a record of one
    // point is shorter than a record of all points.
    virtual int64_t getValuesPerChannelStep() const { return getValuesPerEnergyStep(); }

    // Deals the values to fresh records in blocks of blockLength values, wrapping from the last record
    // to the first; a record takes at most its places. One record takes the values from its start.
    void distribute(const std::vector<double>& values, int64_t blockLength);
    // The same for values that keep all their channels: records and blocks are stepWidth times longer.
    void distributeBlocks(const std::vector<double>& values, int64_t blockLength, int64_t stepWidth);

    // One detector channel (0-based); with copyValues false the records get zeros of the right length.
    void demultiplex(int channel, bool copyValues);
    // The sum of the channels whose flag is set; a flag list that is not one flag per channel sums all.
    void sumSelectedChannels(std::vector<bool> flags);
    // All channels side by side.
    void prepare();

    // The record of the 0-based set and the energy type.
    CountedValues* getEnergyTypeData(int set, int energyType);
    int getSetCount() const { return static_cast<int>(m_sets.size()); }

    int getStepWidth() const { return m_stepWidth; }
    int getEnergyStepCount() const { return m_energyStepCount; }
    // Whether one of the set-up operations has built the records.
    bool hasRecords() const { return m_content != Content::None; }
    // Counts every time the records are rebuilt.
    uint64_t getRebuildCount() const { return m_rebuildCount; }
    // The bricklet's data item capacity, which bounds the length of a record (read by setData).
    void setDataCapacity(int64_t capacity) { m_dataCapacity = capacity; }

protected:
    enum class Content { None, Channel, ChannelSum, AllChannels, Point };

    void requireRawValues(int line, const char* file) const;
    // Records now hold what the given content describes.
    void setContent(Content content)
    {
        m_content = content;
        ++m_rebuildCount;
    }

    const std::vector<double>* m_rawValues = nullptr;
    Kestrelle::Session* m_session = nullptr;
    const Base::ESpDEMScanParameters* m_scanParameters = nullptr;
    int m_stepWidth = 0;
    int m_energyStepCount = 0;
    int64_t m_dataCapacity = 0;
    Content m_content = Content::None;
    int m_channel = -1;
    bool m_channelCopied = false;
    std::vector<bool> m_summedChannels;
    int m_point = -1;

private:
    // Without `zeroed` the values are left as the reused storage held them, for a caller that writes
    // every place.
    std::vector<CountedValues*> allocateRecords(int64_t perStep, int64_t factor, bool zeroed);
    void deal(const std::vector<double>& values, int64_t blockLength, int64_t factor);
    // Deals valueCount values that fill(position, count, target) writes, count values from the
    // position on, to the records as deal does.
    template <typename Fill> void dealFrom(size_t valueCount, int64_t blockLength, int64_t factor, const Fill& fill);
    CountedValues& makeRecord(CountedValues& record, size_t places, bool zeroed);

    uint64_t m_rebuildCount = 0;
    std::vector<std::map<int, CountedValues>> m_sets;
    // Value storage of discarded records, for the next rebuild.
    std::vector<std::vector<double>> m_spareValues;
};

// An image bricklet: the energy axis is one of the three axes around the x and y axes.
class ESpImageData : public ESpData {
public:
    ~ESpImageData() override;

    // Attaches the data and reads the bricklet's axes.
    void setData(Kestrelle::Session* session, const BrickletInfo* bricklet, const std::vector<double>* rawValues,
                 const Base::ESpDEMScanParameters* scanParameters);

    int64_t getEnergyBlockLength() const override;
    int64_t getValuesPerEnergyStep() const override;

    Kestrelle::Session::AxisDescriptor getXAxisDescriptor() const { return m_xAxis; }
    Kestrelle::Session::AxisDescriptor getYAxisDescriptor() const { return m_yAxis; }

private:
    void readAxes();

    const BrickletInfo* m_bricklet = nullptr;
    Kestrelle::Session::AxisDescriptor m_xAxis;
    Kestrelle::Session::AxisDescriptor m_yAxis;
};

// A peak/background multipoint bricklet whose values are one per point and energy.
class ESpPBMPData : public ESpData {
public:
    // Attaches the data and reads the bricklet's axes (note the order of the arguments).
    void setData(Kestrelle::Session* session, const std::vector<double>* rawValues, const BrickletInfo* bricklet,
                 const Base::ESpDEMScanParameters* scanParameters);

    int64_t getEnergyBlockLength() const override;
    int64_t getValuesPerEnergyStep() const override;
    // Processed multipoint values hold all points at once.
    virtual void selectPoint(int point);

    int getPointCount() const { return m_pointCount; }

protected:
    const BrickletInfo* m_bricklet = nullptr;

private:
    void readAxes();

    int m_pointCount = 0;
};

// Raw multipoint values: every point and energy-type record carries all channels of one point.
class ESpPBRawMPData : public ESpPBMPData {
public:
    int64_t getValuesPerEnergyStep() const override;
    // A channel or a sum of channels still has one value per point.
    int64_t getValuesPerChannelStep() const override;
    // The records get the channel values of the 0-based point.
    void selectPoint(int point) override;
};

}  // namespace PlugIn

#endif
