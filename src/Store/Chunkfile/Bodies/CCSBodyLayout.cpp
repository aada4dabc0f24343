/*
 * Converts a CCSBody to and from four stored parts in fixed order: dictionary, characteristics,
 * scan values and transfer functions. encode puts an identifier and a computed length before each
 * part, so the length methods must count exactly the bytes it writes. decode keeps the same order
 * because later parts look up records that the dictionary created. Scan values live in memory as
 * start, step and count: forEachValue expands them for writing, and readScanEntry recovers start
 * and step from the first two stored values.
 */
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"

#include "Base/Values/Value.h"
#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Output/ChunkFormatDescription.h"

#include <limits>
#include <string>
#include <unordered_map>

namespace Store {

namespace {

using Field = ChunkFieldDescription;
using TableSets = std::vector<ChunkCCS::TableSet>;

// Used for measuring in getLength and for writing in encode, so both deal with the same signature.
const TemporarySignature ccsPlaceholder;
// The three factor names matter to getWrittenParameters, which multiplies "PostFactor" into one of
// the other two. They must match the keys of the parameter map exactly.
const wchar_t* const postFactorName = L"PostFactor";
const wchar_t* const factorName = L"Factor";
const wchar_t* const preFactorName = L"PreFactor";
// The scan function name by which readScanEntry recognizes an axis that runs forward and back.
const wchar_t* const triangularName = L"triangular";

int64_t ccsLengthOf(const Base::String& text)
{
    return DSPFBodyEncoder::getStringLength(text);
}

// 4 bytes for the number of sets, 12 for each set (Int64 trigger axis ID, Int32 number of
// triplets) and 12 for each triplet of three Int32. One set of two triplets takes 4 + 12 + 24 = 40
// bytes. Must agree with writeTableSets.
int64_t getTableSetsLength(const TableSets& tableSets)
{
    int64_t length = 4;
    for (const ChunkCCS::TableSet& tableSet : tableSets) {
        length += 12 + 12 * static_cast<int64_t>(tableSet.m_triplets.size());
    }
    return length;
}

// After the 4-byte count each point takes 20 bytes, 8 for the raw Int64 and 12 for the transformed
// value. It counts the stored points, not m_count: a forward-and-back list of 5 stores 4 and takes
// 84 bytes.
int64_t getValueListLength(const ChunkCCS::ValueList& values)
{
    const int64_t count = CCSBodyLayout::getStoredCount(values);
    return count < 1 ? 4 : 4 + 20 * count;
}

// Calls raw(value) for every raw value and physical(value) for every transformed value, in the order
// they are written. Raw values that leave the 32-bit range are refused.
template <typename RawFunction, typename PhysicalFunction>
void forEachValue(const ChunkCCS::ValueList& values, bool imageAxis, RawFunction raw, PhysicalFunction physical)
{
    // From here on there is at least one point in each direction, also for a forward-and-back
    // list, whose stored count is then 2 or more.
    if (CCSBodyLayout::getStoredCount(values) < 1) {
        return;
    }
    // The number of points in one direction. A forward-and-back count of 5 gives 2, so two points
    // go out and two come back.
    const int64_t n = values.m_forwardAndBack ? values.m_count / 2 : values.m_count;
    // A single point has nothing to spread, and n - 1 would be a division by zero.
    const bool stretched = imageAxis && n > 1;
    // An image axis of n points spreads them over n steps: first and last point are both included.
    const int64_t rawStep = stretched ? static_cast<int64_t>(values.m_rawStep) * n / (n - 1) : values.m_rawStep;
    // With 5 points and a step of 4 the step becomes 4 * 5 / 4 = 5, so the points run 0, 5, 10,
    // 15, 20 and not 0, 4, 8, 12, 16. The raw step is an integer division and drops the remainder
    // (4 points of step 10 give 13), while this one keeps the fraction.
    const double step = stretched ? static_cast<double>(n) * values.m_step / static_cast<double>(n - 1) : values.m_step;

    // The sum runs in 64 bits, so leaving the 32-bit range is noticed and does not wrap. The limit
    // is needed although raw values are stored as Int64, because readScanEntry keeps just 32 bits
    // of them. Values before the refused one have already been passed on when this throws.
    auto emitRaw = [&](int64_t value) {
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            throw ResultStoreException(L"CCS writer: scan value " + std::to_wstring(value) +
                                       L" does not fit into 32 bits");
        }
        raw(value);
    };
    int64_t rawValue = values.m_rawStart;
    for (int64_t i = 0; i < n; ++i) {
        emitRaw(rawValue);
        rawValue += rawStep;
    }
    // The forward loop leaves rawValue one step past the last point, so the way back subtracts
    // first and repeats the turning point: start 0, step 10 and three points give 0, 10, 20, 20,
    // 10, 0.
    if (values.m_forwardAndBack) {
        for (int64_t i = 0; i < n; ++i) {
            rawValue -= rawStep;
            emitRaw(rawValue);
        }
    }
    // A second pass, because the stored list has the raw values as one block and the transformed
    // values after it. The values come from repeated addition and subtraction, so rounding adds up
    // along the way; computing start + i * step could change the last digits that are written.
    double value = values.m_start;
    for (int64_t i = 0; i < n; ++i) {
        physical(value);
        value += step;
    }
    if (values.m_forwardAndBack) {
        for (int64_t i = 0; i < n; ++i) {
            value -= step;
            physical(value);
        }
    }
}

// The layout that readTableSets expects and getTableSetsLength counts; the three have to change
// together.
void writeTableSets(DSPFBodyEncoder& encoder, const TableSets& tableSets)
{
    encoder.writeInt32(static_cast<int32_t>(tableSets.size()));
    for (const ChunkCCS::TableSet& tableSet : tableSets) {
        encoder.writeInt64(tableSet.m_triggerAxisID);
        encoder.writeInt32(static_cast<int32_t>(tableSet.m_triplets.size()));
        for (const ChunkCCS::Triplet& triplet : tableSet.m_triplets) {
            encoder.writeInt32(triplet.m_start);
            encoder.writeInt32(triplet.m_stop);
            encoder.writeInt32(triplet.m_step);
        }
    }
}

void writeValueList(DSPFBodyEncoder& encoder, const ChunkCCS::ValueList& values, bool imageAxis)
{
    // The stored count and not m_count, so that the number announced is the number of points that
    // follow, also for an odd forward-and-back list.
    encoder.writeInt32(CCSBodyLayout::getStoredCount(values));
    forEachValue(
        values, imageAxis, [&encoder](int64_t raw) { encoder.writeInt64(raw); },
        [&encoder](double physical) { encoder.writeDoubleValue(physical); });
}

// An empty part throws if the caller gives a message and is accepted if it passes nullptr. A
// negative length comes back as a successful read, so callers have to test for it themselves.
bool readPartLength(DSPFBodyDecoder& decoder, int32_t& length, const wchar_t* emptyMessage)
{
    if (!decoder.readInt32(length)) {
        return false;
    }
    if (length == 0 && emptyMessage != nullptr) {
        throw ResultStoreException(emptyMessage);
    }
    return true;
}

bool readTableSets(DSPFBodyDecoder& decoder, TableSets& tableSets)
{
    int32_t count = 0;
    // 12 bytes is the smallest set: an Int64 ID and an Int32 count with no triplets behind it.
    if (!decoder.readCount(count, 12)) {
        return false;
    }
    // Filled aside and moved over at the end, so a read that fails halfway leaves the caller's
    // list unchanged.
    TableSets read(static_cast<size_t>(count));
    for (ChunkCCS::TableSet& tableSet : read) {
        int32_t triplets = 0;
        if (!decoder.readInt64(tableSet.m_triggerAxisID) || !decoder.readCount(triplets, 12)) {
            return false;
        }
        tableSet.m_triplets.resize(static_cast<size_t>(triplets));
        for (ChunkCCS::Triplet& triplet : tableSet.m_triplets) {
            if (!decoder.readInt32(triplet.m_start) || !decoder.readInt32(triplet.m_stop) ||
                !decoder.readInt32(triplet.m_step)) {
                return false;
            }
        }
    }
    tableSets = std::move(read);
    return true;
}

// A transformed value as a double; a Value that is no number fails the read.
bool readPhysical(DSPFBodyDecoder& decoder, double& physical, int64_t* encodedLength = nullptr)
{
    std::unique_ptr<Base::Value> value;
    // Where the caller asks for it, the encoded length comes back as well; readScanEntry uses it
    // to step over the values that follow.
    if (!decoder.readValue(value, encodedLength)) {
        return false;
    }
    try {
        physical = value->toDouble();
    } catch (const Base::Exception&) {
        return false;
    }
    return true;
}

// The pointer to member lets one search serve axes, channels and channel data. Of several records
// with the same ID the first is returned, nullptr if there is none; the pointer is valid as long
// as the vector is not reallocated.
template <typename Record, typename Id> Record* findRecord(std::vector<Record>& records, Id Record::*id, int64_t wanted)
{
    for (Record& record : records) {
        if (record.*id == wanted) {
            return &record;
        }
    }
    return nullptr;
}

// The first record of each id, for the parts that look up every record of a long list: a recording
// with many channel data would otherwise be decoded in a time that grows with the square of them.
// The list must not change while the index is used (the records' other fields may).
template <typename Record, typename Id> class RecordIndex {
public:
    RecordIndex(std::vector<Record>& records, Id Record::*id) : m_records(records), m_id(id) { }

    Record* find(int64_t wanted)
    {
        // A short list is searched directly, which spares building a map for it.
        if (m_records.size() <= smallList) {
            return findRecord(m_records, m_id, wanted);
        }
        // Built at the first lookup and kept for the following ones, which is why the list must
        // stay unchanged in between.
        if (m_positions.empty()) {
            m_positions.reserve(m_records.size());
            for (size_t position = 0; position < m_records.size(); ++position) {
                // emplace does not overwrite an existing key, so the first record of a repeated ID
                // wins, just as in findRecord. Assigning with [] would make the last one win for
                // long lists.
                m_positions.emplace(static_cast<int64_t>(m_records[position].*m_id), position);
            }
        }
        const auto found = m_positions.find(wanted);
        return found == m_positions.end() ? nullptr : &m_records[found->second];
    }

private:
    static constexpr size_t smallList = 16;
    // A reference: the index must not outlive the list it was made for.
    std::vector<Record>& m_records;
    Id Record::*m_id;
    std::unordered_map<int64_t, size_t> m_positions;
};

// Deduces the record and ID types from its arguments, so callers need not spell them out.
template <typename Record, typename Id> RecordIndex<Record, Id> makeIndex(std::vector<Record>& records, Id Record::*id)
{
    return RecordIndex<Record, Id>(records, id);
}

// Creates the records that the later parts complete: characteristics and transfer functions fail
// on an ID that is not listed here. On false the body may already hold the entries read so far.
bool readDictionary(DSPFBodyDecoder& decoder, CCSBody& body)
{
    int32_t partLength = 0;
    int32_t axes = 0;
    int32_t channels = 0;
    int32_t channelData = 0;
    // The part length is tested for zero and for its sign but does not limit the reads. 24 is the
    // smallest axis entry: 16 bytes for the two IDs and 4 for each of the two strings.
    if (!readPartLength(decoder, partLength, L"Failed to read CCS chunk - dictionary part is empty.") ||
        partLength < 0 || !decoder.readInt64(body.rootAxisID) || !decoder.readCount(axes, 24)) {
        return false;
    }
    // Room for exactly the entries the counts announce (each count is bounded by the bytes left):
    // a result set keeps its CCS chunks while it lives, and grown lists would keep up to twice
    // the room they need.
    body.axes.reserve(body.axes.size() + static_cast<size_t>(axes));
    for (int32_t i = 0; i < axes; ++i) {
        ChunkCCS::AxisDescription axis;
        if (!decoder.readInt64(axis.m_axisID) || !decoder.readInt64(axis.m_masterAxisID) ||
            !decoder.readString(axis.m_name) || !decoder.readString(axis.m_scanFunctionTypeName)) {
            return false;
        }
        // Added once the entry has been read completely, so a broken one does not get into the
        // list.
        body.axes.push_back(std::move(axis));
    }
    if (!decoder.readCount(channels, 24)) {
        return false;
    }
    body.channels.reserve(body.channels.size() + static_cast<size_t>(channels));
    for (int32_t i = 0; i < channels; ++i) {
        ChunkCCS::ChannelDescription channel;
        // A channel that the characteristics part does not mention filters nothing.
        channel.m_filterFactor = 1;
        if (!decoder.readInt64(channel.m_channelID) || !decoder.readInt64(channel.m_masterAxisID) ||
            !decoder.readString(channel.m_name) || !decoder.readString(channel.m_unitName)) {
            return false;
        }
        body.channels.push_back(std::move(channel));
    }
    // One string fewer than an axis or a channel, hence 20 bytes at least.
    if (!decoder.readCount(channelData, 20)) {
        return false;
    }
    body.channelData.reserve(body.channelData.size() + static_cast<size_t>(channelData));
    for (int32_t i = 0; i < channelData; ++i) {
        ChunkCCS::ChannelDataDescription data;
        if (!decoder.readInt64(data.m_channelDataID) || !decoder.readInt64(data.m_masterChannelID) ||
            !decoder.readString(data.m_name)) {
            return false;
        }
        body.channelData.push_back(std::move(data));
    }
    return true;
}

// Adds clocks, iterations, table sets, filter factors and data sizes to the records of the
// dictionary. Entries are matched by ID and not by position, so their order may differ from that
// of the dictionary, and an unknown ID makes the read fail.
bool readCharacteristics(DSPFBodyDecoder& decoder, CCSBody& body)
{
    int32_t partLength = 0;
    int32_t count = 0;
    if (!readPartLength(decoder, partLength, L"Failed to read CCS chunk - characteristics part is empty.") ||
        partLength < 0 || !decoder.readCount(count, 20)) {
        return false;
    }
    // The loops change fields of the records but neither add nor remove any, as the index
    // requires.
    auto axes = makeIndex(body.axes, &ChunkCCS::AxisDescription::m_axisID);
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = 0;
        if (!decoder.readInt64(id)) {
            return false;
        }
        ChunkCCS::AxisDescription* axis = axes.find(id);
        // The null test must come first: the reads after it write straight into the record.
        if (axis == nullptr || !decoder.readInt32(axis->m_numberOfClocks) ||
            !decoder.readInt32(axis->m_numberOfIterations) || !readTableSets(decoder, axis->m_tableSets)) {
            return false;
        }
    }
    // The same variable now takes the number of channels and further down that of the channel
    // data; each loop before has finished with it.
    if (!decoder.readCount(count, 16)) {
        return false;
    }
    auto channels = makeIndex(body.channels, &ChunkCCS::ChannelDescription::m_channelID);
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = 0;
        if (!decoder.readInt64(id)) {
            return false;
        }
        ChunkCCS::ChannelDescription* channel = channels.find(id);
        if (channel == nullptr || !decoder.readInt32(channel->m_filterFactor) ||
            !readTableSets(decoder, channel->m_tableSets)) {
            return false;
        }
    }
    if (!decoder.readCount(count, 16)) {
        return false;
    }
    // Channel data can be by far the longest of the three lists, which is where the map in the
    // index pays off.
    auto channelData = makeIndex(body.channelData, &ChunkCCS::ChannelDataDescription::m_channelDataID);
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = 0;
        if (!decoder.readInt64(id)) {
            return false;
        }
        ChunkCCS::ChannelDataDescription* data = channelData.find(id);
        if (data == nullptr || !decoder.readInt32(data->m_dimensions) || !decoder.readInt32(data->m_itemLength)) {
            return false;
        }
    }
    return true;
}

