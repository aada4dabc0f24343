/*
 * Builds the two headers of a wave file as byte arrays and sends them, the data and the trailing
 * texts to an open stream. The layout is only remembered at first; fillHeaders reads it, derives
 * the point and byte counts, and closes with a checksum over both headers. The note must be set
 * before that step, because its length goes into the binary header. The trailer applies the same
 * length test as the headers to each unit, so the announced sizes and the written texts agree.
 */
#include "PlugIns/IgorOut/WaveFile/IgorWaveFile.h"

#include "Base/Config/Configuration.h"
#include "Foundation/Output/OutputFiles.h"
#include "PlugIns/IgorOut/Layout/WaveLayout.h"

#include <cstring>
#include <limits>

namespace PlugIn {

namespace IgorWaveBytes {

// Binary header offsets.
constexpr size_t versionOffset = 0;
constexpr size_t checksumOffset = 2;
constexpr size_t waveDataSizeOffset = 4;
constexpr size_t noteSizeOffset = 12;
constexpr size_t extendedDataUnitSizeOffset = 16;
constexpr size_t extendedDimensionUnitSizeOffset = 20;
// Wave header offsets.
constexpr size_t pointCountOffset = 12;
constexpr size_t typeOffset = 16;
constexpr size_t headerVersionOffset = 26;
constexpr size_t nameOffset = 28;
constexpr size_t dimensionSizeOffset = 68;
constexpr size_t deltaOffset = 84;
constexpr size_t offsetOffset = 116;
constexpr size_t dataUnitOffset = 148;
constexpr size_t dimensionUnitOffset = 152;
constexpr size_t reservedBlockOffset = 228;
constexpr size_t unitFieldSize = 4;
constexpr size_t maxFieldUnitLength = 3;
constexpr int64_t maxFieldValue = std::numeric_limits<int32_t>::max();

template <size_t N> void putInt16(std::array<unsigned char, N>& bytes, size_t offset, int value)
{
    // The unsigned cast keeps the low 16 bits in two's complement, so -2 is stored as fe ff; the
    // checksum relies on this wrap.
    const auto bits = static_cast<uint16_t>(value);
    bytes[offset] = static_cast<unsigned char>(bits & 0xff);
    bytes[offset + 1] = static_cast<unsigned char>(bits >> 8);
}

template <size_t N> void putInt32(std::array<unsigned char, N>& bytes, size_t offset, int64_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xff);
    }
}

template <size_t N> void putDouble(std::array<unsigned char, N>& bytes, size_t offset, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < 8; ++i) {
        bytes[offset + i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xff);
    }
}

int16_t getInt16(const unsigned char* bytes)
{
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

std::string toAnsi(const Base::String& text)
{
    return Kestrelle::unicodeToAnsi(text);
}

// The length of a unit text in the file: only a text longer than the header field goes behind the note.
int64_t getExtendedSize(const Base::String& unit)
{
    // Counted in ANSI bytes, not in wide characters, since these are the bytes writeTrailer sends.
    const size_t length = toAnsi(unit).size();
    return length > maxFieldUnitLength ? static_cast<int64_t>(length) : 0;
}

}  // namespace IgorWaveBytes

using namespace IgorWaveBytes;

const wchar_t* const IgorWaveFile::flushKey = L"Debug.PlugIns.IgorOut.Flush";

IgorWaveFile::IgorWaveFile() = default;

bool IgorWaveFile::prepare(const WaveLayout* layout, const Base::String& waveName, bool raw)
{
    m_layout = layout;
    m_waveName = waveName;
    m_raw = raw;
    m_flush = Base::Configuration::getInstance().getBoolValue(flushKey, false);
    return true;
}

int IgorWaveFile::getBytesPerPoint(int type)
{
    int bytes = 0;
    // Clears the complex and the unsigned bit before the lookup: 0x60 becomes 0x20 and gives 4,
    // while 0x21 also finds 4 and is then doubled to 8.
    switch (type & ~0x41) {
    case 2: bytes = 4; break;
    case 4: bytes = 8; break;
    case 8: bytes = 1; break;
    case 0x10: bytes = 2; break;
    case 0x20: bytes = 4; break;
    default: return 0;
    }
    return (type & 1) != 0 ? bytes * 2 : bytes;
}

