// The image and volume writers: every scan direction of a 2D image, and every direction, trace and
// retrace of a Volume CITS, as a wave file of its own. Rows are gathered as positions in the loaded
// values first, each checked against their count, so that a file holds exactly the rows its headers
// announce; a row beyond the loaded values is left out and counts as a missing line.
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"

#include "Base/Values/Integer.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/IgorOut/Layout/WaveLayout.h"
#include "PlugIns/IgorOut/WaveFile/IgorWaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace PlugIn {

namespace {

// The rows of one wave file: each row is `points` values, the first at `start`, the next `stride`
// further on (a negative stride reads a backward line from its right end).
struct WaveRows {
    bool forward = true;
    bool up = true;
    bool retrace = false;
    int64_t stride = 1;
    std::vector<int64_t> starts;
    int lines = 0;
};

// Whether every value of a row lies among the loaded values.
bool isRowLoaded(int64_t start, int64_t stride, int64_t points, int64_t loaded)
{
    if (points < 1) {
        return false;
    }
    const int64_t last = start + (points - 1) * stride;
    return std::min(start, last) >= 0 && std::max(start, last) < loaded;
}

}  // namespace

// Converts and writes the rows of one wave file; stops between rows once the run is cancelled.
struct ImageRowWriter {
    IgorOut& plugIn;
    const WaveLayout& layout;
    bool raw;
    bool cancelled = false;

    int write(IgorWaveFile& wave, FILE* file, const WaveRows& rows, int64_t points)
    {
        std::vector<double> physical(static_cast<size_t>(points));
        std::vector<int32_t> values(static_cast<size_t>(points));
        Kestrelle::Session* session = layout.session;
        for (const int64_t start : rows.starts) {
            if (!plugIn.isRunning()) {
                cancelled = true;
                return IgorWaveFile::writeError;
            }
            for (int64_t i = 0; i < points; ++i) {
                values[static_cast<size_t>(i)] = layout.rawData[start + i * rows.stride];
            }
            int result = 0;
            if (raw) {
                result = wave.writeBytes(file, values.size() * sizeof(int32_t), values.data());
            } else {
                for (size_t i = 0; i < values.size(); ++i) {
                    const double value = session->toPhysical(values[i], layout.bricklet);
                    physical[i] = layout.deLogarithm ? std::pow(10.0, value / 20.0) : value;
                }
                result = wave.writeBytes(file, physical.size() * sizeof(double), physical.data());
            }
            if (result != 0) {
                return result;
            }
        }
        return 0;
    }
};

namespace {

// Writes the planned files in order. False on a failure; a cancel ends the walk with true.
bool writePlannedWaves(IgorOut& plugIn, WaveLayout& layout, const std::vector<WaveRows>& files, bool volume,
                       void* bricklet, const std::string& notes)
{
    Kestrelle::Session* session = layout.session;
    const Base::String stem = plugIn.makeFileStem(bricklet);
    const Base::String baseName = plugIn.makeWaveBaseName(bricklet);
    for (const WaveRows& rows : files) {
        if (rows.starts.empty()) {
            continue;
        }
        if (!plugIn.isRunning()) {
            return true;
        }
        layout.selectDirection(rows.forward, rows.up);
        layout.direction.recordedLines = rows.lines;
        layout.direction.missingLines = layout.direction.configuredLines - rows.lines;
        const std::wstring horizontal = rows.forward ? L"Forward" : L"Backward";
        const std::wstring vertical = rows.up ? L"Up" : L"Down";
        const std::wstring trace = rows.retrace ? L"Retrace" : L"Trace";
        Base::String path = stem + L"_" + horizontal + L"_" + vertical;
        Base::String waveName = baseName + L" " + horizontal + L" " + vertical;
        if (volume) {
            path += L"_" + trace;
            waveName += L" " + trace;
        }
        path += L".ibw";

        std::string writerLines;
        if (layout.direction.missingLines != 0) {
            writerLines = "Stripped " + std::to_string(layout.direction.missingLines) + " incomplete line(s) from " +
                layout.direction.text.getString(true) + (volume ? (rows.retrace ? " retrace" : " trace") : "") +
                " output!\r";
        }
        IgorWaveFile wave;
        wave.prepare(&layout, waveName, plugIn.isRawExport());
        wave.setNote(plugIn.makeWaveNote(waveName, notes, writerLines, "ATTENTION: raw export mode enabled!"));
        ImageRowWriter writer{plugIn, layout, plugIn.isRawExport()};
        const int64_t points = layout.pointsPerLine;
        const IgorOut::WaveFileResult result = plugIn.writeWaveFile(
            path, wave, [&](IgorWaveFile& file, FILE* stream) { return writer.write(file, stream, rows, points); });
        if (writer.cancelled) {
            return true;
        }
        switch (result) {
        case IgorOut::WaveWritten: break;
        case IgorOut::WaveRefused:
            session->addMessage(L"Invalid wave type >" + Base::Integer(wave.getType()).toString() + L"<: ");
            return false;
        case IgorOut::WaveWriteFailed:
            session->addMessage(L"Failed to write output file >" + path + L"< ");
            return false;
        default: return false;
        }
    }
    return true;
}

}  // namespace