// Older writers stored the count N of a forward-and-back list with an odd N, but only N - 1 values.
int64_t getStoredValueCount(int32_t count, bool triangular)
{
    // A triangular list with count 7 has 6 values in the file; a plain list with count 7 has 7.
    return triangular && count % 2 != 0 ? count - 1 : count;
}

// Rebuilds start and step from the first two raw and the first two transformed values and skips
// the rest, so an axis of many points costs as little memory as a short one. It relies on the
// dictionary being read already, because the scan function of the axis decides how many values are
// stored.
bool readScanEntry(DSPFBodyDecoder& decoder, CCSBody& body, ChunkCCS::ScanDescription& scan)
{
    int32_t count = 0;
    // The count is read as a plain Int32 and checked for its sign; whether the values can be there
    // at all is tested further down, once their real number is known.
    if (!decoder.readInt64(scan.m_axisID) || !decoder.readString(scan.m_unit) || !decoder.readInt32(count) ||
        count < 0) {
        return false;
    }
    const ChunkCCS::AxisDescription* axis = findRecord(body.axes, &ChunkCCS::AxisDescription::m_axisID, scan.m_axisID);
    // An axis the dictionary lacks counts as a plain one.
    const bool triangular = axis != nullptr && axis->m_scanFunctionTypeName == triangularName;
    // Keeps the count as stored, even an odd one on a triangular axis; getStoredCount rounds it
    // when the values are expanded again.
    scan.m_values.m_count = count;
    scan.m_values.m_forwardAndBack = triangular;

    const int64_t values = getStoredValueCount(count, triangular);
    // Every transformed value of the axis is taken to be as long as its first; a Double Value where
    // there is none to measure.
    int64_t valueLength = DSPFBodyEncoder::doubleValueLength;
    // An empty list has neither raw nor transformed values, so start and step keep their defaults.
    if (values >= 1) {
        int64_t first = 0;
        int64_t second = 0;
        // Tests the whole raw block before anything is taken from it. With 4 values that is 32
        // bytes, of which two reads take 16 and the skip below the other 16.
        if (!decoder.hasRemaining(8 * values) || !decoder.readInt64(first)) {
            return false;
        }
        if (values >= 2 && (!decoder.readInt64(second) || !decoder.skip(8 * (values - 2)))) {
            return false;
        }
        // Keeps the low 32 bits; forEachValue refuses to write raw values that would not survive
        // this.
        scan.m_values.m_rawStart = static_cast<int32_t>(first);
        // Only the low 32 bits are kept, so the difference is taken modulo 2^64: any two stored
        // values give a step, none overflows.
        scan.m_values.m_rawStep = values >= 2
            ? static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(second) - static_cast<uint64_t>(first)))
            : 0;

        double start = 0.0;
        double next = 0.0;
        // Also measures the encoded length of the first value, which the skips below multiply by
        // the number of values passed over.
        if (!readPhysical(decoder, start, &valueLength)) {
            return false;
        }
        if (values >= 2 && (!readPhysical(decoder, next) || !decoder.skip(valueLength * (values - 2)))) {
            return false;
        }
        scan.m_values.m_start = start;
        // A single value gives no difference, so the step is 0, the same as for the raw step.
        scan.m_values.m_step = values >= 2 ? next - start : 0.0;
    }

    int32_t channels = 0;
    // The smallest channel entry is an Int64 ID and an Int32 count of 0, together 12 bytes.
    if (!decoder.readCount(channels, 12)) {
        return false;
    }
    for (int32_t i = 0; i < channels; ++i) {
        int64_t channelID = 0;
        int32_t entries = 0;
        if (!decoder.readInt64(channelID) || !decoder.readInt32(entries) || entries < 0) {
            return false;
        }
        // Only the ID is kept. The list behind it is stepped over, since encode writes the values
        // of the axis again for each channel.
        scan.m_channelIDs.push_back(channelID);
        const int64_t stored = getStoredValueCount(entries, triangular);
        // The raw and the transformed block in one step: 100 values with a transformed length of
        // 12 are 800 + 1200 = 2000 bytes. The product is formed in 64 bits, so a large count does
        // not wrap.
        if (!decoder.skip(stored * 8 + stored * valueLength)) {
            return false;
        }
    }
    return true;
}