// Reads the type back from the wave header. It is 0 until fillHeaders has run, but valid even
// after a refusal, because the type is stored before the first return; the writers' error messages
// use that.
int IgorWaveFile::getType() const
{
    return getInt16(&m_waveHeader[typeOffset]);
}

// Keeps the full text for the trailer and copies only a short one into the header. A longer unit
// leaves its field zero, which holds because fillHeaders clears the header first.
void IgorWaveFile::setUnit(const Base::String& unit, size_t fieldOffset, int extendedIndex)
{
    m_extendedUnits[extendedIndex] = unit;
    const std::string ansi = toAnsi(unit);
    if (ansi.size() <= maxFieldUnitLength) {
        std::memcpy(&m_waveHeader[fieldOffset], ansi.data(), ansi.size());
    }
}

bool IgorWaveFile::fillHeaders()
{
    m_waveHeader.fill(0);
    putInt16(m_waveHeader, typeOffset, m_raw ? typeInt32 : typeDouble);
    putInt16(m_waveHeader, headerVersionOffset, 1);
    m_waveHeader[reservedBlockOffset] = 2;
    // The cut counts characters, but a multi-byte code page can turn them into more bytes, so the
    // copy is bounded again. At most 31 bytes are copied, and the byte after them stays zero.
    const std::string name = toAnsi(m_waveName.substr(0, maxWaveNameLength));
    std::memcpy(&m_waveHeader[nameOffset], name.data(), std::min(name.size(), maxWaveNameLength));

    if (m_layout == nullptr) {
        return false;
    }
    const WaveLayout& layout = *m_layout;
    setUnit(layout.channelUnit, dataUnitOffset, 0);
    if (layout.dimensionCount <= 0) {
        return false;
    }
    bool result = true;
    int64_t sizes[3] = {0, 0, 0};
    const auto setDimension = [&](int dimension, int64_t size, double delta, double offset) {
        sizes[dimension] = size;
        putInt32(m_waveHeader, dimensionSizeOffset + 4 * static_cast<size_t>(dimension), size);
        putDouble(m_waveHeader, deltaOffset + 8 * static_cast<size_t>(dimension), delta);
        putDouble(m_waveHeader, offsetOffset + 8 * static_cast<size_t>(dimension), offset);
    };

    setUnit(layout.xAxis.physicalUnit, dimensionUnitOffset, 1);
    setDimension(0, layout.pointsPerLine, layout.pointsPerLine > 1 ? layout.xDelta : layout.xRange, layout.xStart);
    int64_t points = sizes[0];

    if (layout.dimensionCount > 1) {
        setUnit(layout.yAxis.physicalUnit, dimensionUnitOffset + unitFieldSize, 2);
        const ScanDirection& direction = layout.direction;
        const int64_t lines = direction.recordedLines;
        // A single line has no spacing to a neighbour, so the whole y range serves as its step, as
        // for a single point in x.
        const double delta = lines > 1 && direction.configuredLines > 1 ? layout.yDelta : layout.yRange;
        double offset = 0.0;
        switch (direction.code) {
        case ScanDirection::ForwardUp:
        case ScanDirection::BackwardUp: offset = layout.yStart; break;
        case ScanDirection::ForwardDown:
        case ScanDirection::BackwardDown:
            // The missing lines of a downward frame lie at the low end of y, and the offset skips
            // them: with 256 lines configured, 100 recorded, a delta of 2 and yStart 10 it is 156
            // * 2 + 10 = 322.
            offset = (static_cast<double>(direction.configuredLines) - direction.recordedLines) * delta + layout.yStart;
            break;
        // An unknown code does not stop the filling: the y offset stays 0 and the headers are
        // still completed, but the result is false.
        default: result = false; break;
        }
        setDimension(1, lines, delta, offset);
        points *= sizes[1];
    }
    if (layout.dimensionCount > 2) {
        setUnit(layout.spectroscopyAxis.physicalUnit, dimensionUnitOffset + 2 * unitFieldSize, 3);
        setDimension(2, layout.spectroscopyPoints, layout.spectroscopyAxis.physicalIncrement,
                     layout.spectroscopyAxis.physicalStart);
        // Each factor is below 2^31, so two products stay within 64 bits.
        points = sizes[2] < 0 || points < 0 || points > maxFieldValue ? -1 : points * sizes[2];
    }
    // For doubles the limit below comes to (2147483647 - 320) / 8, so 268435415 points. The count
    // is tested before it is multiplied, so the product cannot overflow 64 bits.
    const int bytesPerPoint = getBytesPerPoint(getType());
    // Negative sizes, or a count or byte size beyond the 32-bit fields, would describe other data.
    if (sizes[0] < 0 || sizes[1] < 0 || points < 0 || points > maxFieldValue ||
        points * bytesPerPoint > maxFieldValue - static_cast<int64_t>(waveHeaderSize)) {
        return false;
    }
    putInt32(m_waveHeader, pointCountOffset, points);
    m_pointCount = points;
    if (bytesPerPoint > 0) {
        m_dataSize = points * bytesPerPoint;
        m_binaryHeader.fill(0);
        putInt16(m_binaryHeader, versionOffset, 5);
        putInt32(m_binaryHeader, waveDataSizeOffset, m_dataSize + static_cast<int64_t>(waveHeaderSize));
        if (m_note.size() > static_cast<size_t>(maxFieldValue)) {
            return false;
        }
        putInt32(m_binaryHeader, noteSizeOffset, static_cast<int64_t>(m_note.size()));
        putInt32(m_binaryHeader, extendedDataUnitSizeOffset, getExtendedSize(m_extendedUnits[0]));
        for (size_t dimension = 0; dimension < 3; ++dimension) {
            putInt32(m_binaryHeader, extendedDimensionUnitSizeOffset + 4 * dimension,
                     getExtendedSize(m_extendedUnits[dimension + 1]));
        }
        // Adds both headers as signed 16-bit words and stores the negated sum, so that all words
        // together give 0 modulo 65536: for a sum of 70000 the field gets 61072, and 70000 + 61072
        // = 2 * 65536. The checksum field must still be zero here, and every other field already
        // set.
        int sum = 0;
        for (size_t i = 0; i < binaryHeaderSize; i += 2) {
            sum += getInt16(&m_binaryHeader[i]);
        }
        for (size_t i = 0; i < waveHeaderSize; i += 2) {
            sum += getInt16(&m_waveHeader[i]);
        }
        putInt16(m_binaryHeader, checksumOffset, -sum);
    }
    return result;
}

