/*
 * Builds measurement bricklets in memory for export tests and decodes the wave files those tests
 * produce. Bricklet contents count up from 1 and the session converts raw values linearly, so a
 * value read back from a file tells which raw position it came from. A test adds a bricklet to the
 * session, exports it, then compares the decoded values with physicalOf for the positions it
 * expects. The session also counts open output files, so that a test can check that each one was
 * closed.
 */
#ifndef TESTS_IGOROUT_IGOROUTEXPORTSUPPORT_H
#define TESTS_IGOROUT_IGOROUTEXPORTSUPPORT_H

// What the export tests of IgorOut share: a fake session with a linear conversion that counts the
// output files it opened and did not close, fake-session bricklets of each kind, and a small reader
// of the written wave files (the independent reader is the python one of the wave file tests).

#include "IgorOut/IgorOutTestSupport.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace IgorOutTests {

// The conversion of every bricklet: raw * 0.5 - 3.
inline double linearPhysical(int raw)
{
    // Raw 1 gives -2.5 and raw 6 gives 0. Halves are exact in a double, so tests can compare
    // converted values for equality.
    return raw * 0.5 - 3.0;
}

class ExportSession : public CountingSession {
public:
    double toPhysical(int rawValue, void* bricklet) override
    {
        // The base result is dropped; the call is made because it throws for bricklets marked with
        // failConversion.
        CountingSession::toPhysical(rawValue, bricklet);
        return linearPhysical(rawValue);
    }
    bool createOutputFile(std::wstring path, bool binary, bool overwrite, FILE** file, bool throwOnError) override
    {
        const bool created = CountingSession::createOutputFile(path, binary, overwrite, file, throwOnError);
        // A call that reports success but leaves a null handle is not counted, which matches the
        // null check in closeOutputFile.
        if (created && *file != nullptr) {
            ++m_openFiles;
        }
        return created;
    }
    void closeOutputFile(FILE** file) override
    {
        // Looks at the handle before the base call, which gets its address and could change it.
        // Closing a null handle leaves the count alone.
        if (*file != nullptr) {
            --m_openFiles;
        }
        CountingSession::closeOutputFile(file);
    }
    std::wstring getSampleName(void*) override { return L"Au(111)"; }
    std::wstring getDataSetName(void*) override { return L"Default"; }
    int getOpenFiles() const { return m_openFiles; }

private:
    int m_openFiles = 0;
};

// For a mirrored axis, clocks is the total of both directions. An empty next ends the chain of
// trigger axes.
inline Kestrelle::Session::AxisDescriptor makeAxis(int clocks, bool mirrored, const std::wstring& next, double start,
                                                   double increment, const std::wstring& unit)
{
    Kestrelle::Session::AxisDescriptor axis;
    axis.valueCount = clocks;
    axis.triangular = mirrored;
    axis.triggerAxisName = next;
    axis.physicalStart = start;
    axis.physicalIncrement = increment;
    axis.physicalUnit = unit;
    return axis;
}

// Raw values 1, 2, 3, ... so that every value tells where it was read.
inline std::vector<int> countingValues(int count)
{
    std::vector<int> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        values[static_cast<size_t>(i)] = i + 1;
    }
    return values;
}

// points and lines are counted per direction, and the axes get twice as many clocks when mirrored.
// values is independent of both, so an unfinished scan can be built: 4 mirrored points and 2 lines
// make 16 clocks, and values = 12 stops after one and a half lines.
inline FakeSession::Bricklet makeImage(int points, bool mirrored, int lines, bool bothFrames, int values)
{
    FakeSession::Bricklet bricklet;
    bricklet.type = Kestrelle::Session::BTC_2DSPM;
    bricklet.channelGroup = L"Z";
    bricklet.channelUnit = L"m";
    bricklet.runCycle = 1;
    bricklet.scanCycle = 1;
    bricklet.dimensions = 2;
    bricklet.triggerAxis = L"X";
    bricklet.axes[L"X"] = makeAxis(mirrored ? 2 * points : points, mirrored, L"Y", -5.0, 0.5, L"m");
    bricklet.axes[L"Y"] = makeAxis(bothFrames ? 2 * lines : lines, bothFrames, L"", 3.0, 0.25, L"m");
    bricklet.contents = countingValues(values);
    return bricklet;
}

// As in makeImage, points is per direction and values may be fewer than the clocks. Run cycle 2
// and scan cycle 3 differ, so that mixing them up shows.
inline FakeSession::Bricklet makeCurve(Kestrelle::Session::BrickletTypeCode type, int points, bool mirrored, int values)
{
    FakeSession::Bricklet bricklet;
    bricklet.type = type;
    bricklet.channelGroup = L"I";
    bricklet.channelUnit = L"A";
    bricklet.runCycle = 2;
    bricklet.scanCycle = 3;
    bricklet.triggerAxis = L"V";
    bricklet.axes[L"V"] = makeAxis(mirrored ? 2 * points : points, mirrored, L"", -2.0, 0.5, L"V");
    bricklet.contents = countingValues(values);
    return bricklet;
}

