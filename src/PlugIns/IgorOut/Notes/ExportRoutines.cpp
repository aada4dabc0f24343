// The export routines per data kind: each composes the wave note that tells a reader what was
// measured, prepares the data and hands both to the writer of its kind. Every load of a bricklet's
// contents made here is given back here, also when a writer or a processor throws.
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"

#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/IgorOut/Curves/CurveProcessors.h"
#include "PlugIns/IgorOut/Layout/WaveLayout.h"
#include "PlugIns/IgorOut/Notes/NoteText.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Curves/Curves.h"
#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PlugIn {

namespace {

using Parameters = std::map<std::wstring, Kestrelle::Session::Parameter>;

// Gives back a layout's load when the routine leaves, by whatever path.
class LoadRelease {
public:
    // Construct it right after the layout and before `prepare`, so that a throw from inside
    // `prepare` also ends in `releaseContents`. Being declared after the layout, it is destroyed
    // before it, so the reference is still valid when the destructor runs. A layout that loaded
    // nothing makes the release a no-op.
    explicit LoadRelease(WaveLayout& layout) : m_layout(layout) { }
    ~LoadRelease() { m_layout.releaseContents(); }
    LoadRelease(const LoadRelease&) = delete;
    LoadRelease& operator=(const LoadRelease&) = delete;

private:
    WaveLayout& m_layout;
};

// Title, sample, data set, creation comment and data comments of one bricklet.
void appendHead(NoteText& note, Kestrelle::Session* session, void* bricklet, const char* title, bool volume = false)
{
    // The title brings its own line breaks. Lines end in a carriage return, which is Igor's line
    // terminator, so text added here should not use a newline instead.
    note << title;
    note << "Sample: " << session->getSampleName(bricklet) << "\r";
    note << "Data set: " << session->getDataSetName(bricklet) << "\r";
    // A volume note gets an empty line after the creation comment, ahead of any data comments.
    note << "Creation Comment: " << session->getCreationComment(bricklet) << (volume ? "\r\r" : "\r");
    const std::vector<std::wstring> comments = session->getDataComments(bricklet);
    if (!comments.empty()) {
        note << "Data Comment: ";
        for (size_t i = 0; i < comments.size(); ++i) {
            // Every comment ends its own line, and those after the first start with a space that
            // marks them as continuations: "a" and "b" become "Data Comment: a\r b\r". With no
            // comments the label is left out too.
            note << (i == 0 ? "" : " ") << comments[i] << "\r";
        }
    }
}

// Reads the channel name and unit from the layout, so the layout has to be prepared before this is
// called.
void appendChannelLine(NoteText& note, const WaveLayout& layout)
{
    note << "Channel name and data unit: " << layout.channelName << " [" << layout.channelUnit << "]\r";
}

std::string makeCreatorLine(const WaveLayout& layout)
{
    // The creator text is wide while notes are narrow strings, hence the conversion. Without a
    // session the text is empty and the result is just the line end.
    return Kestrelle::unicodeToAnsi(layout.makeCreatorInfo()) + "\r";
}

// The parameters of the element's only instance; none when it has no instance or several.
bool findOnlyInstance(Kestrelle::Session* session, void* bricklet, const wchar_t* element, Parameters& parameters)
{
    const std::vector<std::wstring> names = session->getExperimentElementInstanceNames(bricklet, element, L"");
    // With several instances there is no telling which one applied to this curve, so that case is
    // treated like a missing element. `parameters` is left untouched whenever false is returned.
    if (names.size() != 1) {
        return false;
    }
    parameters = session->getExperimentElementParameters(bricklet, names[0]);
    return true;
}

// The result points into the map passed in, so that map must outlive it and keep the entry; null
// means that the name is absent. Callers test the pointer and drop the note line for a parameter
// that was not recorded.
const Kestrelle::Session::Parameter* findParameter(const Parameters& parameters, const wchar_t* name)
{
    const auto entry = parameters.find(name);
    return entry == parameters.end() ? nullptr : &entry->second;
}

}  // namespace