bool readScanValues(DSPFBodyDecoder& decoder, CCSBody& body, int detailLevel)
{
    int32_t partLength = 0;
    if (!readPartLength(decoder, partLength, L"Failed to read CCS chunk - scan values part is empty.") ||
        partLength < 0) {
        return false;
    }
    // At level 0 the part is passed over by its stored length and body.scans gets no entries. That
    // length therefore has to be exact, or the next part identifier is looked for in the wrong
    // place.
    if (detailLevel == 0) {
        return decoder.skip(partLength);
    }
    int32_t count = 0;
    // 20 bytes is the smallest scan entry: Int64 axis ID, empty unit, a value count of 0 and a
    // channel count of 0.
    if (!decoder.readCount(count, 20)) {
        return false;
    }
    body.scans.reserve(body.scans.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ChunkCCS::ScanDescription scan;
        if (!readScanEntry(decoder, body, scan)) {
            return false;
        }
        // Scans that fail to read are dropped, although those before them stay in the body.
        body.scans.push_back(std::move(scan));
    }
    return true;
}

bool readTransferFunctions(DSPFBodyDecoder& decoder, CCSBody& body)
{
    int32_t partLength = 0;
    // No message, so an empty part is accepted: a body without channels is written with a part
    // length of 0.
    if (!readPartLength(decoder, partLength, nullptr)) {
        return false;
    }
    if (partLength < 1) {
        return true;
    }
    // No count of its own: one entry for each channel of the dictionary.
    auto channels = makeIndex(body.channels, &ChunkCCS::ChannelDescription::m_channelID);
    for (size_t i = 0; i < body.channels.size(); ++i) {
        int64_t id = 0;
        int32_t parameters = 0;
        if (!decoder.readInt64(id)) {
            return false;
        }
        // The entry names its channel, so the order may differ from the dictionary; the dictionary
        // merely tells how many entries to expect.
        ChunkCCS::ChannelDescription* channel = channels.find(id);
        // The unit name is stored in the dictionary as well; the one read here replaces it.
        if (channel == nullptr || !decoder.readString(channel->m_transferFunctionName) ||
            !decoder.readString(channel->m_unitName) || !decoder.readCount(parameters, 12)) {
            return false;
        }
        for (int32_t p = 0; p < parameters; ++p) {
            Base::String name;
            double value = 0.0;
            if (!decoder.readString(name) || !readPhysical(decoder, value)) {
                return false;
            }
            // A name that occurs twice keeps the value read last.
            channel->m_transferFunctionParameters[name] = value;
        }
    }
    return true;
}

}  // namespace