// A Volume CITS of points x lines grid points, each with a curve of `spectroscopy` clocks (twice
// that when mirrored); the x axis runs forward only.
inline FakeSession::Bricklet makeVolume(int points, int lines, int spectroscopy, bool mirrored, int values)
{
    FakeSession::Bricklet bricklet;
    bricklet.type = Kestrelle::Session::BTC_VolumeCITS;
    bricklet.channelGroup = L"I(V)";
    bricklet.channelUnit = L"A";
    bricklet.runCycle = 1;
    bricklet.scanCycle = 1;
    bricklet.dimensions = 3;
    bricklet.triggerAxis = L"V";
    bricklet.axes[L"V"] = makeAxis(mirrored ? 2 * spectroscopy : spectroscopy, mirrored, L"X", -1.0, 0.25, L"V");
    bricklet.axes[L"X"] = makeAxis(points, false, L"Y", 0.0, 1e-9, L"m");
    bricklet.axes[L"Y"] = makeAxis(lines, false, L"", 0.0, 1e-9, L"m");
    // The intervals are 1-based and include both ends. With step 1 they select each grid point, so
    // a spectrum belongs to each x and y position.
    Kestrelle::Session::IntervalDescriptor x;
    x.start = 1;
    x.stop = points;
    x.step = 1;
    Kestrelle::Session::IntervalDescriptor y;
    y.start = 1;
    y.stop = lines;
    y.step = 1;
    bricklet.tableSets[L"V"][L"X"] = {x};
    bricklet.tableSets[L"V"][L"Y"] = {y};
    bricklet.contents = countingValues(values);
    return bricklet;
}

// One wave file as written: the header fields the tests look at, the values and the note.
struct WrittenWave {
    int type = 0;
    std::string name;
    int32_t size[4] = {0, 0, 0, 0};
    double delta[4] = {0, 0, 0, 0};
    double offset[4] = {0, 0, 0, 0};
    std::vector<double> values;
    std::string note;
    bool valid = false;
};

// Decodes a 64-byte file header, a 320-byte wave header, the values from byte 384 and then the
// note. A missing or shorter file gives a wave with valid still false. Numbers are read in the
// byte order of the machine.
inline WrittenWave readWrittenWave(const std::filesystem::path& path)
{
    WrittenWave wave;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 384) {
        return wave;
    }
    const auto int32At = [&](size_t offset) {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    };
    const auto doubleAt = [&](size_t offset) {
        double value = 0;
        std::memcpy(&value, bytes.data() + offset, 8);
        return value;
    };
    const int32_t waveSize = int32At(4);
    const int32_t noteSize = int32At(12);
    int16_t type = 0;
    std::memcpy(&type, bytes.data() + 64 + 16, 2);
    wave.type = type;
    // The name field holds up to 32 characters and may fill them without a terminating zero, hence
    // the bounded length.
    wave.name = std::string(bytes.data() + 64 + 28, ::strnlen(bytes.data() + 64 + 28, 32));
    for (size_t i = 0; i < 4; ++i) {
        wave.size[i] = int32At(64 + 68 + 4 * i);
        wave.delta[i] = doubleAt(64 + 84 + 8 * i);
        wave.offset[i] = doubleAt(64 + 116 + 8 * i);
    }
    // The stored wave size includes the 320 header bytes: three doubles give 344, so 24 bytes of
    // data, and the note starts at 64 + 344 = 408.
    const size_t dataSize = static_cast<size_t>(waveSize) - 320;
    // The header fields are already filled in at this point, but values and note stay empty when
    // the file is shorter than its header claims.
    if (64 + static_cast<size_t>(waveSize) + static_cast<size_t>(noteSize) > bytes.size()) {
        return wave;
    }
    // Type 4 is read as 8-byte doubles; other types are taken as 4-byte integers.
    const size_t width = type == 4 ? 8 : 4;
    for (size_t at = 384; at + width <= 384 + dataSize; at += width) {
        wave.values.push_back(type == 4 ? doubleAt(at) : static_cast<double>(int32At(at)));
    }
    wave.note = bytes.substr(64 + static_cast<size_t>(waveSize), static_cast<size_t>(noteSize));
    wave.valid = true;
    return wave;
}

// The names of the files in the folder, sorted.
inline std::vector<std::string> listFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so the names are sorted to be comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// The physical values of raw values 1-based positions.
inline std::vector<double> physicalOf(const std::vector<int>& positions)
{
    // Works because countingValues puts raw value n at position n: position 3 gives 3 * 0.5 - 3 =
    // -1.5.
    std::vector<double> values;
    for (const int position : positions) {
        values.push_back(linearPhysical(position));
    }
    return values;
}

}  // namespace IgorOutTests

#endif
