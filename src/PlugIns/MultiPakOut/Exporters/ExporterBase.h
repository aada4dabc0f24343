#ifndef MULTIPAKOUT_EXPORTERBASE_H
#define MULTIPAKOUT_EXPORTERBASE_H

#include "Base/Core/String.h"
#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "PlugIns/MultiPakOut/Format/MultiPakFile.h"

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace Kestrelle {
class Session;
}

namespace PlugIn {

class BrickletInfo;

// The base of every MultiPak exporter: one object per export unit. It owns the file or files that the
// unit becomes, offers the header fillers that all exporter families share and writes the files under
// names derived from the exported bricklet. An exporter lives on the plug-in's export thread only; the
// running flag it points to is cleared from another thread and read by the spectra exporters alone.
class ExporterBase {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    ExporterBase(Kestrelle::Session* session, bool* running);
    virtual ~ExporterBase();
    ExporterBase(const ExporterBase&) = delete;
    ExporterBase& operator=(const ExporterBase&) = delete;

    // Without extra files the embedded file under the name without a running number; otherwise extra
    // file i under running number i + 1 and the embedded file not at all. A failure stops the loop and
    // throws; files written before stay. Returns the names written.
    virtual std::vector<Base::String> writeOutputFiles(const BrickletInfo& info, const Base::String& targetDirectory,
                                                       const Base::String& suffix, const Base::String& extension,
                                                       bool overwrite);
    // The record and the bricklet handle of the exported data object.
    virtual const BrickletInfo& getBrickletInfo() const = 0;
    virtual void* getBricklet() const = 0;

    // Export path of the bricklet + suffix + ("_" + number, for a number of 0 or more) + extension.
    Base::String makeOutputFileName(const BrickletInfo& info, const Base::String& targetDirectory,
                                    const Base::String& suffix, const Base::String& extension, int runningNumber);
    // Refuses a file without its mandatory fields or whose descriptors do not tile its data before
    // anything is created; then has the session create the file (refusing an existing one without
    // overwrite) and writes it. A failure throws Base::Exception "Unable to create output file >"
    // name "<: " reason, and leaves no file behind.
    void writeFile(const Base::String& fileName, bool overwrite, const MultiPakFile& file);

    static void prependFileDesc(MultiPakHeader& header, const Base::String& text);
    // "P -", "B -", "B1 -", "B2 -", "P-B -", "(P-B)/B -", "(P-B)/(P+B) -" for the kinds 0 to 6.
    static void prependFileDescKind(MultiPakHeader& header, int resultKind);
    void setXraySourceFields(MultiPakHeader& header, const Base::ESpDEMScanParameters& parameters) const;
    void setXraySourceFieldsWatt(MultiPakHeader& header, const Base::ESpESCAScanParameters& parameters) const;
    void setEBeamFields(MultiPakHeader& header, const Base::ESpConfigParameters& config) const;
    static void setStagePosition(MultiPakHeader& header, const Base::ESpConfigParameters& config);
    // Creation comment, data comments (also into "FileDesc", which stops growing past 255 characters),
    // source and spectrometer comments, aperture or entrance slit, exit slit, source angles, dead time
    // and the source's own settings.
    void addComments(MultiPakHeader& header, const Base::ESpConfigParameters& config) const;

    Base::String getSoftwareVersion(void* bricklet) const;
    // The clock's date in local time, "%Y %m %d".
    Base::String getFileDate() const;
    Base::String getAcquisitionDate(void* bricklet) const;
    // The account name of the bricklet's creator.
    Base::String getOperator(void* bricklet) const;
    // The result file's name with its extension.
    Base::String getAcqFilename(void* bricklet) const;

    // Copies of the descriptors, each with its data offset after the descriptors and the blocks before
    // it. The binary header must hold the descriptor count.
    static void setRegionDataOffsets(MultiPakFile& file, const std::vector<MultiPakRegionDescriptor>& descriptors);
    // 1, n, n x 96, 16.
    static void setBinaryHeaderWords(MultiPakFile& file, int descriptorCount);

    // The system clock unless replaced (tests fix the export time with it).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    MultiPakFile& getFile() { return m_file; }
    const MultiPakFile& getFile() const { return m_file; }
    std::vector<MultiPakFile>& getExtraFiles() { return m_extraFiles; }

    // Writes the file into an open binary file buffer; false when a write failed.
    static bool writeToBuffer(const MultiPakFile& file, std::streambuf& buffer);

protected:
    Kestrelle::Session* m_session;
    bool* m_running;
    MultiPakFile m_file;
    std::vector<MultiPakFile> m_extraFiles;

private:
    Clock m_clock;
};

}  // namespace PlugIn

#endif