int32_t CCSBodyLayout::getStoredCount(const ChunkCCS::ValueList& values)
{
    // A negative count has no points either. It is stored as 0: a reader takes a negative count for
    // a damaged body and would refuse the whole chunk.
    if (values.m_count < 0) {
        return 0;
    }
    // Forward-and-back lists are rounded down to an even number, as both directions have the same
    // number of points: 7 becomes 6. Both getValueListLength and writeValueList go by this result,
    // so length and content agree.
    return values.m_forwardAndBack ? 2 * (values.m_count / 2) : values.m_count;
}

// An axis counts as an image axis if its name ends in "::X" or "::Y". The first axis with the ID
// decides; an unknown ID gives false, and the scan values are then written without spreading.
bool CCSBodyLayout::isImageAxis(const Body& body, int64_t axisID)
{
    for (const ChunkCCS::AxisDescription& axis : body.axes) {
        if (axis.m_axisID == axisID) {
            const Base::String& name = axis.m_name;
            // Without this test size() - 3 would wrap around for a shorter name, as the size is
            // unsigned.
            if (name.size() < 3) {
                return false;
            }
            const Base::String end = name.substr(name.size() - 3);
            return end == L"::X" || end == L"::Y";
        }
    }
    return false;
}

// Uses the same expansion as encode, so the lists match what would be written for these arguments.
// Former contents are dropped first; when a raw value is out of range the exception leaves raw
// partly filled and physical empty.
void CCSBodyLayout::generateValues(const ChunkCCS::ValueList& values, bool imageAxis, std::vector<int64_t>& raw,
                                   std::vector<double>& physical)
{
    raw.clear();
    physical.clear();
    forEachValue(
        values, imageAxis, [&raw](int64_t value) { raw.push_back(value); },
        [&physical](double value) { physical.push_back(value); });
}