// The layout here supplies the numbers for the note; `exportVolume` receives just the bricklet and
// the finished text. Because the release runs when the routine returns, the contents stay loaded
// while the volume is written.
void IgorOut::exportVolumeCitsData(void* bricklet)
{
    WaveLayout layout(m_session, bricklet);
    const LoadRelease release(layout);
    layout.prepare();
    NoteText note;
    appendHead(note, m_session, bricklet, "SPM Volume CITS\r\r", true);
    note << "Volume CITS:\r";
    note << "Configured points per line = " << layout.xPoints << ", lines per image = " << layout.yPoints << "\r";
    note << "Scan Sub-Grid X = " << layout.subGridX << ", Y = " << layout.subGridY << "\r";
    note << "Spectroscopy points per line = " << layout.pointsPerLine << ", Lines per plane = " << layout.lineCount
         << "\r";
    note << "Width = " << layout.xRange << " [" << layout.xAxis.physicalUnit << "], Height = " << layout.yRange << " ["
         << layout.yAxis.physicalUnit << "]\r";
    appendChannelLine(note, layout);
    // A reference into the layout, not a copy, so it is good for as long as the layout is and
    // shows what `prepare` filled in.
    const Kestrelle::Session::AxisDescriptor& axis = layout.spectroscopyAxis;
    note << "Spectroscopy points per curve = " << layout.spectroscopyPoints << ", axis start = " << axis.physicalStart
         << ", end = " << axis.physicalStart + layout.spectroscopyPoints * axis.physicalIncrement
         << ", unit = " << axis.physicalUnit << "\r";
    note << makeCreatorLine(layout);
    exportVolume(bricklet, note.getText());
}

// Follows the same course as the volume export: prepare the layout, compose the text from it, then
// pass bricklet and text to the image writer while the contents are still loaded.
void IgorOut::exportImageData(void* bricklet)
{
    WaveLayout layout(m_session, bricklet);
    const LoadRelease release(layout);
    layout.prepare();
    NoteText note;
    appendHead(note, m_session, bricklet, "SPM Image\r\r");
    note << "Image data:\r";
    note << "Configured points per line =" << layout.pointsPerLine << ", lines per image = " << layout.lineCount
         << "\r";
    note << "Width = " << layout.xRange << " [" << layout.xAxis.physicalUnit << "], Height = " << layout.yRange << " ["
         << layout.yAxis.physicalUnit << "]\r";
    appendChannelLine(note, layout);
    note << makeCreatorLine(layout);
    exportImage(bricklet, note.getText());
}

// Every curve gets a complete note built from its own bricklet, in contrast to the
// signal-over-time and single point routines, which share one head taken from the first curve.
// Returns the number of curves handled, 0 for an empty set.
int IgorOut::exportUnspecificCurves(const UnspecificCurve& curve)
{
    const int count = curve.getBrickletCount();
    for (int i = 0; i < count; ++i) {
        void* bricklet = curve.getBrickletInfo(i)->getBricklet();
        WaveLayout layout(m_session, bricklet);
        // Scoped to the loop body, so one curve's contents are given back before the next curve is
        // loaded.
        const LoadRelease release(layout);
        layout.prepare();
        NoteText note;
        appendHead(note, m_session, bricklet, "Curve Data: \r \r");
        appendChannelLine(note, layout);
        const std::wstring axisName = m_session->getTriggerAxisName(bricklet);
        // The unit is not part of the axis name; it has to be looked up through the descriptor of
        // that axis.
        note << "X-axis name and data unit: " << axisName << " ["
             << m_session->getAxisDescriptor(bricklet, axisName).physicalUnit << "]\r";
        note << " \r \r";
        exportCurve(bricklet, note.getText());
    }
    return count;
}

