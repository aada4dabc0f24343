#ifndef VAMASOUT_VAMASOUT_H
#define VAMASOUT_VAMASOUT_H

// The VAMAS export plug-in: sorts an export selection into groups, runs one exporter per export unit
// (a sweep group, a snapshot sequence, a map, a Path Spectroscopy bricklet or a multipoint set), and
// refuses the kinds it does not write with session messages. The session runs its export on the
// export thread, one at a time; `cancel` comes from another thread and only clears the running flag,
// which the dispatch reads before each unit and the spectra exporters when they start.
//
// The same sources make further builds of the plug-in (another display name, a hook for every
// written file): the compile definitions VAMASOUT_DISPLAY_NAME, VAMASOUT_VERSION and VAMASOUT_PRODUCER
// (wide string literals) replace the texts of getInfo, and VAMASOUT_WRITTEN_FILE_HOOK names a function
// `void (const Base::String& fileName)` that handleWrittenFile calls.

#include "Base/Core/String.h"
#include "Foundation/PlugIns/PlugInBase.h"

#include <memory>
#include <string>

namespace PlugIn {

class BrickletInfo;
class BrickletItem;
class BrickletManager;
struct BrickletGroups;
class ExporterBase;
class MapsExporter;
class PBMultiPointExport;
class PBMultiPointItem;
class RegionMultiPointSet;
class Spectra;

class VamasOut : public virtual PlugInBase {
public:
    static const wchar_t* const overwriteKey;

    VamasOut();
    ~VamasOut() override;
    VamasOut(const VamasOut&) = delete;
    VamasOut& operator=(const VamasOut&) = delete;

    void getInfo(std::wstring* name, std::wstring* version, std::wstring* producer) override;
    int getTypeCode() override { return 0; }
    void initialize() override { }
    void finalize() override { }
    // The export: true unless an error ended it. A null session throws Base::Exception before anything
    // is stored.
    bool runExport(Kestrelle::Session* session, std::wstring targetDirectory, void* selection) override;
    void cancel() override;

    bool isRunning() const;
    bool isOverwriteEnabled() const { return m_overwrite; }
    Kestrelle::Session* getSession() const { return m_session; }
    const Base::String& getTargetDirectory() const { return m_targetDirectory; }
    const Base::String& getDisplayName() const { return m_displayName; }

protected:
    // The full path of every file that an exporter wrote, once, right after it was written.
    virtual void handleWrittenFile(const Base::String& fileName);

    // The groups of the selection: what the manager's run gives.
    virtual const BrickletGroups& sortSelection(BrickletManager& manager);

    // The exporters of the units; a test may put others in their place. The two factories of a
    // map and of a Path Spectroscopy bricklet choose by the bricklet's kind and throw
    // VamasOut_Exception for an element without bricklet record.
    virtual std::unique_ptr<ExporterBase> createSweepExporter(const Spectra& spectra);
    virtual std::unique_ptr<ExporterBase> createSnapshotExporter(const Spectra& spectra);
    virtual std::unique_ptr<MapsExporter> createMapsExporter(const BrickletItem& element);
    virtual std::unique_ptr<PBMultiPointExport> createPBExporter(const PBMultiPointItem& element);
    virtual std::unique_ptr<ExporterBase> createSweepMultiPointExporter(const RegionMultiPointSet& set);
    virtual std::unique_ptr<ExporterBase> createSnapshotMultiPointExporter(const RegionMultiPointSet& set);

    bool* getRunningFlag() { return &m_running; }

private:
    void exportRegionSpectra(const Spectra& spectra);
    void exportSnapshotSpectra(const Spectra& spectra);
    void exportMap(const BrickletItem& element);
    void exportPathSpectroscopy(const PBMultiPointItem& element);
    void exportRegionMultiPointSet(const RegionMultiPointSet& set);
    void exportSnapshotMultiPointSet(const RegionMultiPointSet& set);
    // Runs the unit's exporter and writes its file; a Base::Exception becomes the unit's message.
    template <class Create> void exportUnit(const BrickletInfo* first, Create create);
    void refuse2DESp(const BrickletInfo& info);
    void showProgress();
    void advanceProgress();

    // Shared with `cancel`, which clears it from another thread: read and written atomically.
    bool m_running = false;
    Kestrelle::Session* m_session = nullptr;
    Base::String m_targetDirectory;
    Base::String m_displayName;
    Base::String m_version;
    Base::String m_producer;
    double m_progress = 0.0;
    int m_unitCount = 0;
    double m_progressStep = 0.0;
    bool m_overwrite = true;
};

}  // namespace PlugIn

#endif