// Multiplies "PostFactor" into "Factor" or, if there is none, into "PreFactor": Factor 2 and
// PostFactor 3 are written as the single entry Factor 6. With both partners present "Factor" takes
// the product and "PreFactor" is written unchanged. The map itself is not modified.
std::vector<std::pair<Base::String, double>>
CCSBodyLayout::getWrittenParameters(const std::map<Base::String, double>& parameters)
{
    const auto postFactor = parameters.find(postFactorName);
    const auto factor = parameters.find(factorName);
    const auto preFactor = parameters.find(preFactorName);
    std::vector<std::pair<Base::String, double>> written;
    for (auto entry = parameters.begin(); entry != parameters.end(); ++entry) {
        // Nothing to fold, so the parameters are passed on one by one as they are.
        if (postFactor == parameters.end()) {
            written.push_back(*entry);
        } else if (entry == postFactor) {
            if (factor != parameters.end()) {
                written.emplace_back(factorName, postFactor->second * factor->second);
            } else if (preFactor != parameters.end()) {
                written.emplace_back(preFactorName, postFactor->second * preFactor->second);
            } else {
                // "PostFactor" without a partner has no name under which its value could be
                // written.
                throw Base::Exception(L"Unsupported transfer function structure");
            }
        } else if (entry == factor || (entry == preFactor && factor == parameters.end())) {
            // Folded into the entry that stands at the place of "PostFactor".
        } else {
            written.push_back(*entry);
        }
    }
    return written;
}