// Produces either one concatenated wave or one wave per curve, depending on `m_sotConcatenate`.
// Both paths share a head made from the first curve, so sample, data set, comments and channel are
// those of curve 0 even in the notes of later curves.
int IgorOut::exportSignalOverTimeCurve(const SignalOverTimeCurve& curve)
{
    const int count = curve.getBrickletCount();
    // Must come before the first access to `getBrickletInfo(0)`, which needs at least one curve.
    if (count == 0) {
        return 0;
    }
    void* first = curve.getBrickletInfo(0)->getBricklet();
    WaveLayout firstLayout(m_session, first);
    // Holds the first curve's contents until the routine returns, through both branches below. In
    // the per-curve loop the first bricklet gets a second layout with a release of its own, so
    // each load is matched by its own give-back.
    const LoadRelease release(firstLayout);
    firstLayout.prepare();
    NoteText head;
    appendHead(head, m_session, first, "Signal Over Time: \r \r");
    appendChannelLine(head, firstLayout);
    if (m_sotConcatenate) {
        // Order matters: `process` has to run before the layout is built from the processor, and
        // the processor is declared first so that it is destroyed last. The layout merely points
        // at the processor's values.
        SOTCurveProcessor processor(m_session, &curve);
        processor.process();
        WaveLayout layout(m_session, first, processor);
        layout.prepare();
        const std::string range = processor.getScanCycleRangeText().getString(true);
        // A range text of one character or none adds no line to the note.
        if (range.size() > 1) {
            head << "Concatenated curves: " << range << "\r";
        }
        writeSpectrumWave(*curve.getBrickletInfo(0), count, head.getText() + makeCreatorLine(layout), layout);
        return count;
    }
    for (int i = 0; i < count; ++i) {
        void* bricklet = curve.getBrickletInfo(i)->getBricklet();
        WaveLayout layout(m_session, bricklet);
        const LoadRelease releaseCurve(layout);
        layout.prepare();
        // The creator line is joined to a copy of the head text instead of being appended to
        // `head`; otherwise the notes of later curves would collect the creator lines of the
        // earlier ones.
        exportCurve(bricklet, head.getText() + makeCreatorLine(layout));
    }
    return count;
}

int IgorOut::exportPhaseAmplitudeCurve(const PhaseAmplitudeCurve& curve)
{
    const int count = curve.getBrickletCount();
    // Guards the `getBrickletInfo(0)` call that builds the head below.
    if (count == 0) {
        return 0;
    }
    NoteText head;
    appendHead(head, m_session, curve.getBrickletInfo(0)->getBricklet(), "Phase / Amplitude Curves: \r \r");
    for (int i = 0; i < count; ++i) {
        void* bricklet = curve.getBrickletInfo(i)->getBricklet();
        WaveLayout layout(m_session, bricklet);
        const LoadRelease release(layout);
        layout.prepare();
        appendChannelLine(head, layout);
        exportCurve(bricklet, head.getText() + makeCreatorLine(layout));
    }
    return count;
}

// Composes a separate note for each curve from two optional parameter blocks, the manipulation and
// the regulator settings. A missing block or parameter costs just its own lines; the curve is
// exported regardless.
int IgorOut::exportAtMaCurve(const AtMaCurve& curve)
{
    const int count = curve.getBrickletCount();
    for (int i = 0; i < count; ++i) {
        void* bricklet = curve.getBrickletInfo(i)->getBricklet();
        WaveLayout layout(m_session, bricklet);
        const LoadRelease release(layout);
        layout.prepare();
        NoteText note;
        appendHead(note, m_session, bricklet, "Atom Manipulation: \r \r");
        Parameters manipulation;
        Parameters regulator;
        // Both maps are declared outside these calls because the pointers obtained from them below
        // refer to their entries.
        const bool hasManipulation = findOnlyInstance(m_session, bricklet, L"AtomManipulation", manipulation);
        const bool hasRegulator = findOnlyInstance(m_session, bricklet, L"Regulator", regulator);
        // Folds two cases into one null result: the block was not found, or it lacks this
        // parameter. That lets each `if` below test a single pointer before it writes its line.
        const auto line = [&](bool block, const Parameters& parameters, const wchar_t* name) {
            return block ? findParameter(parameters, name) : nullptr;
        };
        if (const auto* p = line(hasManipulation, manipulation, L"Gap_Voltage")) {
            note.setScientific();
            note << "Gap voltage: " << readNumber(p->value) << " V\r";
        }
        if (const auto* p = line(hasManipulation, manipulation, L"Gap_Voltage_Range")) {
            note << "Gap voltage range in Volt: " << p->value << "\r";
        }
        if (const auto* p = line(hasManipulation, manipulation, L"Feedback_Loop_Enabled")) {
            // Compares with the exact lower-case text "true"; any other spelling or value is
            // reported as "No".
            note << "Feedback loop enabled: " << (p->value == L"true" ? "Yes" : "No") << "\r";
        }
        if (const auto* p = line(hasRegulator, regulator, L"Special_Setpoint_1")) {
            note.setScientific();
            // The setpoint takes its unit from the parameter itself, whereas voltage, gain, offset
            // and raster time are written with fixed units.
            note << "Regulator setpoint: " << readNumber(p->value) << " " << p->unit << "\r";
        }
        if (const auto* p = line(hasRegulator, regulator, L"Special_Preamp_Range_1")) {
            note << "Pre-amplifier range: " << p->value << "\r";
        }
        if (const auto* p = line(hasRegulator, regulator, L"Special_Loop_Gain_1_I")) {
            note.setScientific();
            note << "Loop gain: " << readNumber(p->value) << " %\r";
        }
        if (const auto* p = line(hasRegulator, regulator, L"Z_Offset_Special")) {
            note.setScientific();
            note << "Z-axis offset: " << readNumber(p->value) << " m\r";
        }
        if (const auto* p = line(hasManipulation, manipulation, L"Gap_Voltage_Mode")) {
            static const char* const modes[] = {"V before Z", "Z before V", "V with Z", "Z only"};
            const long long mode = readInteger(p->value);
            // The range check protects the table access: "2" gives "V with Z", while 4 or -1
            // leaves the text after the label empty but still ends the line.
            note << "Parameter mode: " << (mode >= 0 && mode < 4 ? modes[mode] : "") << "\r";
        }
        if (const auto* p = line(hasManipulation, manipulation, L"Raster_Time")) {
            note.setScientific();
            note << "Raster time: " << readNumber(p->value) << " seconds\r";
        }
        appendChannelLine(note, layout);
        const Kestrelle::Session::SpatialInfo spatial = m_session->getSpatialInfo(bricklet);
        // The vector needs a start and an end point, so two coordinates are required in both
        // directions. With fewer, the whole block is skipped, including the blank lines after it.
        if (spatial.xCoordinates.size() >= 2 && spatial.yCoordinates.size() >= 2) {
            note.setScientific();
            // Dividing by 1e-9 turns metres into nanometres: 2.5e-8 is written as 25.
            note << "Manipulation vector: start " << spatial.xCoordinates[0] / 1e-9 << ", "
                 << spatial.yCoordinates[0] / 1e-9 << " [nm]\r";
            note << "                     end   " << spatial.xCoordinates[1] / 1e-9 << ", "
                 << spatial.yCoordinates[1] / 1e-9 << " [nm]\r";
            note << " \r \r";
        }
        exportCurve(bricklet, note.getText());
    }
    return count;
}

