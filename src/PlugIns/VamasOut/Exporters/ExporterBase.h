#ifndef VAMASOUT_EXPORTERBASE_H
#define VAMASOUT_EXPORTERBASE_H

#include "Base/Core/String.h"
#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "PlugIns/VamasOut/Format/VamasFormat.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <streambuf>
#include <utility>

namespace Kestrelle {
class Session;
}

namespace PlugIn {

class BrickletInfo;

// The base of every VAMAS exporter: one object per export unit. It owns the experiment that the unit
// becomes, offers the fill operations that all exporter families share and saves the experiment as
// one file. An exporter lives on the plug-in's export thread only; the running flag it points to is
// cleared from another thread and read by the spectra exporters alone.
class ExporterBase {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    ExporterBase(Kestrelle::Session* session, bool* running);
    virtual ~ExporterBase();
    ExporterBase(const ExporterBase&) = delete;
    ExporterBase& operator=(const ExporterBase&) = delete;

    // makeOutputFileName without a running number, then saveExperiment; returns the name.
    virtual Base::String writeOutputFile(const BrickletInfo& info, const Base::String& targetDirectory,
                                         const Base::String& suffix, bool overwrite);
    // The full path of the file that writeOutputFile writes for the same arguments.
    virtual Base::String getOutputFileName(const BrickletInfo& info, const Base::String& targetDirectory,
                                           const Base::String& suffix, bool overwrite);
    // The record of the exported data: its technique tag and bricklet handle drive the fill operations.
    virtual const BrickletInfo& getBrickletInfo() const = 0;
    virtual void addExperimentComments(const Base::ESpConfigParameters& config);
    // Throws BrickletProcException for a slit code outside the tables, and Base::ValueException for a
    // slit text that is not a number.
    virtual void addBlockComments(VamasFormat::Block& block, const Base::ESpConfigParameters& config);
    // XPS, UPS, AES dir, ISS, tested in this order; otherwise the technique stays unset.
    virtual void setBlockTechnique(VamasFormat::Block& block);
    // The export time in local time, with the offset to GMT in force at that time.
    virtual void setBlockTimestamp(VamasFormat::Block& block);
    virtual void setAnalysisSource(VamasFormat::Block& block, const Base::ESpDEMScanParameters& parameters);
    virtual void setAnalysisSource(VamasFormat::Block& block, const Base::ESpESCAScanParameters& parameters);
    // Fills the experiment and ends with checkBlockTechniques; false when there is nothing to write.
    virtual bool exportData() = 0;

    // Export path of the bricklet + suffix + ("_" + number, for a number of 0 or more) + ".vms".
    Base::String makeOutputFileName(const BrickletInfo& info, const Base::String& targetDirectory,
                                    const Base::String& suffix, int runningNumber);
    // Has the session create the file (refusing an existing one without overwrite), then writes the
    // experiment into it. Every failure throws Base::Exception and leaves no file behind.
    void saveExperiment(const Base::String& fileName, bool overwrite);

    // Creating program, a blank, its version.
    Base::String getCreatorText(void* bricklet);
    // The creation time as "%Y.%m.%d".
    Base::String getAcquisitionDate(void* bricklet);
    // The clock's time as local time; tm_gmtoff carries the offset in force then.
    std::tm getCurrentLocalTime() const;
    double getLensMagnification(int lensMode) const;
    double getAnalysisWidthX() const { return VamasFormat::missingValue; }
    double getAnalysisWidthY() const { return VamasFormat::missingValue; }

    // (start, step) of the energies of a snapshot's n detector channels around the centre energy,
    // from the dispersion line (intercept, slope, in units of the pass energy) of the channel setup.
    static std::pair<double, double> getSnapshotEnergyAxis(int channelCount, double centreEnergy, double passEnergy,
                                                           double dispersionOffset, double dispersionSlope);
    template <class ChannelSetup>
    static std::pair<double, double> getSnapshotEnergyAxis(int channelCount, double centreEnergy, double passEnergy,
                                                           const ChannelSetup& setup)
    {
        return getSnapshotEnergyAxis(channelCount, centreEnergy, passEnergy, setup.dispersionOffset,
                                     setup.dispersionSlope);
    }

    // The system clock unless replaced (tests fix the export time with it).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    VamasFormat::Experiment& getExperiment() { return m_experiment; }
    const VamasFormat::Experiment& getExperiment() const { return m_experiment; }

    // Writes the experiment through the VAMAS stream into an open file buffer and flushes it. A write
    // that fails is traced and logged and throws Base::Exception "Error accessing the output file.";
    // the caller removes the file.
    static void writeExperiment(const VamasFormat::Experiment& experiment, std::streambuf& file);

protected:
    Kestrelle::Session* m_session;
    bool* m_running;
    VamasFormat::Experiment m_experiment;

private:
    Clock m_clock;
};

}  // namespace PlugIn

#endif
