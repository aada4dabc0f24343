// The curve and spectrum writers: a curve's raw values as one wave, or a trace and a retrace wave when
// its axis runs forth and back; processed spectra as one wave of doubles.
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"

#include "Base/Values/Integer.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/IgorOut/Layout/WaveLayout.h"
#include "PlugIns/IgorOut/WaveFile/IgorWaveFile.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace PlugIn {

namespace {

Base::String makeKindPrefix(const WaveLayout& layout)
{
    return layout.kind.empty() ? Base::String() : Base::String(layout.kind + L" ");
}

double applyDeLogarithm(const WaveLayout& layout, double value)
{
    // Undoes a 20 * log10 scale when the layout asks for it: 40 becomes 100, 0 becomes 1.
    return layout.deLogarithm ? std::pow(10.0, value / 20.0) : value;
}

}  // namespace

// Prepares the layout, writes the trace and, for a mirrored axis, the retrace. The early return,
// the catch block and the normal end each release the contents themselves, so a new exit needs its
// own release.
bool IgorOut::exportCurve(void* bricklet, const std::string& notes)
{
    WaveLayout layout(m_session, bricklet);
    bool result = true;
    try {
        const bool prepared = layout.prepare();
        const Base::String stem = makeFileStem(bricklet);
        const bool mirrored = layout.xAxis.triangular;
        const Base::String tracePath = stem + (mirrored ? L"_Trace" : L"") + L".ibw";
        if (!prepared) {
            // A curve whose axis gives no wave: the headers could not be written.
            const int type = m_rawExport ? IgorWaveFile::typeInt32 : IgorWaveFile::typeDouble;
            m_session->addMessage(L"Invalid wave type >" + Base::Integer(type).toString() + L"<: ");
            m_session->addMessage(L"Failed to write output file >" + tracePath + L"< ");
            layout.releaseContents();
            return false;
        }
        result = writeCurveWave(tracePath, layout, notes, true);
        // A retrace recorded not at all has no file.
        if (mirrored && layout.rawCount > layout.pointsPerLine) {
            // The call stands before && so that the retrace is tried even when the trace failed;
            // one failure is enough to make the result false.
            result = writeCurveWave(stem + L"_Retrace.ibw", layout, notes, false) && result;
        }
    } catch (...) {
        layout.releaseContents();
        throw;
    }
    layout.releaseContents();
    return result;
}

// Writes one half of the curve from a layout copy cut down to the values present, so that the
// headers announce as many points as writeValues sends.
bool IgorOut::writeCurveWave(const Base::String& path, const WaveLayout& layout, const std::string& notes, bool trace)
{
    const Base::String waveName =
        makeKindPrefix(layout) + makeWaveBaseName(layout.bricklet) + (trace ? L" Trace" : L" Retrace");
    // The trace is the first pointsPerLine loaded values; the retrace those after it, recorded from the
    // end of the axis back, so it is written reversed and a partly recorded one starts further on.
    const int64_t points = layout.pointsPerLine;
    // Without raw data the count is 0 whatever rawCount says, so the copy loop below does not run
    // on a null pointer.
    const int64_t loaded = std::max<int64_t>(layout.rawData == nullptr ? 0 : layout.rawCount, 0);
    // With 100 points per line and 170 loaded values the trace gets 100 and the retrace 70; with
    // 60 loaded they get 60 and 0.
    const int64_t count = trace ? std::min(loaded, points) : std::clamp<int64_t>(loaded - points, 0, points);
    WaveLayout wave = layout;
    // exportCurve releases the contents through its own layout, so the copy is marked as holding
    // none.
    wave.contentsLoaded = false;
    if (layout.dimensionCount > 0) {
        wave.pointsPerLine = static_cast<int32_t>(count);
        if (!trace) {
            // When 70 of 100 points were recorded on the way back, the missing 30 lie at the start
            // of the axis: with xDelta 0.5 and xStart 0 the wave begins at 15.
            wave.xStart = layout.xStart + static_cast<double>(points - count) * layout.xDelta;
        }
        // fillHeaders takes xRange as the step of a single point; for a longer axis cut to one
        // value that would be the whole axis instead of one step.
        if (count == 1) {
            wave.xRange = layout.xDelta;
        }
    }
    IgorWaveFile file;
    file.prepare(&wave, waveName, m_rawExport);
    file.setNote(makeWaveNote(waveName, notes, std::string(), "ATTENTION: raw export mode enabled!"));
    const auto writeValues = [&](IgorWaveFile& target, FILE* stream) {
        std::vector<int32_t> raw(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            // With points 100 and count 70 the retrace is read from index 169 down to 100, which
            // gives it the same x order as the trace.
            raw[static_cast<size_t>(i)] = trace ? layout.rawData[i] : layout.rawData[points + count - 1 - i];
        }
        if (m_rawExport) {
            return target.writeBytes(stream, raw.size() * sizeof(int32_t), raw.data());
        }
        std::vector<double> physical(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            physical[i] = applyDeLogarithm(layout, m_session->toPhysical(raw[i], layout.bricklet));
        }
        return target.writeBytes(stream, physical.size() * sizeof(double), physical.data());
    };
    switch (writeWaveFile(path, file, writeValues)) {
    case WaveWritten: return true;
    case WaveRefused:
        m_session->addMessage(L"Invalid wave type >" + Base::Integer(file.getType()).toString() + L"<: ");
        m_session->addMessage(L"Failed to write output file >" + path + L"< ");
        return false;
    case WaveWriteFailed: m_session->addMessage(L"Failed to write output file >" + path + L"< "); return false;
    case WaveCreateRefused:
        m_session->addMessage(L"Error when trying to create the file >" + path + L"<.");
        return false;
    default: return false;
    }
}