// Writes either one averaged wave or one wave per curve, as `m_spsAverage` selects. The head, with
// ramp, raster time and position, describes the first curve and is reused for all the others.
int IgorOut::exportSpsCurve(const SPSCurve& curve)
{
    const int count = curve.getBrickletCount();
    if (count == 0) {
        return 0;
    }
    void* first = curve.getBrickletInfo(0)->getBricklet();
    WaveLayout firstLayout(m_session, first);
    const LoadRelease release(firstLayout);
    firstLayout.prepare();
    NoteText head;
    appendHead(head, m_session, first, "Single Point Spectroscopy: \r \r");
    const std::wstring axisName = m_session->getTriggerAxisName(first);
    const Kestrelle::Session::AxisDescriptor axis = m_session->getAxisDescriptor(first, axisName);
    // A triangular axis runs out and back, so its value count covers two ramps and half of it is
    // one ramp. For example, 402 values give 201 clocks.
    const int clocks = axis.triangular ? axis.valueCount / 2 : axis.valueCount;
    head.setScientific();
    head << "Ramp start value: " << axis.physicalStart << " " << axis.physicalUnit << "\r";
    // N points span N - 1 steps. With 201 clocks, a start of -1 and an increment of 0.01, the end
    // is -1 + 200 * 0.01 = 1. For a triangular axis this is the turning point, not the last
    // recorded value.
    head << "Ramp end value: " << axis.physicalStart + (clocks - 1) * axis.physicalIncrement << " " << axis.physicalUnit
         << "\r";
    Parameters spectroscopy;
    // The ramp lines above come from the axis and are written in any case; the lines in this block
    // depend on a single "Spectroscopy" instance that records its mode.
    if (findOnlyInstance(m_session, first, L"Spectroscopy", spectroscopy)) {
        if (const auto* modeParameter = findParameter(spectroscopy, L"Spectroscopy_Mode")) {
            const long long mode = readInteger(modeParameter->value);
            // The mode decides which of the two raster times applied: 0 and 2 use the first, every
            // other value the second.
            const wchar_t* rasterName = mode == 0 || mode == 2 ? L"Raster_Time_1" : L"Raster_Time_2";
            if (const auto* raster = findParameter(spectroscopy, rasterName)) {
                head << "Raster time: " << readNumber(raster->value) << " seconds\r";
                // Nested under the raster time, so this line is missing as well when the selected
                // raster parameter was not recorded.
                head << "Varied-Z spectroscopy: " << (mode == 2 ? "Yes" : "No") << "\r";
            }
        }
    }
    head << "Automatic ramp reversal: " << (axis.triangular ? "Yes" : "No") << "\r";
    appendChannelLine(head, firstLayout);
    const Kestrelle::Session::SpatialInfo spatial = m_session->getSpatialInfo(first);
    // One coordinate pair is enough here, since the measurement has a position and not a vector.
    // The division converts metres to nanometres.
    if (!spatial.xCoordinates.empty() && !spatial.yCoordinates.empty()) {
        head << "Sample position: " << spatial.xCoordinates[0] / 1e-9 << ", " << spatial.yCoordinates[0] / 1e-9
             << " [nm]\r";
    }
    if (m_spsAverage) {
        // The processor has to have run before the layout takes its values, and has to outlive
        // that layout, so keep the declarations in this order.
        SPSSpectraProcessor processor(m_session, &curve);
        processor.process();
        WaveLayout layout(m_session, first, processor);
        layout.prepare();
        const std::string range = processor.getScanCycleRangeText().getString(true);
        // A range text shorter than two characters is left out of the note.
        if (range.size() > 1) {
            head << "Averaged curves: " << range << "\r";
        }
        writeSpectrumWave(*curve.getBrickletInfo(0), count, head.getText() + makeCreatorLine(layout), layout);
        return count;
    }
    for (int i = 0; i < count; ++i) {
        void* bricklet = curve.getBrickletInfo(i)->getBricklet();
        WaveLayout layout(m_session, bricklet);
        const LoadRelease releaseCurve(layout);
        layout.prepare();
        // `head` is not changed in this loop; each curve's text is the common head plus the
        // creator line of its own layout.
        exportCurve(bricklet, head.getText() + makeCreatorLine(layout));
    }
    return count;
}

