/*
 * Drives one export run from the host's selection to the written files. runExport stores the
 * session and target directory, has the selection sorted into groups and passes the exportable
 * items to exportUnit, which builds an exporter through a callback, lets it compute, writes its
 * file and moves the progress on. Errors have two levels: a Base::Exception inside exportUnit
 * costs one unit and becomes a session message, while an exception that escapes it ends the run
 * with a false result. The exporters get the address of m_running, so the flag that stops the
 * dispatch loops also reaches them. The helpers rely on the members that runExport sets first.
 */
#include "PlugIns/VamasOut/PlugIn/VamasOut.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Integer.h"
#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"
#include "PlugIns/VamasOut/Maps/RawMapsExporter.h"
#include "PlugIns/VamasOut/MultiPoint/SnapshotMultiPointExport.h"
#include "PlugIns/VamasOut/MultiPoint/SweepMultiPointExporter.h"
#include "PlugIns/VamasOut/PeakBackground/PBRawMultiPointExporter.h"
#include "PlugIns/VamasOut/Spectra/SnapshotExporter.h"
#include "PlugIns/VamasOut/Spectra/SweepExporter.h"

#include <algorithm>
#include <cmath>

#ifndef VAMASOUT_DISPLAY_NAME
#define VAMASOUT_DISPLAY_NAME L"VamasOut"
#endif
#ifndef VAMASOUT_VERSION
#define VAMASOUT_VERSION L"v145102"
#endif
#ifndef VAMASOUT_PRODUCER
#define VAMASOUT_PRODUCER L"Tavora"
#endif

#ifdef VAMASOUT_WRITTEN_FILE_HOOK
// The declaration stands outside namespace PlugIn, so the function that the build names has to be
// defined in the global namespace.
void VAMASOUT_WRITTEN_FILE_HOOK(const Base::String& fileName);
#endif

