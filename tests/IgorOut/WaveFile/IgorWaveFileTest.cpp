// The bytes of IGOR binary wave files as written from hand-built layouts: the headers, their
// checksum, the data, the note and the long unit texts; and the short writes that must not pass.
#include "PlugIns/IgorOut/WaveFile/IgorWaveFile.h"
#include "IgorOut/IgorOutTestSupport.h"
#include "PlugIns/IgorOut/Layout/WaveLayout.h"

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

using IgorOutTests::ScopedSetting;
using PlugIn::IgorWaveFile;
using PlugIn::WaveLayout;

// Binary mode and stream buffer iterators keep every byte, zeros and line ends included. A file
// that can't be opened gives an empty string, which the size checks then catch.
std::string readBytes(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Stores the low byte first. The mask makes negative values work as two's complement: -2 becomes
// fe ff. The string must already reach past the offset, as nothing here extends it.
void put16(std::string& bytes, size_t offset, int value)
{
    bytes[offset] = static_cast<char>(value & 0xff);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

// Low byte first again: 344, or 0x158, becomes 58 01 00 00.
void put32(std::string& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// Copies the double as the machine holds it, so the expected bytes are right only on a
// little-endian host with IEEE doubles.
void putDouble(std::string& bytes, size_t offset, double value)
{
    std::memcpy(&bytes[offset], &value, 8);
}

// The bytes go through unsigned char first. A plain char may be signed, and a low byte of ff would
// then extend to -1 and overwrite the high byte in the OR.
int16_t word(const std::string& bytes, size_t offset)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                                      (static_cast<unsigned char>(bytes[offset + 1]) << 8)));
}

uint32_t read32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

// The 16-bit sum of the 192 header words, which the format wants to be 0.
int headerWordSum(const std::string& bytes)
{
    // 192 words of at most 32768 in magnitude can't overflow an int. Whether words count as signed
    // or unsigned makes no difference, since the mask keeps only the sum modulo 65536. The caller
    // must pass at least the 384 header bytes.
    int sum = 0;
    for (size_t i = 0; i < 384; i += 2) {
        sum += word(bytes, i);
    }
    return sum & 0xffff;
}

// A curve of the given points from 1.0 in steps of 0.5.
WaveLayout curveLayout(int points, const wchar_t* dataUnit = L"V", const wchar_t* xUnit = L"nm")
{
    // Sets what a single curve needs. Tests for images and volumes start from this or an empty
    // layout and add line counts, the y axis and a direction themselves.
    WaveLayout layout(nullptr, nullptr);
    layout.dimensionCount = 1;
    layout.pointsPerLine = points;
    layout.xDelta = 0.5;
    layout.xRange = 0.5 * points;
    layout.xStart = 1.0;
    layout.channelUnit = dataUnit;
    layout.xAxis.physicalUnit = xUnit;
    return layout;
}

class IgorWaveFileTest : public testing::Test {
protected:
    // Writes the wave of the layout with the values (doubles, or raw 32-bit values in raw mode);
    // the result of each step, in order.
    std::vector<int> write(const std::string& path, const WaveLayout& layout, const Base::String& name,
                           const std::string& note, const std::vector<double>& values, bool raw = false)
    {
        // The order matters: prepare and setNote come before fillHeaders, because the headers hold
        // the sizes of the data and the note. The file then takes headers, data and trailer in
        // sequence.
        IgorWaveFile wave;
        wave.prepare(&layout, name, raw);
        wave.setNote(note);
        std::vector<int> results;
        // This first entry is 1 for success, unlike the later ones, which are the return codes of
        // the writes.
        results.push_back(wave.fillHeaders() ? 1 : 0);
        FILE* file = std::fopen(path.c_str(), "wb");
        results.push_back(wave.writeHeaders(file));
        for (double value : values) {
            if (raw) {
                // Raw points are 4 bytes wide. The values must fit a 32-bit integer, as the
                // conversion of a larger double is undefined.
                const int32_t rawValue = static_cast<int32_t>(value);
                results.push_back(wave.writeBytes(file, sizeof rawValue, &rawValue));
            } else {
                results.push_back(wave.writeBytes(file, sizeof value, &value));
            }
        }
        results.push_back(wave.writeTrailer(file));
        std::fclose(file);
        return results;
    }

    TemporaryFolder m_folder;
};