// 12 bytes for the root axis ID and the number of axes, then 16 bytes of IDs and the strings of
// each record; the two further 4s are the counts of channels and channel data.
int64_t CCSBodyLayout::getDictionaryPartLength(const Body& body)
{
    int64_t length = 8 + 4;
    for (const ChunkCCS::AxisDescription& axis : body.axes) {
        length += 16 + ccsLengthOf(axis.m_name) + ccsLengthOf(axis.m_scanFunctionTypeName);
    }
    length += 4;
    for (const ChunkCCS::ChannelDescription& channel : body.channels) {
        length += 16 + ccsLengthOf(channel.m_name) + ccsLengthOf(channel.m_unitName);
    }
    length += 4;
    for (const ChunkCCS::ChannelDataDescription& data : body.channelData) {
        length += 16 + ccsLengthOf(data.m_name);
    }
    return length;
}

// An axis takes 16 bytes (ID, clocks, iterations) and a channel 12 (ID, filter factor), each
// followed by its table sets. A channel data entry is a fixed 16 bytes: ID, dimensions and item
// length.
int64_t CCSBodyLayout::getCharacteristicsPartLength(const Body& body)
{
    int64_t length = 4;
    for (const ChunkCCS::AxisDescription& axis : body.axes) {
        length += 16 + getTableSetsLength(axis.m_tableSets);
    }
    length += 4;
    for (const ChunkCCS::ChannelDescription& channel : body.channels) {
        length += 12 + getTableSetsLength(channel.m_tableSets);
    }
    return length + 4 + 16 * static_cast<int64_t>(body.channelData.size());
}

// The value list counts once for the axis and once more for each channel, because encode repeats
// it there. Ten plain points take 204 bytes, so a scan with two channels needs 8 + 204 + 4 + 2 *
// 212 = 640 bytes plus its unit.
int64_t CCSBodyLayout::getScanValuesPartLength(const Body& body)
{
    int64_t length = 4;
    for (const ChunkCCS::ScanDescription& scan : body.scans) {
        const int64_t valueList = getValueListLength(scan.m_values);
        length += 8 + ccsLengthOf(scan.m_unit) + valueList + 4 +
            static_cast<int64_t>(scan.m_channelIDs.size()) * (8 + valueList);
    }
    return length;
}

// The 4 is the number of parameters of a channel. The number of channels is not stored, so without
// channels the length is 0, which readTransferFunctions accepts.
int64_t CCSBodyLayout::getTransferFunctionsPartLength(const Body& body)
{
    int64_t length = 0;
    for (const ChunkCCS::ChannelDescription& channel : body.channels) {
        length += 8 + ccsLengthOf(channel.m_transferFunctionName) + ccsLengthOf(channel.m_unitName) + 4;
        for (const auto& parameter : channel.m_transferFunctionParameters) {
            // "PostFactor" stands in for the parameter it is folded into, under that one's name.
            if (parameter.first != postFactorName) {
                length += ccsLengthOf(parameter.first) + DSPFBodyEncoder::doubleValueLength;
            }
        }
    }
    return length;
}

// Each 8 is the identifier and the length in front of a part, which the part lengths leave out.
int64_t CCSBodyLayout::getLength(const Body& body)
{
    return DSPFBodyEncoder::getSignatureLength(ccsPlaceholder) + 8 + getDictionaryPartLength(body) + 8 +
        getCharacteristicsPartLength(body) + 8 + getScanValuesPartLength(body) + 8 +
        getTransferFunctionsPartLength(body);
}