namespace PlugIn {

namespace {

const char* const vamasOutUnit = "VamasOut";
// Prefix for an error that ended the whole run; exportUnit words its messages differently and
// names the data file of the unit.
const wchar_t* const exportErrorText = L"The following error has been encountered during export: ";
const wchar_t* const unknownErrorText = L"Unknown error when exporting data!";

// A unit that fails its test ends the whole export: the report, then Base::Exception with the text.
[[noreturn]] void failUnitTest(const wchar_t* text, int line)
{
    // The line comes from the caller's __LINE__, so the report points at the check that failed and
    // not at this helper.
    reportInternalError(text, text, line, vamasOutUnit);
    throw Base::Exception(text);
}

// The data file of a unit's first bricklet, empty for a unit without one.
std::wstring dataFileOf(Kestrelle::Session* session, const BrickletInfo* info)
{
    // A null record is allowed because callers pass on what firstOf found. The empty result shows
    // up as "><" in their messages.
    if (info == nullptr || info->getBricklet() == nullptr) {
        return std::wstring();
    }
    return session->getResultDataFileSpec(info->getBricklet());
}

const BrickletInfo* firstOf(const Spectra& spectra)
{
    // The count is tested before entry 0 is asked for; null stands for an empty group.
    return spectra.getBrickletCount() == 0 ? nullptr : spectra.getBrickletInfo(0);
}

// Looks at the set's first Spectra only: if that one is empty, the result is null even when a
// later one holds bricklets, and the callers then treat the set as invalid.
const BrickletInfo* firstOf(const RegionMultiPointSet& set)
{
    const Spectra* first = set.getSpectras().empty() ? nullptr : set.getSpectra(0);
    return first == nullptr ? nullptr : firstOf(*first);
}

}  // namespace

const wchar_t* const VamasOut::overwriteKey = L"Main.PlugIns.OverwriteExportFiles";

VamasOut::VamasOut() : m_displayName(VAMASOUT_DISPLAY_NAME), m_version(VAMASOUT_VERSION), m_producer(VAMASOUT_PRODUCER)
{
}

VamasOut::~VamasOut() = default;

void VamasOut::getInfo(std::wstring* name, std::wstring* version, std::wstring* producer)
{
    *name = m_displayName;
    *version = m_version;
    *producer = m_producer;
}

void VamasOut::cancel()
{
    // The release store pairs with the acquire load in isRunning. A unit that is already being
    // exported is not interrupted from here. A call that comes before runExport raises the flag
    // has no effect, because runExport sets it to true.
    __atomic_store_n(&m_running, false, __ATOMIC_RELEASE);
}

bool VamasOut::isRunning() const
{
    return __atomic_load_n(&m_running, __ATOMIC_ACQUIRE);
}

void VamasOut::handleWrittenFile(const Base::String& fileName)
{
#ifdef VAMASOUT_WRITTEN_FILE_HOOK
    VAMASOUT_WRITTEN_FILE_HOOK(fileName);
#else
    (void)fileName;
#endif
}

// Units run group by group in a fixed order, and the refusals of whole kinds follow as messages.
// The result tells only whether an exception ended the run: units that failed on their own,
// refused objects and a cancelled run still give true.
bool VamasOut::runExport(Kestrelle::Session* session, std::wstring targetDirectory, void* selection)
{
    bool result = true;
    if (session == nullptr) {
        const Base::String text = L"Invalid session pointer. - line " + Base::Integer(__LINE__).toString() + L" in " +
            Base::String(getSourceFileName(__FILE__), false);
        // Logged as well as thrown, since there is no session that could take a message.
        BASE_ERRLOG(::getPackageName(), Base::Error, static_cast<const std::wstring&>(text));
        throw Base::Exception(text);
    }
    // The session must be stored before the first showProgress, which reports through m_session,
    // and before the exporters are created with it.
    m_session = session;
    m_targetDirectory = targetDirectory;
    // Raised before the try block and lowered after both handlers, so isRunning gives false again
    // however the run ended.
    __atomic_store_n(&m_running, true, __ATOMIC_RELEASE);
    try {
        // Inside the handlers: no exception but the one of a null session leaves the export.
        m_overwrite = Base::Configuration::getInstance().getBoolValue(overwriteKey, true);
        session->clearMessages();
        // The groups below are a reference obtained through this manager, so it has to live until
        // the last loop and the refusal table are done.
        BrickletManager manager(session, selection);
        const BrickletGroups& groups = sortSelection(manager);
        // The 2D images count as units although they are refused, because refuse2DESp advances the
        // progress too. The kinds refused through the table further down are not counted and do
        // not move the progress.
        m_unitCount =
            static_cast<int>(groups.sweepSpectras.size() + groups.snapshotSpectras.size() + groups.espImages.size() +
                             groups.esp2DImages.size() + groups.pbMultiPoints.size() +
                             groups.sweepMultiPointSets.size() + groups.snapshotMultiPointSets.size());
        const bool anyUnit = m_unitCount > 0;
        if (anyUnit) {
            // Divided only when there is a unit, which rules out a zero divisor. Eight units give
            // steps of 12.5, shown as 12, 25, 37 and so on.
            m_progressStep = 100.0 / m_unitCount;
            m_progress = 0.0;
            showProgress();
        }
        // Every unit starts only while the export has not been cancelled; the refusals come anyway.
        for (const Spectra& spectra : groups.sweepSpectras) {
            if (isRunning()) {
                exportRegionSpectra(spectra);
            }
        }
        for (const Spectra& spectra : groups.snapshotSpectras) {
            if (isRunning()) {
                exportSnapshotSpectra(spectra);
            }
        }
        for (const BrickletItem& element : groups.espImages) {
            if (isRunning()) {
                exportMap(element);
            }
        }
        for (const BrickletItem& element : groups.esp2DImages) {
            refuse2DESp(*element.getBrickletInfo());
        }
        for (const PBMultiPointItem& element : groups.pbMultiPoints) {
            if (isRunning()) {
                exportPathSpectroscopy(element);
            }
        }
        for (const RegionMultiPointSet& set : groups.sweepMultiPointSets) {
            if (isRunning()) {
                exportRegionMultiPointSet(set);
            }
        }
        for (const RegionMultiPointSet& set : groups.snapshotMultiPointSets) {
            if (isRunning()) {
                exportSnapshotMultiPointSet(set);
            }
        }

        // One message per kind, however many objects of it were selected: five '2D SPM' images
        // give a single line. The 2D images handled by refuse2DESp get one message per object
        // instead.
        const std::pair<bool, const wchar_t*> refusals[] = {
            {groups.spsCurves.getBrickletCount() > 0, L"Data objects of type 'SPM Spectroscopy' are not handled!"},
            {groups.atmaCurves.getBrickletCount() > 0, L"Data objects of type 'Atom Manipulation' are not handled!"},
            {groups.signalOverTimeCurves.getBrickletCount() > 0,
             L"Data objects of type 'Signal Over Time' are not handled!"},
            {groups.phaseAmplitudeCurves.getBrickletCount() > 0,
             L"Data objects of type 'Phase/Amplitude Curve' are not handled!"},
            {groups.unspecificCurves.getBrickletCount() > 0, L"Data objects of type 'Curve' are not handled!"},
            {!groups.spmImages.empty(), L"Data objects of type '2D SPM' are not handled!"},
            {!groups.volumeCitsData.empty(), L"Data objects of type 'Volume CITS' are not handled!"},
            {!groups.unsupportedBricklets.empty(), L"Data objects of unknown type are not handled!"}};
        for (const auto& refusal : refusals) {
            if (refusal.first) {
                session->addMessage(refusal.second);
            }
        }
        if (anyUnit) {
            // Every unit visited: the export is complete, whatever the sum of the steps rounded to.
            if (isRunning()) {
                // After a cancel the progress stays where the last finished unit left it: with
                // four units, none of them a refused 2D image, and a cancel during the second, it
                // stops at 50.
                m_progress = 100.0;
            }
            showProgress();
        }
    } catch (const Base::Exception& exception) {
        // Reached by failUnitTest and by errors while sorting. The units after the failing one are
        // not exported; files written before it are left in place.
        session->addMessage(exportErrorText + static_cast<const std::wstring&>(exception.getMessage()));
        result = false;
    } catch (...) {
        // Exceptions outside the Base::Exception family, such as std::bad_alloc, also pass
        // exportUnit's handler and therefore end the run here.
        session->addMessage(unknownErrorText);
        result = false;
    }
    __atomic_store_n(&m_running, false, __ATOMIC_RELEASE);
    return result;
}

const BrickletGroups& VamasOut::sortSelection(BrickletManager& manager)
{
    return *manager.run();
}

void VamasOut::showProgress()
{
    // Truncated and not rounded, so 99.9 is shown as 99 and 100 appears only once it is reached.
    // The bounds keep the shown value within 0 to 100.
    const double shown = std::min(100.0, std::max(0.0, std::trunc(m_progress)));
    m_session->showWorkInProgress(static_cast<int>(shown));
}

void VamasOut::advanceProgress()
{
    // The steps are rounded doubles, so their sum could pass 100 slightly; the minimum stops it
    // there.
    m_progress = std::min(100.0, m_progress + m_progressStep);
    showProgress();
}

// Calls create inside the try block, so a failure to build the exporter is handled like a failed
// export. When exportData gives false, no file and no message result, but the unit still counts as
// done.
template <class Create> void VamasOut::exportUnit(const BrickletInfo* first, Create create)
{
    showProgress();
    try {
        const std::unique_ptr<ExporterBase> exporter = create();
        if (exporter->exportData()) {
            // A unit without a first bricklet has nothing to name its file after: the base refuses it.
            const BrickletInfo& info = first != nullptr ? *first : exporter->getBrickletInfo();
            exporter->writeOutputFile(info, m_targetDirectory, Base::String(), m_overwrite);
            // The arguments must stay the same as those of writeOutputFile above, or the reported
            // name could differ from the written file's. A write that throws skips this call.
            handleWrittenFile(exporter->getOutputFileName(info, m_targetDirectory, Base::String(), m_overwrite));
        }
    } catch (const Base::Exception& exception) {
        // first may be null here, as for a map element without a record; the message then has an
        // empty path.
        m_session->addMessage(L"Error when trying to export >" + dataFileOf(m_session, first) + L"<: " +
                              static_cast<const std::wstring&>(exception.getMessage()));
    }
    // Stands after the handler so that failed units advance the progress as well; otherwise the
    // steps would not add up to the unit count.
    advanceProgress();
}

void VamasOut::exportRegionSpectra(const Spectra& spectra)
{
    // Tested before exportUnit is entered, because its handler would turn the exception into a
    // message for this unit alone. Here it ends the whole run.
    if (spectra.getBrickletCount() == 0) {
        failUnitTest(L"No sweeps available.", __LINE__);
    }
    exportUnit(firstOf(spectra), [&] { return createSweepExporter(spectra); });
}

void VamasOut::exportSnapshotSpectra(const Spectra& spectra)
{
    if (spectra.getBrickletCount() == 0) {
        failUnitTest(L"Invalid number of sweeps.", __LINE__);
    }
    exportUnit(firstOf(spectra), [&] { return createSnapshotExporter(spectra); });
}

void VamasOut::exportMap(const BrickletItem& element)
{
    // An element without a record passes null as first; createMapsExporter then throws inside
    // exportUnit, so only this unit is lost. The explicit return type turns the pointer into one
    // to the base class.
    exportUnit(element.getBrickletInfo(),
               [&]() -> std::unique_ptr<ExporterBase> { return createMapsExporter(element); });
}

void VamasOut::exportPathSpectroscopy(const PBMultiPointItem& element)
{
    exportUnit(element.getBrickletInfo(), [&]() -> std::unique_ptr<ExporterBase> { return createPBExporter(element); });
}

void VamasOut::exportRegionMultiPointSet(const RegionMultiPointSet& set)
{
    // One test covers a set without spectra, a null or empty first Spectra and a missing first
    // record.
    if (firstOf(set) == nullptr) {
        failUnitTest(L"Invalid number of spectras/sweeps.", __LINE__);
    }
    exportUnit(firstOf(set), [&] { return createSweepMultiPointExporter(set); });
}

void VamasOut::exportSnapshotMultiPointSet(const RegionMultiPointSet& set)
{
    if (firstOf(set) == nullptr) {
        failUnitTest(L"Invalid number of spectras/sweeps.", __LINE__);
    }
    exportUnit(firstOf(set), [&] { return createSnapshotMultiPointExporter(set); });
}

void VamasOut::refuse2DESp(const BrickletInfo& info)
{
    // The path as the ANSI text holds it, each byte taken back as one character.
    const std::string ansi = Kestrelle::unicodeToAnsi(dataFileOf(m_session, &info));
    std::wstring path;
    for (const char byte : ansi) {
        // The step through unsigned char keeps bytes above 127 positive: 0xE4 becomes character
        // 228, while a signed char would widen to a negative number first.
        path.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    }
    const std::wstring text = L"Data object >" + path + L"< could not be exported because its type is unsupported.";
    BASE_ERRLOG(::getPackageName(), Base::Warning, text);
    m_session->addMessage(text);
    // This unit never goes through exportUnit, so it has to take its own progress step.
    advanceProgress();
}

std::unique_ptr<ExporterBase> VamasOut::createSweepExporter(const Spectra& spectra)
{
    // The exporter receives bare pointers to the group and the flag. Both outlive it, because
    // exportUnit destroys the exporter before the unit ends.
    return std::make_unique<SweepExporter>(&spectra, m_session, &m_running);
}

std::unique_ptr<ExporterBase> VamasOut::createSnapshotExporter(const Spectra& spectra)
{
    return std::make_unique<SnapshotExporter>(&spectra, m_session, &m_running);
}

std::unique_ptr<ExporterBase> VamasOut::createSweepMultiPointExporter(const RegionMultiPointSet& set)
{
    return std::make_unique<SweepMultiPointExporter>(&set, m_session, &m_running);
}

std::unique_ptr<ExporterBase> VamasOut::createSnapshotMultiPointExporter(const RegionMultiPointSet& set)
{
    return std::make_unique<SnapshotMultiPointExport>(&set, m_session, &m_running);
}

std::unique_ptr<MapsExporter> VamasOut::createMapsExporter(const BrickletItem& element)
{
    const BrickletInfo* info = element.getBrickletInfo();
    if (info == nullptr) {
        throwVamasOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.", __LINE__,
                           vamasOutUnit);
    }
    std::unique_ptr<MapsExporter> exporter;
    // Asked only after the null check above. Image maps get the raw exporter, and whatever else
    // was sorted into this group gets the general one.
    if (info->isESpImageMap()) {
        exporter = std::make_unique<RawMapsExporter>(&element, m_session, &m_running);
    } else {
        exporter = std::make_unique<MapsExporter>(&element, m_session, &m_running);
    }
    if (exporter == nullptr) {
        throwVamasOutError(L"Error when creating maps exporter.", L"Unable to create exporter.", __LINE__,
                           vamasOutUnit);
    }
    return exporter;
}

std::unique_ptr<PBMultiPointExport> VamasOut::createPBExporter(const PBMultiPointItem& element)
{
    const BrickletInfo* info = element.getBrickletInfo();
    if (info == nullptr) {
        throwVamasOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.", __LINE__,
                           vamasOutUnit);
    }
    std::unique_ptr<PBMultiPointExport> exporter;
    // The choice has to agree with PBRawMultiPointExporter::exportData, which throws for a
    // bricklet of another kind.
    if (info->isRawPathSpectroscopy()) {
        exporter = std::make_unique<PBRawMultiPointExporter>(&element, m_session, &m_running);
    } else {
        exporter = std::make_unique<PBMultiPointExport>(&element, m_session, &m_running);
    }
    if (exporter == nullptr) {
        throwVamasOutError(L"Error when creating the peak/background multipoint exporter.",
                           L"Unable to create exporter.", __LINE__, vamasOutUnit);
    }
    return exporter;
}

}  // namespace PlugIn