bool IgorOut::writeSpectrumWave(const BrickletInfo& info, int index, const std::string& notes, const WaveLayout& layout)
{
    Base::String path = makeBrickletExportPath(m_session, info, m_targetFolder);
    // A negative index leaves the name without a number; index 3 adds _3 before the extension.
    if (index >= 0) {
        path += L"_" + Base::Integer(index).toString();
    }
    path += L".ibw";
    const Base::String waveName = makeKindPrefix(layout) + makeWaveBaseName(layout.bricklet);
    IgorWaveFile file;
    // Processed values are doubles, so the raw flag is fixed to false and the header type stays
    // typeDouble even in raw export mode; the note then carries a warning.
    file.prepare(&layout, waveName, false);
    const std::string warning = m_rawExport ? "WARNING: raw export not supported for this data type!\r" : "";
    file.setNote(makeWaveNote(waveName, notes, std::string(), nullptr) + warning);
    const auto writeValues = [&](IgorWaveFile& target, FILE* stream) {
        // The values the headers announce, which the processor must hold: else no file.
        const int64_t count = target.getPointCount();
        if (count > layout.processedCount || (count > 0 && layout.processedData == nullptr)) {
            return IgorWaveFile::writeError;
        }
        // Works on a copy, so the layout's processed values stay as they are when the logarithm is
        // undone.
        std::vector<double> values(layout.processedData, layout.processedData + count);
        for (double& value : values) {
            value = applyDeLogarithm(layout, value);
        }
        return target.writeBytes(stream, values.size() * sizeof(double), values.data());
    };
    switch (writeWaveFile(path, file, writeValues)) {
    case WaveWritten: return true;
    case WaveRefused:
        m_session->addMessage(L"Invalid wave type >" + Base::Integer(file.getType()).toString() + L"<: ");
        return false;
    case WaveWriteFailed: m_session->addMessage(L"Failed to write output file >" + path + L"< "); return false;
    case WaveCreateRefused:
        m_session->addMessage(L"Error when trying to create the file >" + path + L"<.");
        return false;
    default: return false;
    }
}

bool IgorOut::writeSnapshotWave(const BrickletInfo& info, int index, const std::string& notes, WaveLayout& layout)
{
    // For a layout of more than one dimension fillHeaders takes the line count and the y offset
    // from the selected direction, so it has to be chosen before the wave is written.
    layout.selectDirection(true, true);
    return writeSpectrumWave(info, index, notes, layout);
}

}  // namespace PlugIn
