#ifndef IGOROUT_IGOROUT_H
#define IGOROUT_IGOROUT_H

// The export plug-in that writes the bricklets of an export selection as IGOR binary wave files.
// The session runs its export on the export thread, one at a time; `cancel` comes from another
// thread and only clears the running flag, which the writers read between lines.

#include "Base/Core/String.h"
#include "Foundation/PlugIns/PlugInBase.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>

namespace PlugIn {

class IgorWaveFile;
class BrickletInfo;
class UnspecificCurve;
class SignalOverTimeCurve;
class PhaseAmplitudeCurve;
class AtMaCurve;
class SPSCurve;
class Spectra;
struct WaveLayout;

class IgorOut : public virtual PlugInBase {
public:
    static const wchar_t* const overwriteKey;
    static const wchar_t* const rawExportKey;
    static const wchar_t* const spsAverageKey;
    static const wchar_t* const sotConcatenateKey;
    static const wchar_t* const suppressCreatorInfoKey;

    IgorOut();

    void getInfo(std::wstring* name, std::wstring* version, std::wstring* producer) override;
    int getTypeCode() override { return 0; }
    void initialize() override { }
    void finalize() override { }
    bool runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection) override;
    void cancel() override { m_running = false; }

    // Reads the configuration keys of a run into the flags.
    void readConfiguration();

    // The path stem of a bricklet's wave files in the target folder: the data file's name up to its
    // first "." (for data inside the chain file, without its "_0001" and with "--", run cycle, "_",
    // scan cycle), "-" and the full channel group name.
    Base::String makeFileStem(void* bricklet) const;
    // Channel group name, " ", run cycle, "-", scan cycle.
    Base::String makeWaveBaseName(void* bricklet) const;
    // The lines every wave note ends with, in the ANSI code page: the creator line unless suppressed,
    // and in raw export mode the writer's raw-mode line.
    std::string makeNoteTrailer(const char* rawModeLine) const;

    // Opens a new wave file through the session, replacing an existing one only when overwriting is
    // allowed. A refusal of the session becomes the message "Unable to create output file >path<: "
    // with its text; false then, and when the session gave no file.
    bool createWaveFile(const Base::String& path, FILE** file, bool* thrown = nullptr);
    // Closes the wave file. Unless it was written completely (and its buffered bytes reach the disk)
    // the file is removed, so that no truncated wave stays behind; true when the file is complete.
    bool closeWaveFile(const Base::String& path, FILE** file, bool written);

    // The stream buffer of a wave file that writeWaveFile writes.
    static constexpr size_t streamBufferSize = size_t(1) << 20;
    // WaveNotCreated: the session refused the file with an exception (reported); WaveCreateRefused:
    // it gave no file without one (not reported).
    enum WaveFileResult { WaveWritten = 0, WaveRefused, WaveNotCreated, WaveWriteFailed, WaveCreateRefused };
    // Writes one prepared wave (its note set) as the file of the path: fills the headers, and only
    // when they describe the layout creates the file, then writes the headers, the data through
    // writeData (0 or IgorWaveFile::writeError) and the trailer, and closes the file. A file that
    // was not written completely is removed; an exception of writeData passes, the file removed.
    WaveFileResult writeWaveFile(const Base::String& path, IgorWaveFile& wave,
                                 const std::function<int(IgorWaveFile&, FILE*)>& writeData);
    // The complete wave note in the ANSI code page: the wave name, "\r", the data object's note, the
    // writer's own lines, then the trailer of makeNoteTrailer.
    std::string makeWaveNote(const Base::String& waveName, const std::string& objectNote,
                             const std::string& writerLines, const char* rawModeLine) const;

    // The wave writers. Each builds and prepares its own layout where it takes a bricklet, gives back
    // every load it made, reports its failures in the session's message list and leaves no file
    // behind that it did not write completely. False when a file could not be written.
    bool exportImage(void* bricklet, const std::string& notes);
    bool exportVolume(void* bricklet, const std::string& notes);
    bool exportCurve(void* bricklet, const std::string& notes);
    // The trace (or retrace) wave of a prepared curve layout as the file of the path.
    bool writeCurveWave(const Base::String& path, const WaveLayout& layout, const std::string& notes, bool trace);
    // One wave of a layout's processed values; index -1 adds no index to the file name.
    bool writeSpectrumWave(const BrickletInfo& info, int index, const std::string& notes, const WaveLayout& layout);
    bool writeSnapshotWave(const BrickletInfo& info, int index, const std::string& notes, WaveLayout& layout);

    // The export routines per data kind: each composes the wave notes of its kind and calls the
    // writer that fits. The group routines return the number of bricklets of the object, whatever
    // the writers did.
    void exportVolumeCitsData(void* bricklet);
    void exportImageData(void* bricklet);
    int exportUnspecificCurves(const UnspecificCurve& curve);
    int exportSignalOverTimeCurve(const SignalOverTimeCurve& curve);
    int exportPhaseAmplitudeCurve(const PhaseAmplitudeCurve& curve);
    int exportAtMaCurve(const AtMaCurve& curve);
    int exportSpsCurve(const SPSCurve& curve);
    int exportSnapshotSpectra(const Spectra& spectra, int index);
    int exportRegionSpectra(const Spectra& spectra, int index);

    bool isRunning() const { return m_running; }
    bool isOverwriteEnabled() const { return m_overwrite; }
    bool isRawExport() const { return m_rawExport; }
    bool isSotConcatenate() const { return m_sotConcatenate; }
    bool isSpsAverage() const { return m_spsAverage; }
    bool isCreatorInfoSuppressed() const { return m_suppressCreatorInfo; }
    Kestrelle::Session* getSession() const { return m_session; }
    void setSession(Kestrelle::Session* session) { m_session = session; }
    const Base::String& getTargetFolder() const { return m_targetFolder; }
    void setTargetFolder(const Base::String& folder) { m_targetFolder = folder; }
    const Base::String& getDisplayName() const { return m_displayName; }
    const Base::String& getVersion() const { return m_version; }
    const Base::String& getProducer() const { return m_producer; }
    int getTotalCount() const { return m_totalCount; }
    int getHandledCount() const { return m_handledCount; }

private:
    std::atomic<bool> m_running{false};
    bool m_overwrite = true;
    bool m_rawExport = false;
    bool m_sotConcatenate = true;
    bool m_spsAverage = false;
    bool m_suppressCreatorInfo = false;
    Kestrelle::Session* m_session = nullptr;
    Base::String m_displayName;
    Base::String m_version;
    Base::String m_producer;
    int m_totalCount = 0;
    int m_handledCount = 0;
    Base::String m_targetFolder;
};

}  // namespace PlugIn

#endif