bool IgorOut::exportImage(void* bricklet, const std::string& notes)
{
    WaveLayout layout(m_session, bricklet);
    const bool prepared = layout.prepare();
    bool result = true;
    try {
        std::vector<WaveRows> files;
        if (prepared) {
            const int64_t n = layout.pointsPerLine;
            const int64_t clocks = layout.xAxis.valueCount;
            const int64_t loaded = layout.rawCount;
            const bool mirrored = layout.xAxis.triangular;
            const int64_t frameValues = static_cast<int64_t>(layout.lineCount) * clocks;
            // The upward frame in recorded order, the downward one from its last recorded line to its first.
            for (const bool up : {true, false}) {
                for (const bool forward : {true, false}) {
                    if (!forward && !mirrored) {
                        continue;
                    }
                    WaveRows rows;
                    rows.forward = forward;
                    rows.up = up;
                    rows.stride = forward ? 1 : -1;
                    layout.selectDirection(forward, up);
                    const int64_t recorded = std::min<int64_t>(layout.direction.recordedLines, layout.lineCount);
                    const int64_t frameStart = up ? 0 : frameValues;
                    for (int64_t i = 0; i < recorded; ++i) {
                        const int64_t line = up ? i : recorded - 1 - i;
                        const int64_t lineStart = frameStart + line * clocks;
                        const int64_t start = forward ? lineStart : lineStart + 2 * n - 1;
                        if (!isRowLoaded(start, rows.stride, n, loaded)) {
                            // A downward frame read last-first: a line beyond the values is its
                            // last, so the lines before it are still read.
                            if (up) {
                                break;
                            }
                            continue;
                        }
                        rows.starts.push_back(start);
                    }
                    rows.lines = static_cast<int>(rows.starts.size());
                    files.push_back(rows);
                }
            }
            // Files of one frame are written one after the other: forward before backward.
        }
        if (!prepared) {
            // A layout that cannot be laid out gives headers of no wave type.
            const int type = m_rawExport ? IgorWaveFile::typeInt32 : IgorWaveFile::typeDouble;
            m_session->addMessage(L"Invalid wave type >" + Base::Integer(type).toString() + L"<: ");
            result = false;
        } else {
            result = writePlannedWaves(*this, layout, files, false, bricklet, notes);
        }
    } catch (...) {
        layout.releaseContents();
        throw;
    }
    layout.releaseContents();
    return result;
}

bool IgorOut::exportVolume(void* bricklet, const std::string& notes)
{
    WaveLayout layout(m_session, bricklet);
    const bool prepared = layout.prepare();
    bool result = true;
    try {
        std::vector<WaveRows> files;
        if (prepared) {
            const int64_t n = layout.pointsPerLine;
            const int64_t s = layout.spectroscopyPoints;
            const int64_t curveValues = layout.spectroscopyAxis.valueCount;
            const bool mirrored = layout.spectroscopyAxis.triangular;
            const int64_t loaded = layout.rawCount;
            // The x intervals of one line, each a row of n curves: an interval starting within the
            // first n clocks is the forward one. A second interval of the same direction is not a
            // direction of its own. The layout counted the lines of an interval as forward only when
            // it starts at clock 1, so a sub-grid starting further on takes its recorded lines from
            // the direction they were counted under; else it would leave no file and no message.
            std::vector<bool> intervalForward;
            std::vector<bool> countedForward;
            for (size_t i = 0; i < layout.xIntervals.size() && i < 2; ++i) {
                const bool forward = layout.xIntervals[i].start <= n;
                if (std::find(intervalForward.begin(), intervalForward.end(), forward) == intervalForward.end()) {
                    intervalForward.push_back(forward);
                    countedForward.push_back(layout.xIntervals[i].start == 1);
                }
            }
            const int64_t rowsPerLine = static_cast<int64_t>(intervalForward.size());
            const int64_t frameCurves = static_cast<int64_t>(layout.lineCount) * rowsPerLine * n;
            for (const bool retrace : {false, true}) {
                if (retrace && !mirrored) {
                    continue;
                }
                for (const bool up : {true, false}) {
                    for (int64_t d = 0; d < rowsPerLine; ++d) {
                        WaveRows rows;
                        rows.forward = intervalForward[static_cast<size_t>(d)];
                        rows.up = up;
                        rows.retrace = retrace;
                        rows.stride = curveValues;
                        layout.selectDirection(countedForward[static_cast<size_t>(d)], rows.up);
                        const int64_t offset = retrace ? s : 0;
                        const auto lineStart = [&](int64_t line) {
                            return ((up ? 0 : frameCurves) + (line * rowsPerLine + d) * n) * curveValues + offset;
                        };
                        // A line is written when its rows of every plane lie among the loaded values.
                        int64_t lines = std::min<int64_t>(layout.direction.recordedLines, layout.lineCount);
                        while (lines > 0 && !isRowLoaded(lineStart(lines - 1) + s - 1, rows.stride, n, loaded)) {
                            --lines;
                        }
                        for (int64_t plane = 0; plane < s && lines > 0; ++plane) {
                            for (int64_t line = 0; line < lines; ++line) {
                                rows.starts.push_back(lineStart(line) + plane);
                            }
                        }
                        rows.lines = static_cast<int>(lines);
                        files.push_back(std::move(rows));
                    }
                }
            }
        }
        if (!prepared) {
            // A layout that cannot be laid out gives headers of no wave type.
            const int type = m_rawExport ? IgorWaveFile::typeInt32 : IgorWaveFile::typeDouble;
            m_session->addMessage(L"Invalid wave type >" + Base::Integer(type).toString() + L"<: ");
            result = false;
        } else {
            result = writePlannedWaves(*this, layout, files, true, bricklet, notes);
        }
    } catch (...) {
        layout.releaseContents();
        throw;
    }
    layout.releaseContents();
    return result;
}

}  // namespace PlugIn