// Shared by the snapshot and region exports. `snapshot` selects the energy lines, `apertureModel`
// selects between the aperture and the entrance slit line, and everything else is common. The
// layout must already be prepared, because the channel and creator lines at the end are read from
// it.
std::string makeSpectraNote(const Base::ESpESCAScanParameters& parameters, bool apertureModel, const WaveLayout& layout,
                            bool snapshot)
{
    NoteText note;
    note << "Transition: " << parameters._species << " " << parameters._transition << "\r";
    note << "Notes: " << parameters._notes << "\r";
    if (!parameters._creationComment.empty()) {
        note << "Creation Comment: ";
        for (size_t i = 0; i < parameters._creationComment.size(); ++i) {
            note << (i == 0 ? "" : " ") << parameters._creationComment[i] << "\r";
        }
    }
    // Comments with no visible character are left out, and so is the line when none is left.
    std::vector<const Base::String*> comments;
    // Flattens the groups of comments into one list of pointers. They point into `parameters`,
    // which the caller keeps alive and which is not modified here, so no text is copied.
    for (const std::vector<Base::String>& group : parameters._dataComments) {
        for (const Base::String& comment : group) {
            if (hasVisibleCharacter(comment)) {
                comments.push_back(&comment);
            }
        }
    }
    if (!comments.empty()) {
        note << "Data Comment: ";
        for (size_t i = 0; i < comments.size(); ++i) {
            // The index counts the comments that were kept, so the first one written has no
            // leading space even if blank ones came before it.
            note << (i == 0 ? "" : " ") << *comments[i] << "\r";
        }
    }
    // A constant line: the mode is not read from the scan parameters.
    note << "Energy Mode: KE\r";
    // A snapshot is described by one centre energy and its scan count, a region by the start, end
    // and step of its sweep.
    if (snapshot) {
        note << "Scan Energy in eV: " << parameters._centreEnergy << "\r";
        note << "Snapshot Scan Count: " << parameters._sumScanPts << "\r";
    } else {
        note << "Start Energy in eV: " << parameters._startEnergy << "\r";
        note << "End Energy in eV: " << parameters._endEnergy << "\r";
        note << "Energy Step in eV: " << parameters._stepEnergy << "\r";
    }
    note << "Number Of Sweeps: " << parameters._sweepCount << "\r";
    note << "Dwell Time per Sweep in s: " << parameters._dwellTime << "\r";
    // Code 0 is CAE and every other value is reported as CRR. The value on the next line serves
    // both modes, which is why its label names both quantities.
    note << "Analyser Mode: " << (parameters._caeCrrMode == 0 ? "CAE" : "CRR") << "\r";
    note << "Pass Energy in eV/Retard Ratio: " << parameters._caeCrrValue << "\r";
    static const char* const magnifications[] = {"low", "medium", "high"};
    const int32_t magnification = parameters._magnificationMode;
    // The range is tested before the table is indexed, so a code such as -1 or 3 yields "undef".
    note << "Magnification: " << (magnification >= 0 && magnification < 3 ? magnifications[magnification] : "undef")
         << "\r";
    note << "Divide Voltages By 10: " << (parameters._divideBy10Mode ? "on" : "off") << "\r";
    note << "Excitation Source: " << parameters._excitationSourceLabel << "\r";
    note << "Excitation Energy in eV: " << parameters._excitationEnergy << "\r";
    note << "Analyser Workfunction in eV: " << parameters._workFunction << "\r";
    // A slit code outside the table is written as the number, so that its line still ends.
    const auto slitLine = [&](const char* label, const Base::String& text, const std::vector<const char*>& names) {
        // The slit fields hold a code as text. An entrance slit of "2" is index 2 and is written
        // as "2 mm dia"; the same code for the exit slit means "5 x 11 mm", because each call
        // passes its own table. A code of 7 is in neither table and is written as "7".
        const long long code = readInteger(text);
        note << label;
        if (code >= 0 && code < static_cast<long long>(names.size())) {
            note << names[static_cast<size_t>(code)];
        } else {
            note << std::to_string(code);
        }
        note << "\r";
    };
    if (apertureModel) {
        // The aperture is written as recorded, without a table lookup.
        note << "Aperture: " << parameters._aperture << "\r";
    } else {
        slitLine("Entrance Slit: ", parameters._entranceSlit,
                 {"1 x 12 mm", "1 mm dia", "2 mm dia", "6 mm dia", "6 x 12 mm"});
    }
    slitLine("Exit Slit: ", parameters._exitSlit, {"1 x 10 mm", "3 x 10 mm", "5 x 11 mm"});
    note << "\r\r";
    appendChannelLine(note, layout);
    note << "\r";
    note << makeCreatorLine(layout);
    return note.getText();
}