// Lengths are computed before the parts and not corrected afterwards. A field added here also has
// to be added to the length method of its part, to the reader and to describe.
void CCSBodyLayout::encode(DSPFBodyEncoder& encoder, const Body& body)
{
    encoder.writeSignature(ccsPlaceholder);

    encoder.writeInt32(dictionaryPartId);
    encoder.writeInt32(static_cast<int32_t>(getDictionaryPartLength(body)));
    encoder.writeInt64(body.rootAxisID);
    encoder.writeInt32(static_cast<int32_t>(body.axes.size()));
    for (const ChunkCCS::AxisDescription& axis : body.axes) {
        encoder.writeInt64(axis.m_axisID);
        encoder.writeInt64(axis.m_masterAxisID);
        encoder.writeString(axis.m_name);
        encoder.writeString(axis.m_scanFunctionTypeName);
    }
    encoder.writeInt32(static_cast<int32_t>(body.channels.size()));
    for (const ChunkCCS::ChannelDescription& channel : body.channels) {
        encoder.writeInt64(channel.m_channelID);
        encoder.writeInt64(channel.m_masterAxisID);
        encoder.writeString(channel.m_name);
        encoder.writeString(channel.m_unitName);
    }
    encoder.writeInt32(static_cast<int32_t>(body.channelData.size()));
    for (const ChunkCCS::ChannelDataDescription& data : body.channelData) {
        encoder.writeInt64(data.m_channelDataID);
        encoder.writeInt64(data.m_masterChannelID);
        encoder.writeString(data.m_name);
    }

    encoder.writeInt32(characteristicsPartId);
    encoder.writeInt32(static_cast<int32_t>(getCharacteristicsPartLength(body)));
    // The characteristics repeat the record counts and IDs of the dictionary, since the reader
    // matches the entries by ID.
    encoder.writeInt32(static_cast<int32_t>(body.axes.size()));
    for (const ChunkCCS::AxisDescription& axis : body.axes) {
        encoder.writeInt64(axis.m_axisID);
        encoder.writeInt32(axis.m_numberOfClocks);
        encoder.writeInt32(axis.m_numberOfIterations);
        writeTableSets(encoder, axis.m_tableSets);
    }
    encoder.writeInt32(static_cast<int32_t>(body.channels.size()));
    for (const ChunkCCS::ChannelDescription& channel : body.channels) {
        encoder.writeInt64(channel.m_channelID);
        encoder.writeInt32(channel.m_filterFactor);
        writeTableSets(encoder, channel.m_tableSets);
    }
    encoder.writeInt32(static_cast<int32_t>(body.channelData.size()));
    for (const ChunkCCS::ChannelDataDescription& data : body.channelData) {
        encoder.writeInt64(data.m_channelDataID);
        encoder.writeInt32(data.m_dimensions);
        encoder.writeInt32(data.m_itemLength);
    }

    encoder.writeInt32(scanValuesPartId);
    encoder.writeInt32(static_cast<int32_t>(getScanValuesPartLength(body)));
    encoder.writeInt32(static_cast<int32_t>(body.scans.size()));
    for (const ChunkCCS::ScanDescription& scan : body.scans) {
        // Decided once per scan and used for the axis and its channels, so that their lists come
        // out identical.
        const bool imageAxis = isImageAxis(body, scan.m_axisID);
        encoder.writeInt64(scan.m_axisID);
        encoder.writeString(scan.m_unit);
        writeValueList(encoder, scan.m_values, imageAxis);
        encoder.writeInt32(static_cast<int32_t>(scan.m_channelIDs.size()));
        for (int64_t channelID : scan.m_channelIDs) {
            encoder.writeInt64(channelID);
            writeValueList(encoder, scan.m_values, imageAxis);
        }
    }

    encoder.writeInt32(transferFunctionsPartId);
    encoder.writeInt32(static_cast<int32_t>(getTransferFunctionsPartLength(body)));
    // No count in front: the reader expects one entry for each channel of the dictionary, so none
    // may be left out here.
    for (const ChunkCCS::ChannelDescription& channel : body.channels) {
        // Folded beforehand, because the number written below must be that of the entries after
        // folding.
        const auto parameters = getWrittenParameters(channel.m_transferFunctionParameters);
        encoder.writeInt64(channel.m_channelID);
        encoder.writeString(channel.m_transferFunctionName);
        encoder.writeString(channel.m_unitName);
        encoder.writeInt32(static_cast<int32_t>(parameters.size()));
        for (const auto& parameter : parameters) {
            encoder.writeString(parameter.first);
            encoder.writeDoubleValue(parameter.second);
        }
    }
}

// Returns false for bytes that cannot be read and passes on the ResultStoreException for an empty
// part. In both cases the body may be partly filled. Absent parts are accepted and leave their
// fields at the defaults.
bool CCSBodyLayout::decode(DSPFBodyDecoder& decoder, Body& body, int detailLevel)
{
    if (!decoder.readSignature()) {
        return false;
    }
    // Each part starts with a fresh Int32; a part whose identifier does not match is absent.
    bool present = false;
    if (!decoder.readPartIdentifier(dictionaryPartId, present) || (present && !readDictionary(decoder, body))) {
        return false;
    }
    if (!decoder.readPartIdentifier(characteristicsPartId, present) ||
        (present && !readCharacteristics(decoder, body))) {
        return false;
    }
    // The detail level matters for this part alone; the other three are read in full at each
    // level.
    if (!decoder.readPartIdentifier(scanValuesPartId, present) ||
        (present && !readScanValues(decoder, body, detailLevel))) {
        return false;
    }
    if (!decoder.readPartIdentifier(transferFunctionsPartId, present) ||
        (present && !readTransferFunctions(decoder, body))) {
        return false;
    }
    return true;
}

