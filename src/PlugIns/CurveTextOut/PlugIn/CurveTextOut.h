#ifndef CURVETEXTOUT_CURVETEXTOUT_H
#define CURVETEXTOUT_CURVETEXTOUT_H

// The export plug-in that writes the curves and electron-spectroscopy spectra of an export selection
// as XY text files. The session runs its export on the export thread, one at a time; `cancel` comes
// from another thread and only clears the running flag, which the run reads before each group object.

#include "Base/Core/String.h"
#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "Foundation/PlugIns/PlugInBase.h"
#include "PlugIns/Utilities/ESpData/CountedValues.h"

#include <atomic>
#include <string>
#include <vector>

namespace PlugIn {

class AtMaCurve;
class AxisInfo;
class BrickletInfo;
class PhaseAmplitudeCurve;
class SignalOverTimeCurve;
class Spectra;
class SPSCurve;
class UnspecificCurve;
struct ChannelCorrections;

class CurveTextOut : public virtual PlugInBase {
public:
    static const wchar_t* const overwriteKey;
    static const wchar_t* const deLogKey;
    static const wchar_t* const sotConcatenateKey;
    static const wchar_t* const spsAverageKey;

    CurveTextOut();

    void getInfo(std::wstring* name, std::wstring* version, std::wstring* producer) override;
    int getTypeCode() override { return 0; }
    void initialize() override { }
    void finalize() override { }
    // The export run: groups the selection, hands every curve and spectra object to its writer with
    // progress between them, then refuses what it cannot write. True unless an error ended the run.
    bool runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection) override;
    void cancel() override { m_running = false; }

    // Reads the configuration keys of a run into the flags.
    void readConfiguration();

    // Writes the composed text (lines ending in "\n") as the file of the bricklet: its export path,
    // "_" and the index when the index is 0 or more, ".txt"; lines end in CR LF on disk. A file that
    // cannot be created or written becomes a session message, and no partial file stays; false then.
    bool writeTextFile(const BrickletInfo& info, int fileIndex, const std::string& text);

    // The writers per kind of group object; the file index goes to writeTextFile.
    void exportUnspecificCurves(const UnspecificCurve& curve, int fileIndex);
    void exportPhaseAmplitudeCurve(const PhaseAmplitudeCurve& curve, int fileIndex);
    void exportAtMaCurve(const AtMaCurve& curve, int fileIndex);
    void exportSignalOverTimeCurve(const SignalOverTimeCurve& curve, int fileIndex);
    void exportSpsCurve(const SPSCurve& curve, int fileIndex);
    void exportRegionSpectra(const Spectra& spectra);
    void exportSnapshotSpectra(const Spectra& spectra);
    // One spectrum file: the acquisition header, then the energy table of a region (A), of
    // snapshots at several energies (B) or of single-energy snapshots (C). Throws
    // BrickletProcException "Invalid CAE/CRR value." for tables B and C without a positive pass
    // energy or retard ratio, "Invalid detector channel count." for table C without channels.
    void exportSpectra(const Spectra& spectra, const Base::ESpESCAScanParameters& parameters,
                       const ChannelCorrections& dispersion, const CountedValues& values, const AxisInfo* axisInfo,
                       bool multiEnergy);

    bool isRunning() const { return m_running; }
    bool isOverwriteEnabled() const { return m_overwrite; }
    bool isDeLog() const { return m_deLog; }
    bool isSotConcatenate() const { return m_sotConcatenate; }
    bool isSpsAverage() const { return m_spsAverage; }
    Kestrelle::Session* getSession() const { return m_session; }
    void setSession(Kestrelle::Session* session) { m_session = session; }
    const Base::String& getTargetFolder() const { return m_targetFolder; }
    void setTargetFolder(const Base::String& folder) { m_targetFolder = folder; }
    const Base::String& getDisplayName() const { return m_displayName; }
    const Base::String& getVersion() const { return m_version; }
    const Base::String& getProducer() const { return m_producer; }

private:
    // The metadata lines of a curve file from "# Sample" up to the data comments, in the ANSI code page.
    void appendMetadataLines(std::string& text, void* bricklet) const;
    // The channel unit, "V" for "dB_V" when converting back; sets deLog for the values.
    std::string readChannelUnit(void* bricklet, bool& deLog) const;
    void appendAtMaParameterLines(std::string& text, void* bricklet) const;
    void appendSpsHeaderLines(std::string& text, void* bricklet, double start, double step, int clocks,
                              bool mirrored) const;
    // One bricklet of a curve object loaded and written as a two-column table after header.
    std::string composeBrickletTable(const std::string& header, void* bricklet, const std::string& xTitle,
                                     const std::string& yTitle, std::size_t yWidthTextLength, double start, double step,
                                     long long turnRow, bool deLog, bool openingLines);
    std::string ansi(const std::wstring& text) const;

    std::atomic<bool> m_running{false};
    bool m_overwrite = true;
    bool m_spsAverage = true;
    bool m_sotConcatenate = true;
    bool m_deLog = true;
    Kestrelle::Session* m_session = nullptr;
    Base::String m_targetFolder;
    Base::String m_displayName;
    Base::String m_version;
    Base::String m_producer;
};

// The converted value of a channel in dB(V): 10^(v / 20).
double convertFromDecibelVolt(double value);

// Snapshot blocks in reverse order of acquisition: with S blocks of B = count / S values, new value
// B x i + j is old value count - B x (i + 1) + j; values after S x B become 0.0. S below 2 leaves
// the values unchanged.
void reverseSnapshotBlocks(std::vector<double>& values, long long blockCount);

}  // namespace PlugIn

#endif