int IgorWaveFile::writeBytes(FILE* file, size_t length, const void* data, size_t* written)
{
    if (length == 0) {
        if (written != nullptr) {
            *written = 0;
        }
        return 0;
    }
    const size_t count = std::fwrite(data, 1, length, file);
    if (written != nullptr) {
        *written = count;
    }
    bool complete = count == length;
    // A failed flush counts as a failed write even when fwrite took all the bytes.
    if (m_flush && std::fflush(file) != 0) {
        complete = false;
    }
    return complete ? 0 : writeError;
}

int IgorWaveFile::writeHeaders(FILE* file)
{
    int result = writeBytes(file, binaryHeaderSize, m_binaryHeader.data());
    if (result == 0) {
        result = writeBytes(file, waveHeaderSize, m_waveHeader.data());
    }
    return result;
}

int IgorWaveFile::writeText(FILE* file, const std::string& text)
{
    return writeBytes(file, text.size(), text.data());
}

int IgorWaveFile::writeTrailer(FILE* file)
{
    // The order is fixed, since the binary header gives only the sizes of these texts and no
    // positions. An empty note writes nothing and counts as success.
    int result = writeText(file, m_note);
    // The data unit, then the units of dimensions 0 to 2 (dimension 3 never has one).
    for (int index = 0; index < 4 && result == 0; ++index) {
        if (getExtendedSize(m_extendedUnits[index]) > 0) {
            result = writeText(file, toAnsi(m_extendedUnits[index]));
        }
    }
    return result;
}

}  // namespace PlugIn