// Lists the fields in the order in which encode writes them. The helpers below emit the nested
// structures that occur more than once, so each of them is described the same way wherever it
// appears.
void CCSBodyLayout::describe(ChunkFormatDescription& description)
{
    // Opens a list and its repeated entry and returns the handle of the count field. The caller
    // adds the fields of the entry and then passes that handle to endList with the same names, so
    // that the blocks close as they were opened.
    auto list = [&description](const wchar_t* listName, const wchar_t* countName, const wchar_t* entryName) {
        description.addBodyField(Field::StartBlock, listName);
        const int count = description.addBodyField(Field::Int32, countName);
        description.addRepeatedBodyField(Field::StartBlock, entryName, count, true);
        return count;
    };
    auto endList = [&description](const wchar_t* listName, const wchar_t* entryName, int count) {
        description.addRepeatedBodyField(Field::EndBlock, entryName, count, true);
        description.addBodyField(Field::EndBlock, listName);
    };
    auto tableSets = [&]() {
        const int count = list(L"List of TableSets", L"Number of TableSets", L"TableSet");
        description.addBodyField(Field::Int64, L"Trigger Axis ID");
        const int triplets = description.addBodyField(Field::Int32, L"Number of Triplets");
        description.addRepeatedBodyField(Field::StartBlock, L"Triplet", triplets, true);
        description.addBodyField(Field::Int32, L"start");
        description.addBodyField(Field::Int32, L"stop");
        description.addBodyField(Field::Int32, L"step");
        description.addRepeatedBodyField(Field::EndBlock, L"Triplet", triplets, true);
        endList(L"List of TableSets", L"TableSet", count);
    };
    // Two repeated fields share one count, as the raw values stand in the file as a block before
    // the transformed ones.
    auto valueList = [&description]() {
        description.addBodyField(Field::StartBlock, L"List of Raw and Transformed Values");
        const int count = description.addBodyField(Field::Int32, L"Number of Entries");
        description.addRepeatedBodyField(Field::Int64, L"RawValue", count, true);
        description.addRepeatedBodyField(Field::Value, L"Transformed Value", count, true);
        description.addBodyField(Field::EndBlock, L"List of Raw and Transformed Values");
    };

    description.addBodyField(Field::Signature, L"Signature");

    description.addBodyField(Field::Int32, L"Identification of Part Dictionary");
    description.addBodyField(Field::Int32, L"Length of Part Dictionary");
    description.addBodyField(Field::StartBlock, L"Part (Dictionary)");
    description.addBodyField(Field::Int64, L"Root Axis ID");
    int count = list(L"List of Axes", L"Number of Axes", L"Axis Entry");
    description.addBodyField(Field::Int64, L"Axis ID");
    description.addBodyField(Field::Int64, L"Master Axis-ID");
    description.addBodyField(Field::String, L"Axis Name");
    description.addBodyField(Field::String, L"Scan Function Type Name");
    endList(L"List of Axes", L"Axis Entry", count);
    count = list(L"List of Channels", L"Number of Channels", L"Channel Entry");
    description.addBodyField(Field::Int64, L"Channel ID");
    description.addBodyField(Field::Int64, L"Master Axis-ID");
    description.addBodyField(Field::String, L"Channel Name");
    description.addBodyField(Field::String, L"Unit Name");
    endList(L"List of Channels", L"Channel Entry", count);
    count = list(L"List of ChannelData", L"Number of ChannelDatas", L"ChannelData Entry");
    description.addBodyField(Field::Int64, L"ChannelData ID");
    description.addBodyField(Field::Int64, L"Master Channel-ID");
    description.addBodyField(Field::String, L"ChannelData Name");
    endList(L"List of ChannelData", L"ChannelData Entry", count);
    description.addBodyField(Field::EndBlock, L"Part (Dictionary)");

    description.addBodyField(Field::Int32, L"Identification of Part Characteristics");
    description.addBodyField(Field::Int32, L"Length of Part Characteristics");
    description.addBodyField(Field::StartBlock, L"Part (Characteristics)");
    count = list(L"List of Axes", L"Number of Axes", L"Axis Entry");
    description.addBodyField(Field::Int64, L"Axis ID");
    description.addBodyField(Field::Int32, L"Number of Clocks");
    description.addBodyField(Field::Int32, L"Number of Iterations");
    tableSets();
    endList(L"List of Axes", L"Axis Entry", count);
    count = list(L"List of Channels", L"Number of Channels", L"Channel Entry");
    description.addBodyField(Field::Int64, L"Channel ID");
    description.addBodyField(Field::Int32, L"Filter Factor");
    tableSets();
    endList(L"List of Channels", L"Channel Entry", count);
    count = list(L"List of ChannelData", L"Number of ChannelData", L"ChannelData Entry");
    description.addBodyField(Field::Int64, L"ChannelData ID");
    description.addBodyField(Field::Int32, L"Dimensions");
    description.addBodyField(Field::Int32, L"Item Length");
    endList(L"List of ChannelData", L"ChannelData Entry", count);
    description.addBodyField(Field::EndBlock, L"Part (Characteristics)");

    description.addBodyField(Field::Int32, L"Identification of Part ScanValues");
    description.addBodyField(Field::Int32, L"Length of Part ScanValues");
    description.addBodyField(Field::StartBlock, L"Part (ScanValues)");
    // Has a variable of its own because the list of channels nested inside overwrites count before
    // this list is closed.
    const int axes = list(L"List of Axes", L"Number of Axes", L"Axis Entry");
    description.addBodyField(Field::Int64, L"Axis ID");
    description.addBodyField(Field::String, L"Unit of the Scanvalues");
    valueList();
    count = list(L"List of Channels", L"Number of Channels", L"Channel Entry");
    description.addBodyField(Field::Int64, L"Channel ID");
    valueList();
    endList(L"List of Channels", L"Channel Entry", count);
    endList(L"List of Axes", L"Axis Entry", axes);
    description.addBodyField(Field::EndBlock, L"Part (ScanValues)");

    description.addBodyField(Field::Int32, L"Identification of Part TransferFunctions");
    description.addBodyField(Field::Int32, L"Length of Part TransferFunctions");
    description.addBodyField(Field::StartBlock, L"Part (TransferFunctions)");
    description.addBodyField(Field::Int64, L"Channel ID");
    description.addBodyField(Field::String, L"Channel Name");
    description.addBodyField(Field::String, L"Unit of Channel Values");
    description.addBodyField(Field::StartBlock, L"List of Parameters");
    description.addBodyField(Field::Int32, L"Number of Parameters");
    description.addBodyField(Field::String, L"Parameter Name");
    description.addBodyField(Field::Value, L"Parameter Value");
    description.addBodyField(Field::EndBlock, L"List of Parameters");
    description.addBodyField(Field::EndBlock, L"Part (TransferFunctions)");
}

}  // namespace Store