TEST_F(IgorWaveFileTest, ThreeDoublesWithANoteGiveTheGoldenBytes)
{
    const std::string path = m_folder.file("curve.ibw");
    const std::vector<double> values = {1.5, -2.0, 1e300};
    const WaveLayout layout = curveLayout(3);
    EXPECT_THAT(write(path, layout, L"wave", "abc", values), testing::Each(testing::AnyOf(0, 1)));

    // 64 bytes of binary header, 320 of wave header, 3 doubles of 8 bytes and 3 bytes of note make
    // 411. Offsets written as 64 + n lie in the wave header.
    std::string expected(411, '\0');
    put16(expected, 0, 5);
    // Wave header and data together: 320 + 3 * 8 = 344. The note is not included but has its own
    // size at offset 12.
    put32(expected, 4, 344);
    put32(expected, 12, 3);
    // The total number of points, which for a curve is the same as the size of its first dimension
    // at offset 68.
    put32(expected, 64 + 12, 3);
    put16(expected, 64 + 16, 4);
    put16(expected, 64 + 26, 1);
    std::memcpy(&expected[64 + 28], "wave", 4);
    put32(expected, 64 + 68, 3);
    // Step and start value of the first dimension: point i lies at 1.0 + 0.5 * i.
    putDouble(expected, 64 + 84, 0.5);
    putDouble(expected, 64 + 116, 1.0);
    expected[64 + 148] = 'V';
    std::memcpy(&expected[64 + 152], "nm", 2);
    expected[64 + 228] = 2;
    // Comes after all other header fields, while the checksum field itself is still zero. Storing
    // the negated sum of the rest brings the total to 0 modulo 65536. The data added below is not
    // part of the sum.
    put16(expected, 2, -headerWordSum(expected));
    for (size_t i = 0; i < values.size(); ++i) {
        putDouble(expected, 384 + 8 * i, values[i]);
    }
    std::memcpy(&expected[408], "abc", 3);

    const std::string bytes = readBytes(path);
    // Asserted so that the reads at fixed offsets below stay inside the string.
    ASSERT_EQ(bytes.size(), 411u);
    EXPECT_EQ(read32(bytes, 4), 344u);
    EXPECT_EQ(read32(bytes, 12), 3u);
    EXPECT_EQ(read32(bytes, 16), 0u);
    EXPECT_EQ(headerWordSum(bytes), 0);
    // A failure here only says that the bytes differ; the field checks before it help to find
    // where.
    EXPECT_TRUE(bytes == expected);
}

// Units of up to three characters stay in their header fields; longer ones follow the note.
TEST_F(IgorWaveFileTest, LongUnitsFollowTheNoteInTheAnsiCodePage)
{
    // dataField and xField are the texts expected in the headers. The sizes count the bytes of the
    // long texts after the note and are 0 when the unit fits its field.
    struct Case {
        const wchar_t* dataUnit;
        const wchar_t* xUnit;
        std::string dataField, xField;
        uint32_t dataSize, xSize;
        std::string trailer;
    };
    // With mV/nm the header field stays empty, the size is 5 and the text follows the note. When
    // both units are long, the data unit comes before the x unit. Lengths count code page bytes,
    // so the micro sign and the angstrom sign are one each: the last text of the fourth case has
    // 6.
    const Case cases[] = {
        {L"V", L"nm", "V", "nm", 0, 0, "abc"},
        {L"mV/nm", L"s", "", "s", 5, 0, "abcmV/nm"},
        {L"\u00b5m", L"\u00c5", "\xb5m", "\xc5", 0, 0, "abc"},
        {L"\u00b5V/nm", L"nA/\u00c5^2", "", "", 5, 6, "abc\xb5V/nmnA/\xc5^2"},
        {L"", L"abcd", "", "", 0, 4, "abcabcd"},
    };
    for (const Case& c : cases) {
        const std::string path = m_folder.file("units.ibw");
        write(path, curveLayout(1, c.dataUnit, c.xUnit), L"w", "abc", {7.0});
        const std::string bytes = readBytes(path);
        ASSERT_EQ(bytes.size(), 384u + 8u + c.trailer.size());
        // The field has four bytes and the rest must be zero, so three characters still leave room
        // for a terminator.
        EXPECT_EQ(std::string(&bytes[64 + 148], 4), c.dataField + std::string(4 - c.dataField.size(), '\0'));
        EXPECT_EQ(std::string(&bytes[64 + 152], 4), c.xField + std::string(4 - c.xField.size(), '\0'));
        EXPECT_EQ(read32(bytes, 16), c.dataSize);
        EXPECT_EQ(read32(bytes, 20), c.xSize);
        // One double ends at 384 + 8 = 392, where note and unit texts begin.
        EXPECT_EQ(bytes.substr(392), c.trailer);
        EXPECT_EQ(headerWordSum(bytes), 0);
    }
}

