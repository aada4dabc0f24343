#ifndef MULTIPAKOUT_MULTIPAKOUT_H
#define MULTIPAKOUT_MULTIPAKOUT_H

// The export plug-in that writes the electron-spectroscopy bricklets of a selection as MultiPak
// files: sweep groups as ".spe", snapshot groups as ".pro", line scans and peak/background multipoint
// data as ".lin", images as ".map". The session runs its export on the export thread, one at a time;
// `cancel` comes from another thread and only clears the running flag, which the dispatcher reads
// before every unit and the spectra exporters at their start.

#include "Base/Core/String.h"
#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "Foundation/PlugIns/PlugInBase.h"

#include <functional>
#include <memory>
#include <string>

namespace PlugIn {

struct BrickletGroups;
class BrickletInfo;
class BrickletItem;
class BrickletManager;
class ExporterBase;
class MapsExporter;
class PBMultiPointExporter;
class PBMultiPointItem;
class PBRawMultiPointExporter;
class RawMapsExporter;
class RegionMultiPointExporter;
class RegionMultiPointSet;
class Spectra;
class SpectraExporter;

class MultiPakOut : public virtual PlugInBase {
public:
    static const wchar_t* const overwriteKey;

    MultiPakOut();
    ~MultiPakOut() override;

    void getInfo(std::wstring* name, std::wstring* version, std::wstring* producer) override;
    int getTypeCode() override { return 0; }
    void initialize() override { }
    void finalize() override { }
    // The export of the selection into the folder; false when the export as a whole failed (its
    // message says why), true also when kinds were refused or single units failed.
    bool runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection) override;
    void cancel() override;

    bool isRunning() const;
    bool isOverwriteEnabled() const { return m_overwrite; }
    Kestrelle::Session* getSession() const { return m_session; }
    const Base::String& getTargetFolder() const { return m_targetFolder; }
    int getUnitCount() const { return m_unitCount; }

    // The exporters of the units; a test replaces them to watch or break them.
    virtual std::unique_ptr<SpectraExporter> createSweepExporter(const Spectra* spectra);
    virtual std::unique_ptr<SpectraExporter> createSnapshotExporter(const Spectra* spectra);
    virtual std::unique_ptr<RegionMultiPointExporter> createSweepLineExporter(const RegionMultiPointSet* set);
    virtual std::unique_ptr<RegionMultiPointExporter> createSnapshotLineExporter(const RegionMultiPointSet* set);
    virtual std::unique_ptr<MapsExporter> createMapsExporter(const BrickletItem* item);
    virtual std::unique_ptr<MapsExporter> createRawMapsExporter(const BrickletItem* item);
    virtual std::unique_ptr<PBMultiPointExporter> createPBExporter(const PBMultiPointItem* item);
    virtual std::unique_ptr<PBRawMultiPointExporter> createPBRawExporter(const PBMultiPointItem* item);
    // The acquisition settings of a SEM/SAM image, read by its processor; one file per set.
    virtual void readMapParameters(const BrickletItem& item, Base::ESpDEMScanParameters& parameters);
    // The groups of the selection, from the bricklet manager.
    virtual const BrickletGroups& sortSelection(BrickletManager& manager);
    // The flag every exporter is given.
    bool* getRunningFlag() { return &m_running; }

private:
    void exportRegionSpectra(const Spectra& spectra);
    void exportSnapshotSpectra(const Spectra& spectra);
    void exportRawMap(const BrickletItem& item);
    void exportMap(const BrickletItem& item);
    void exportPathSpectroscopy(const PBMultiPointItem& item);
    void exportRegionMultiPointSet(const RegionMultiPointSet& set, bool snapshots);
    void refuseBricklet(const BrickletInfo& info);

    // Runs one unit's work inside its handlers: an exception becomes the unit's message, named after
    // the bricklet, and the export goes on.
    void runUnit(const BrickletInfo& first, const std::function<void()>& work);
    void writeFiles(ExporterBase& exporter, const BrickletInfo& info, const Base::String& suffix,
                    const wchar_t* extension);
    // The progress truncated and at most 100.
    void showProgress(double progress);
    void advance();

    Kestrelle::Session* m_session = nullptr;
    Base::String m_displayName;
    Base::String m_version;
    Base::String m_producer;
    Base::String m_targetFolder;
    void* m_selection = nullptr;
    // Written by the export and by `cancel` from another thread, read by the exporters through its
    // address: accessed atomically only.
    bool m_running = false;
    double m_progress = 0.0;
    int m_unitCount = 0;
    double m_progressStep = 0.0;
    bool m_overwrite = true;
};

}  // namespace PlugIn

#endif