// Combines all bricklets of the set into one snapshot wave. The return value is nevertheless the
// number of bricklets consumed, not the number of waves written.
int IgorOut::exportSnapshotSpectra(const Spectra& spectra, int index)
{
    const int count = spectra.getBrickletCount();
    if (count == 0) {
        return 0;
    }
    // Run the processor first, then read its parameters and build the layout from it. It must stay
    // alive until the wave is written, since the layout refers to its values.
    ESpSnapshotSpectraProcessor processor(m_session, &spectra);
    processor.process();
    const Base::ESpESCAScanParameters parameters = processor.getScanParameters();
    const BrickletInfo& first = *spectra.getBrickletInfo(0);
    WaveLayout layout(m_session, first.getBricklet(), processor);
    layout.prepare();
    // Technique and wave identity come from the first bricklet, which stands for the whole set.
    // The note is composed after `prepare`, as it quotes the layout's channel name and unit.
    writeSnapshotWave(first, index, makeSpectraNote(parameters, first.isTolvikTechnique(), layout, true), layout);
    return count;
}

// The counterpart of the snapshot export for swept regions: same order of steps, but with the
// sweep processor, the general spectrum writer and a note that lists start, end and step energy.
int IgorOut::exportRegionSpectra(const Spectra& spectra, int index)
{
    const int count = spectra.getBrickletCount();
    if (count == 0) {
        return 0;
    }
    ESpSweepSpectraProcessor processor(m_session, &spectra);
    processor.process();
    // A local copy of the parameters, taken after `process` and used for the note; the layout gets
    // its values from the processor itself.
    const Base::ESpESCAScanParameters parameters = processor.getScanParameters();
    const BrickletInfo& first = *spectra.getBrickletInfo(0);
    WaveLayout layout(m_session, first.getBricklet(), processor);
    layout.prepare();
    writeSpectrumWave(first, index, makeSpectraNote(parameters, first.isTolvikTechnique(), layout, false), layout);
    return count;
}

}  // namespace PlugIn