TEST_F(IgorWaveFileTest, ALongWaveNameIsCutToThirtyOneCharacters)
{
    const Base::String name(L"abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    ASSERT_EQ(name.size(), 40u);
    const std::string path = m_folder.file("name.ibw");
    write(path, curveLayout(1), name, "", {1.0});
    const std::string bytes = readBytes(path);
    // 26 letters and the digits 0 to 4 make 31 characters, and the last byte of the 32-byte field
    // stays zero.
    EXPECT_EQ(bytes.substr(64 + 28, 32), std::string("abcdefghijklmnopqrstuvwxyz01234") + '\0');
    EXPECT_EQ(read32(bytes, 12), 0u);
    // An empty note adds no bytes, not even a terminator: 384 + 8 is the whole file.
    EXPECT_EQ(bytes.size(), 392u);
}

TEST_F(IgorWaveFileTest, RawModeWritesThirtyTwoBitIntegers)
{
    const std::string path = m_folder.file("raw.ibw");
    write(path, curveLayout(3), L"raw", "n", {1, -1, 2147483647}, true);
    const std::string bytes = readBytes(path);
    // The number type that getBytesPerPoint maps to 4 bytes, so three points take 12 bytes where
    // doubles would need 24.
    EXPECT_EQ(word(bytes, 64 + 16), 0x20);
    EXPECT_EQ(read32(bytes, 4), 320u + 12u);
    ASSERT_EQ(bytes.size(), 384u + 12u + 1u);
    EXPECT_EQ(read32(bytes, 384), 1u);
    // -1 keeps its bit pattern. Together with the largest 32-bit value it shows that the points
    // are neither scaled nor clipped.
    EXPECT_EQ(read32(bytes, 388), 0xffffffffu);
    EXPECT_EQ(read32(bytes, 392), 0x7fffffffu);
    EXPECT_EQ(headerWordSum(bytes), 0);
}

TEST_F(IgorWaveFileTest, FlushingChangesNoByte)
{
    const WaveLayout layout = curveLayout(4, L"mV/nm");
    write(m_folder.file("plain.ibw"), layout, L"w", "note", {1, 2, 3, 4});
    {
        ScopedSetting flush(IgorWaveFile::flushKey, true, false);
        // Shows that the setting takes effect when prepare reads it. Without this check the
        // comparison could pass with two files that were both written unflushed.
        IgorWaveFile probe;
        probe.prepare(&layout, L"w", false);
        EXPECT_TRUE(probe.isFlushEnabled());
        write(m_folder.file("flushed.ibw"), layout, L"w", "note", {1, 2, 3, 4});
    }
    EXPECT_EQ(readBytes(m_folder.file("plain.ibw")), readBytes(m_folder.file("flushed.ibw")));
}

// Two and three dimensions: the line count of the direction written and its place in the frame.
TEST_F(IgorWaveFileTest, ImageAndVolumeDimensionsFollowTheDirection)
{
    WaveLayout layout(nullptr, nullptr);
    layout.dimensionCount = 3;
    layout.pointsPerLine = 4;
    layout.xDelta = 0.25;
    layout.xStart = -1.0;
    // The full frame has 10 lines; the directions have 10, 3 and 1 of them, so each case gives a
    // different line count.
    layout.lineCount = 10;
    layout.yDelta = 2.0;
    layout.yRange = 18.0;
    layout.yStart = 5.0;
    layout.forwardUpLines = 10;
    layout.forwardDownLines = 3;
    layout.backwardDownLines = 1;
    layout.spectroscopyPoints = 7;
    layout.spectroscopyAxis.physicalIncrement = 0.1;
    layout.spectroscopyAxis.physicalStart = -0.3;
    layout.spectroscopyAxis.physicalUnit = L"V";
    layout.yAxis.physicalUnit = L"m";
    struct Case {
        bool forward, up;
        uint32_t lines;
        double delta, offset;
    };
    // A scan up starts at yStart. A scan down with 3 of 10 lines covers the last ones, so its
    // start moves by the 7 lines not written: 7 * 2.0 + 5.0 = 19. With a single line the step is
    // the whole range of 18, and the start 9 * 18 + 5 = 167.
    const Case cases[] = {
        {true, true, 10, 2.0, 5.0},
        {true, false, 3, 2.0, 7 * 2.0 + 5.0},
        {false, false, 1, 18.0, 9 * 18.0 + 5.0},  // one line: the range is its delta
    };
    for (const Case& c : cases) {
        // The direction has to be chosen before the headers are filled, because it decides which
        // line count they take.
        layout.selectDirection(c.forward, c.up);
        IgorWaveFile wave;
        wave.prepare(&layout, L"v", false);
        ASSERT_TRUE(wave.fillHeaders());
        // Only the wave header is copied, so the offsets below are 64 less than in a whole file.
        const std::string header(reinterpret_cast<const char*>(wave.getWaveHeader()), 320);
        EXPECT_EQ(read32(header, 68), 4u);
        EXPECT_EQ(read32(header, 72), c.lines);
        // The spectroscopy points are the third dimension. The zero after them marks the fourth as
        // unused.
        EXPECT_EQ(read32(header, 76), 7u);
        EXPECT_EQ(read32(header, 80), 0u);
        EXPECT_EQ(read32(header, 12), 4u * c.lines * 7u);
        double delta = 0.0;
        double offset = 0.0;
        std::memcpy(&delta, &header[84 + 8], 8);
        // Each dimension takes 8 bytes, so + 8 is the second one, the lines, and + 16 the third.
        std::memcpy(&offset, &header[116 + 8], 8);
        EXPECT_DOUBLE_EQ(delta, c.delta) << c.lines;
        EXPECT_DOUBLE_EQ(offset, c.offset) << c.lines;
        std::memcpy(&offset, &header[116 + 16], 8);
        EXPECT_DOUBLE_EQ(offset, -0.3);
        // Four bytes per dimension: none for x, m for the lines and V for the spectroscopy axis.
        // The explicit length is needed because the literal contains zero bytes, at which it would
        // otherwise end.
        EXPECT_EQ(std::string(&header[152], 12), std::string("\0\0\0\0m\0\0\0V\0\0\0", 12));
        EXPECT_EQ(wave.getDataSize(), 8 * 4 * c.lines * 7);
    }
}

TEST_F(IgorWaveFileTest, LayoutsThatCannotBeDescribedAreRefused)
{
    WaveLayout none = curveLayout(3);
    none.dimensionCount = 0;
    IgorWaveFile wave;
    wave.prepare(&none, L"w", false);
    EXPECT_FALSE(wave.fillHeaders());
    // After a refusal the binary header is still all zero, so no partly filled header is left in
    // the object.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave.getBinaryHeader()), 64), std::string(64, '\0'));

    WaveLayout image = curveLayout(3);
    image.dimensionCount = 2;
    image.forwardUpLines = 2;
    IgorWaveFile noDirection;
    noDirection.prepare(&image, L"w", false);
    EXPECT_FALSE(noDirection.fillHeaders());  // no direction selected: code 0

    image.direction.code = 5;
    EXPECT_FALSE(noDirection.fillHeaders());

    // 2147483647 points of 8 bytes are about 17 GB, far more than the 32-bit size field of the
    // header can hold.
    WaveLayout huge = curveLayout(std::numeric_limits<int32_t>::max());
    IgorWaveFile tooLarge;
    tooLarge.prepare(&huge, L"w", false);
    EXPECT_FALSE(tooLarge.fillHeaders());

    // -3 points would give a data size of -24, which must not end up in the header as a huge
    // unsigned number.
    WaveLayout negative = curveLayout(-3);
    IgorWaveFile negativeSize;
    negativeSize.prepare(&negative, L"w", false);
    EXPECT_FALSE(negativeSize.fillHeaders());
}

TEST(IgorWaveBytes, BytesPerPointFollowTheNumberType)
{
    // Adding 1 to a type doubles its size, as 4 and 5 show with 8 and 16 bytes. Adding 0x40
    // changes nothing: 8 and 0x48 both take one byte. The result is 0 for 1 without a size bit,
    // for the two size bits in 6, and for 0 and 0x80.
    const std::pair<int, int> cases[] = {{2, 4},  {4, 8},    {8, 1}, {0x10, 2}, {0x20, 4}, {0x48, 1}, {0x60, 4},
                                         {5, 16}, {0x21, 8}, {0, 0}, {1, 0},    {0x80, 0}, {6, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(IgorWaveFile::getBytesPerPoint(c.first), c.second) << c.first;
    }
}

// Every write that does not reach the file is reported: the data, the headers and the trailer.
TEST_F(IgorWaveFileTest, ShortWritesAreReported)
{
    // Writes to /dev/full fail only when the buffer is passed to the system. Without flushing,
    // these few bytes would stay in the stream's buffer and the write would look successful. The
    // setting must be in place before prepare.
    ScopedSetting flush(IgorWaveFile::flushKey, true, false);
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    const WaveLayout layout = curveLayout(1, L"mV/nm");
    IgorWaveFile wave;
    wave.prepare(&layout, L"w", false);
    wave.setNote("note");
    ASSERT_TRUE(wave.fillHeaders());
    const double value = 1.0;
    size_t written = 99;
    // Writing nothing succeeds even on a full device, and the count is still set: it starts at 99
    // and becomes 0.
    EXPECT_EQ(wave.writeBytes(full, 0, &value, &written), 0);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(wave.writeBytes(full, sizeof value, &value, &written), IgorWaveFile::writeError);
    EXPECT_EQ(wave.writeHeaders(full), IgorWaveFile::writeError);
    // The trailer has bytes to write here, namely the note and the long data unit. An empty one
    // would have nothing that could fail.
    EXPECT_EQ(wave.writeTrailer(full), IgorWaveFile::writeError);
    std::fclose(full);

    // A stream that cannot write at all.
    const std::string path = m_folder.file("read-only.ibw");
    writeTextFile(path, "x");
    FILE* reading = std::fopen(path.c_str(), "rb");
    IgorWaveFile unflushed;
    {
        // Flushing is off, so the error has to come from the write call itself: a stream opened
        // for reading rejects it at once.
        ScopedSetting noFlush(IgorWaveFile::flushKey, false, false);
        unflushed.prepare(&layout, L"w", false);
    }
    EXPECT_EQ(unflushed.writeBytes(reading, sizeof value, &value, &written), IgorWaveFile::writeError);
    EXPECT_EQ(written, 0u);
    std::fclose(reading);
}

// What the independent reader found in a file, by field.
std::map<std::string, std::vector<std::string>> readWithPythonIgor(const std::string& path)
{
    // The reader prints one line per field: its name, then the values separated by white space. A
    // field without values ends up as an empty list.
    const ProgramRun run = runProgram("/usr/bin/python3", {IGOROUT_WAVE_READER, path});
    // An ASSERT can't be used in a function that returns a value. After a failed run the map lacks
    // fields, and the comparisons of the caller fail as well.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, std::vector<std::string>> fields;
    for (const std::string& line : run.lines) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::vector<std::string>& values = fields[key];
        for (std::string value; words >> value;) {
            values.push_back(value);
        }
    }
    return fields;
}

// Text travels through the reader's output as hex, so blanks, carriage returns and bytes above 7f
// can't break the splitting into words. The b5 byte followed by m becomes b56d. Empty text gives a
// dash and so keeps its place in a list.
std::string hexOf(const std::string& bytes)
{
    if (bytes.empty()) {
        return "-";
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Unsigned, because a negative char would index in front of the digits.
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

std::vector<std::string> numbers(const std::vector<double>& values)
{
    std::vector<std::string> texts;
    for (double value : values) {
        char text[64];
        // 17 significant digits are enough to tell any two doubles apart, so equal texts mean
        // equal values.
        std::snprintf(text, sizeof text, "%.17g", value);
        texts.push_back(text);
    }
    return texts;
}

// Parses the texts and prints them again in the form used by numbers, so that different spellings
// of a value compare equal: 0.1 and 0.10 both become 0.10000000000000001.
std::vector<std::string> asNumbers(const std::vector<std::string>& texts)
{
    std::vector<double> values;
    for (const std::string& text : texts) {
        values.push_back(std::strtod(text.c_str(), nullptr));
    }
    return numbers(values);
}

// Waves of one, two and three dimensions read back by Debian's python3-igor, value for value.
TEST_F(IgorWaveFileTest, AnIndependentReaderReadsWavesOfOneTwoAndThreeDimensions)
{
    struct Case {
        const char* what;
        WaveLayout layout;
        std::vector<double> values;
        std::vector<std::string> sizes, deltas, offsets;
    };
    WaveLayout curve = curveLayout(3, L"mV/nm", L"s");
    WaveLayout image = curveLayout(3, L"A", L"m");
    image.dimensionCount = 2;
    image.lineCount = 2;
    image.forwardUpLines = 2;
    image.yDelta = 0.125;
    image.yStart = -4.0;
    image.yAxis.physicalUnit = L"\u00b5m/px";
    image.selectDirection(true, true);
    // Copied after the direction was selected, so the volume takes over the direction, the line
    // counts and the y axis of the image.
    WaveLayout volume = image;
    volume.dimensionCount = 3;
    volume.spectroscopyPoints = 2;
    volume.spectroscopyAxis.physicalIncrement = 0.01;
    volume.spectroscopyAxis.physicalStart = 2.5;
    volume.spectroscopyAxis.physicalUnit = L"V";
    // 3 points, 2 lines and 2 spectroscopy points make 12 values. They run from -3.0 to 2.5 and
    // are all different, so a wrong order would show.
    std::vector<double> volumeValues(12);
    for (size_t i = 0; i < volumeValues.size(); ++i) {
        volumeValues[i] = 0.5 * static_cast<double>(i) - 3.0;
    }
    // The reader lists four dimensions for each wave, and those not used have to be 0 in size,
    // step and start.
    const Case cases[] = {
        {"curve", curve, {1.5, -2.0, 1e300}, {"3", "0", "0", "0"}, {"0.5", "0", "0", "0"}, {"1", "0", "0", "0"}},
        {"image", image, {1, 2, 3, 4, 5, 6}, {"3", "2", "0", "0"}, {"0.5", "0.125", "0", "0"}, {"1", "-4", "0", "0"}},
        {"volume", volume, volumeValues, {"3", "2", "2", "0"}, {"0.5", "0.125", "0.01", "0"}, {"1", "-4", "2.5", "0"}},
    };
    for (const Case& c : cases) {
        const std::string path = m_folder.file(std::string(c.what) + ".ibw");
        // The carriage returns and the bytes above 7f check that the note passes through
        // unchanged.
        const std::string note = std::string(c.what) + "\r\xb5m \xc5\r";
        write(path, c.layout, Base::String(c.what, false), note, c.values);
        // Not const, since the lookups below use operator[], which adds an empty list for a
        // missing field and lets the comparison fail instead of the access.
        auto fields = readWithPythonIgor(path);
        EXPECT_THAT(fields["version"], testing::ElementsAre("5")) << c.what;
        EXPECT_THAT(fields["checksum"], testing::ElementsAre("0")) << c.what;
        EXPECT_THAT(fields["bname"], testing::ElementsAre(hexOf(c.what))) << c.what;
        EXPECT_EQ(fields["nDim"], c.sizes) << c.what;
        EXPECT_EQ(asNumbers(fields["sfA"]), asNumbers(c.deltas)) << c.what;
        EXPECT_EQ(asNumbers(fields["sfB"]), asNumbers(c.offsets)) << c.what;
        EXPECT_EQ(asNumbers(fields["wData"]), numbers(c.values)) << c.what;
        EXPECT_THAT(fields["note"], testing::ElementsAre(hexOf(note))) << c.what;
    }
    // The units: in the header fields up to three characters, else in the extended texts.
    auto curveFields = readWithPythonIgor(m_folder.file("curve.ibw"));
    // The five characters of mV/nm don't fit the header field, which is left empty; the text
    // appears among the extended units.
    EXPECT_THAT(curveFields["dataUnits"], testing::ElementsAre("-"));
    EXPECT_THAT(curveFields["dataEUnits"], testing::ElementsAre(hexOf("mV/nm")));
    EXPECT_THAT(curveFields["dimUnits"], testing::ElementsAre(hexOf("s"), "-", "-", "-"));
    auto volumeFields = readWithPythonIgor(m_folder.file("volume.ibw"));
    EXPECT_THAT(volumeFields["dataUnits"], testing::ElementsAre(hexOf("A")));
    // The second dash stands for the line unit, which is too long for its field and is found in
    // dimEUnits below. The V after it keeps its own place as the third dimension.
    EXPECT_THAT(volumeFields["dimUnits"], testing::ElementsAre(hexOf("m"), "-", hexOf("V"), "-"));
    EXPECT_THAT(volumeFields["dimEUnits"], testing::ElementsAre(hexOf("\xb5m/px")));
}
}  // namespace
