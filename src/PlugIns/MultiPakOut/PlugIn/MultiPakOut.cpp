/*
 * Exports a selection of bricklets as files in a target folder. runExport sorts the selection into
 * groups, counts the units and passes them to the export methods, which create an exporter, let it
 * calculate and write files only if it delivered something. A failure inside runUnit becomes a
 * session message and the next unit follows, while a failed test outside it ends the whole export.
 * Session, folder, overwrite choice, running flag and progress are shared members that runExport
 * sets, so the other steps depend on it having started.
 */
#include "PlugIns/MultiPakOut/PlugIn/MultiPakOut.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Integer.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/Maps/MapsExporter.h"
#include "PlugIns/MultiPakOut/MultiPoint/SnapshotMultiPointExport.h"
#include "PlugIns/MultiPakOut/MultiPoint/SweepMultiPointExporter.h"
#include "PlugIns/MultiPakOut/PeakBackground/PBMultiPointExporter.h"
#include "PlugIns/MultiPakOut/Spectra/SnapshotExporter.h"
#include "PlugIns/MultiPakOut/Spectra/SweepExporter.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"

#include <algorithm>
#include <cmath>

namespace PlugIn {

namespace {

const char* const multiPakOutUnit = "MultiPakOut";

// The units of the five passes over processed peak/background data: result kind and name suffix.
struct PeakBackgroundPass {
    int kind;
    const wchar_t* suffix;
};
// The passes run in this order, each with its own file suffix; the single backgrounds, kinds 2 and
// 3, have none. The kind goes to exportData, which scales 0 to 4 to counts per second, so the
// first three passes give rates and the last two give quotients.
constexpr PeakBackgroundPass peakBackgroundPasses[] = {
    {0, L"_p"}, {1, L"_B"}, {4, L"_P minus B"}, {5, L"_P minus B over B"}, {6, L"_P minus B over P plus B"}};

// A failed test of a unit: reported, then thrown to the export-level handler.
[[noreturn]] void failUnitTest(const wchar_t* text, int line)
{
    // The line and the unit go into the report, because the exception carries nothing but the
    // text.
    reportInternalError(text, text, line, multiPakOutUnit);
    throw Base::Exception(text);
}

}  // namespace

const wchar_t* const MultiPakOut::overwriteKey = L"Main.PlugIns.OverwriteExportFiles";

MultiPakOut::MultiPakOut() : m_displayName(L"MultiPakOut"), m_version(L"v145001"), m_producer(L"Tavora")
{
}

MultiPakOut::~MultiPakOut() = default;

// All three pointers are written through, so the caller has to pass valid strings.
void MultiPakOut::getInfo(std::wstring* name, std::wstring* version, std::wstring* producer)
{
    *name = m_displayName;
    *version = m_version;
    *producer = m_producer;
}

// Only asks for a stop, and can do so from another thread: the atomic store pairs with the atomic
// load in isRunning. The unit loop tests the flag before it starts the next unit, and the
// exporters are given the address of the same flag.
void MultiPakOut::cancel()
{
    __atomic_store_n(&m_running, false, __ATOMIC_RELEASE);
}

bool MultiPakOut::isRunning() const
{
    return __atomic_load_n(&m_running, __ATOMIC_ACQUIRE);
}

// Like the other create methods, this hands over the current session and the address of m_running.
// It therefore belongs inside a running export, and the exporter must not be used after this
// object is gone.
std::unique_ptr<SpectraExporter> MultiPakOut::createSweepExporter(const Spectra* spectra)
{
    return std::make_unique<SweepExporter>(spectra, m_session, &m_running);
}

std::unique_ptr<SpectraExporter> MultiPakOut::createSnapshotExporter(const Spectra* spectra)
{
    return std::make_unique<SnapshotExporter>(spectra, m_session, &m_running);
}

std::unique_ptr<RegionMultiPointExporter> MultiPakOut::createSweepLineExporter(const RegionMultiPointSet* set)
{
    return std::make_unique<SweepMultiPointExporter>(set, m_session, &m_running);
}

std::unique_ptr<RegionMultiPointExporter> MultiPakOut::createSnapshotLineExporter(const RegionMultiPointSet* set)
{
    return std::make_unique<SnapshotMultiPointExport>(set, m_session, &m_running);
}

std::unique_ptr<MapsExporter> MultiPakOut::createMapsExporter(const BrickletItem* item)
{
    return std::make_unique<MapsExporter>(item, m_session, &m_running);
}

std::unique_ptr<MapsExporter> MultiPakOut::createRawMapsExporter(const BrickletItem* item)
{
    return std::make_unique<RawMapsExporter>(item, m_session, &m_running);
}

std::unique_ptr<PBMultiPointExporter> MultiPakOut::createPBExporter(const PBMultiPointItem* item)
{
    return std::make_unique<PBMultiPointExporter>(item, m_session, &m_running);
}

std::unique_ptr<PBRawMultiPointExporter> MultiPakOut::createPBRawExporter(const PBMultiPointItem* item)
{
    return std::make_unique<PBRawMultiPointExporter>(item, m_session, &m_running);
}

// Assigns the parameters to the caller's object, as the processor ends with this call.
void MultiPakOut::readMapParameters(const BrickletItem& item, Base::ESpDEMScanParameters& parameters)
{
    ESpImageProcessor processor(m_session, &item);
    parameters = processor.getDEMScanParameters();
}

const BrickletGroups& MultiPakOut::sortSelection(BrickletManager& manager)
{
    return *manager.run();
}

// Decimals are cut off, so 62.5 shows as 62, and sums above 100 are held at 100.
void MultiPakOut::showProgress(double progress)
{
    m_session->showWorkInProgress(std::min(100, static_cast<int>(progress)));
}

// Changes the stored value only; the display follows when the next unit calls showProgress or the
// export ends.
void MultiPakOut::advance()
{
    m_progress += m_progressStep;
}

// Without a session there is nowhere to leave a message, so that case throws to the caller. Later
// on, exceptions from the export itself become messages and a result of false. True means that the
// export ran through, not that every unit succeeded: runUnit reports failed units without changing
// the result, and a cancelled run can return true as well.
bool MultiPakOut::runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection)
{
    if (session == nullptr) {
        reportInternalError(L"Invalid session pointer.", L"Invalid session pointer.", __LINE__, multiPakOutUnit);
        throw Base::Exception(L"Invalid session pointer.");
    }
    m_targetFolder = outputFolder;
    m_session = session;
    m_selection = selection;
    // Has to be set before the first unit, as the loops stop at once on a cleared flag. It also
    // wipes out a cancel left from before this call.
    __atomic_store_n(&m_running, true, __ATOMIC_RELEASE);
    // The second argument is the default, so without a configured value existing files may be
    // overwritten.
    m_overwrite = Base::Configuration::getInstance().getBoolValue(overwriteKey, true);
    bool result = true;
    try {
        session->clearMessages();
        BrickletManager manager(session, selection);
        const BrickletGroups& groups = sortSelection(manager);
        // Every unit counts once and advances the progress by one step.
        m_unitCount =
            static_cast<int>(groups.sweepSpectras.size() + groups.snapshotSpectras.size() + groups.espImages.size() +
                             groups.esp2DImages.size() + groups.pbMultiPoints.size() +
                             groups.sweepMultiPointSets.size() + groups.snapshotMultiPointSets.size());
        m_progress = 0.0;
        if (m_unitCount > 0) {
            // Eight units advance by 12.5 each. The test above keeps a selection without units
            // away from this division.
            m_progressStep = 100.0 / m_unitCount;
            showProgress(m_progress);
            // After a cancel no further unit starts; the refusals below still say what was not taken.
            const auto each = [this](const auto& members, const auto& exportMember) {
                // The flag is tested between members, so this loop does not interrupt a unit at
                // work. The return leaves just the current group; the later groups stop in the
                // same way at their first test.
                for (const auto& member : members) {
                    if (!isRunning()) {
                        return;
                    }
                    exportMember(member);
                    advance();
                }
            };
            each(groups.sweepSpectras, [this](const Spectra& spectra) { exportRegionSpectra(spectra); });
            each(groups.snapshotSpectras, [this](const Spectra& spectra) { exportSnapshotSpectra(spectra); });
            each(groups.espImages, [this](const BrickletItem& item) {
                const BrickletInfo& info = *item.getBrickletInfo();
                // An image of neither type is refused with a message but still counts as a unit,
                // which keeps the progress in step with m_unitCount.
                if (info.isESpImageMap()) {
                    exportRawMap(item);
                } else if (info.isESpSemSam()) {
                    exportMap(item);
                } else {
                    refuseBricklet(info);
                }
            });
            // A refusal is no unit that starts: it is reported after a cancel too.
            for (const BrickletItem& item : groups.esp2DImages) {
                refuseBricklet(*item.getBrickletInfo());
                advance();
            }
            each(groups.pbMultiPoints, [this](const PBMultiPointItem& item) { exportPathSpectroscopy(item); });
            each(groups.sweepMultiPointSets,
                 [this](const RegionMultiPointSet& set) { exportRegionMultiPointSet(set, false); });
            each(groups.snapshotMultiPointSets,
                 [this](const RegionMultiPointSet& set) { exportRegionMultiPointSet(set, true); });
        }
        // Refused kinds are named whether or not anything was exported, so that an export that writes
        // nothing says why.
        const auto refuse = [session](bool any, const wchar_t* text) {
            if (any) {
                session->addMessage(text);
            }
        };
        refuse(groups.spsCurves.getBrickletCount() > 0, L"Data objects of type 'SPM Spectroscopy' are not handled!");
        refuse(groups.atmaCurves.getBrickletCount() > 0, L"Data objects of type 'Atom Manipulation' are not handled!");
        refuse(groups.signalOverTimeCurves.getBrickletCount() > 0,
               L"Data objects of type 'Signal Over Time' are not handled!");
        refuse(groups.phaseAmplitudeCurves.getBrickletCount() > 0,
               L"Data objects of type 'Phase/Amplitude Curve' are not handled!");
        refuse(groups.unspecificCurves.getBrickletCount() > 0, L"Data objects of type 'Curve' are not handled!");
        refuse(!groups.spmImages.empty(), L"Data objects of type '2D SPM' are not handled!");
        refuse(!groups.volumeCitsData.empty(), L"Data objects of type 'Volume CITS' are not handled!");
        refuse(!groups.unsupportedBricklets.empty(), L"Data objects of unknown type are not handled!");
        if (m_unitCount > 0) {
            // The sum of the steps may fall short of 100 by rounding; a cancelled export shows where it ended.
            showProgress(isRunning() ? 100.0 : m_progress);
        }
    } catch (const Base::Exception& exception) {
        // An exception that arrives here has ended the export: the remaining units and the list of
        // refused kinds are skipped, while nothing removes files that were already written.
        session->addMessage(L"The following error has been encountered during export: " +
                            static_cast<const std::wstring&>(exception.getMessage()));
        result = false;
    } catch (...) {
        session->addMessage(L"Unknown error when exporting data!");
        result = false;
    }
    // Success and both handlers lead here, so isRunning turns false once the export is over.
    __atomic_store_n(&m_running, false, __ATOMIC_RELEASE);
    return result;
}

void MultiPakOut::refuseBricklet(const BrickletInfo& info)
{
    // The name as the ANSI code page spells it, taken back byte by byte.
    const std::string bytes = Base::String(m_session->getResultDataFileSpec(info.getBricklet())).getString(true);
    std::wstring name;
    for (const char byte : bytes) {
        // The step through unsigned char matters where char is signed: byte 0xE4 becomes character
        // 0xE4, whereas a direct cast would extend the sign and give a code far above 255.
        name += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    }
    const std::wstring text = L"Data object >" + name + L"< could not be exported because its type is unsupported.";
    BASE_ERRLOG(::getPackageName(), Base::Warning, text);
    m_session->addMessage(text);
}

// Keeps a failure within one unit. The message names the unit's first bricklet and the method then
// returns normally, so the caller can advance the progress and go on. The work is done before the
// method returns, which is why the lambdas passed in may capture locals by reference.
void MultiPakOut::runUnit(const BrickletInfo& first, const std::function<void()>& work)
{
    try {
        work();
    } catch (const Base::Exception& exception) {
        m_session->addMessage(L"Error when trying to export >" + m_session->getResultDataFileSpec(first.getBricklet()) +
                              L"<: " + static_cast<const std::wstring&>(exception.getMessage()));
    } catch (...) {
        m_session->addMessage(L"Unknown error when trying to export >" +
                              m_session->getResultDataFileSpec(first.getBricklet()) + L"<");
    }
}

// Adds the folder and the overwrite choice stored by runExport, so they hold alike for every file
// of an export.
void MultiPakOut::writeFiles(ExporterBase& exporter, const BrickletInfo& info, const Base::String& suffix,
                             const wchar_t* extension)
{
    exporter.writeOutputFiles(info, m_targetFolder, suffix, extension, m_overwrite);
}

void MultiPakOut::exportRegionSpectra(const Spectra& spectra)
{
    // An empty set has no bricklet that a message could name, so it fails before runUnit and
    // thereby ends the whole export.
    if (spectra.getBrickletCount() == 0 || spectra.getBrickletInfo(0) == nullptr) {
        failUnitTest(L"Invalid number of sweeps.", __LINE__);
    }
    showProgress(m_progress);
    const BrickletInfo& first = *spectra.getBrickletInfo(0);
    runUnit(first, [&] {
        const std::unique_ptr<SpectraExporter> exporter = createSweepExporter(&spectra);
        // A result of false means there is nothing to write; the unit then ends without a file and
        // without an error.
        if (exporter->exportData()) {
            writeFiles(*exporter, first, Base::String(), L".spe");
        }
    });
}

void MultiPakOut::exportSnapshotSpectra(const Spectra& spectra)
{
    // As for sweeps, this test comes first because the next lines dereference the first record.
    if (spectra.getBrickletCount() == 0 || spectra.getBrickletInfo(0) == nullptr) {
        failUnitTest(L"No sweeps available.", __LINE__);
    }
    showProgress(m_progress);
    const BrickletInfo& first = *spectra.getBrickletInfo(0);
    runUnit(first, [&] {
        const std::unique_ptr<SpectraExporter> exporter = createSnapshotExporter(&spectra);
        if (exporter->exportData()) {
            writeFiles(*exporter, first, Base::String(), L".pro");
        }
    });
}

void MultiPakOut::exportRawMap(const BrickletItem& item)
{
    showProgress(m_progress);
    const BrickletInfo& info = *item.getBrickletInfo();
    runUnit(info, [&] {
        const std::unique_ptr<MapsExporter> exporter = createRawMapsExporter(&item);
        if (exporter->exportKind(0)) {
            writeFiles(*exporter, info, Base::String(), L".map");
        }
    });
}

// Writes one file per delivered set, all through the same exporter. Reading the parameters is part
// of the guarded work, so sets are known only inside the lambda, and the progress is shown there
// too.
void MultiPakOut::exportMap(const BrickletItem& item)
{
    const BrickletInfo& info = *item.getBrickletInfo();
    // A failing processor costs this image only: it is reported as the unit's failure.
    runUnit(info, [&] {
        Base::ESpDEMScanParameters parameters;
        readMapParameters(item, parameters);
        const int sets = static_cast<int>(parameters._setIds.size());
        const std::unique_ptr<MapsExporter> exporter = createMapsExporter(&item);
        // With a progress of 50, a step of 25 and two sets the display shows 50 and then 62, while
        // m_progress stays at 50 until advance adds the whole step. The division by the number of
        // sets is reached only when there is at least one.
        for (int set = 0; set < sets; ++set) {
            // The unit's step is shared out among its sets.
            showProgress(m_progress + m_progressStep * set / sets);
            if (exporter->exportSet(set, parameters)) {
                // File names count from 1, so set 0 ends in _1. The number follows the set and not
                // the files written: if set 1 delivers nothing, _2 is missing and set 2 still gets
                // _3.
                writeFiles(*exporter, info, L"_" + Base::Integer(set + 1).toString(), L".map");
            }
        }
        // The loop shows no progress when there are no sets, so the start of the unit is shown
        // here.
        if (sets == 0) {
            showProgress(m_progress);
        }
    });
}

void MultiPakOut::exportPathSpectroscopy(const PBMultiPointItem& item)
{
    showProgress(m_progress);
    const BrickletInfo* info = item.getBrickletInfo();
    if (info == nullptr) {
        // The bricklet manager never files such an item; without a record there is no name to report.
        reportInternalError(L"Empty bricklet information pointer.", L"Invalid object information reference.", __LINE__,
                            multiPakOutUnit);
        m_session->addMessage(L"Error when trying to export ><: Invalid object information reference.");
        return;
    }
    runUnit(*info, [&] {
        if (info->isRawPathSpectroscopy()) {
            const std::unique_ptr<PBRawMultiPointExporter> exporter = createPBRawExporter(&item);
            if (exporter->exportRawData()) {
                writeFiles(*exporter, *info, Base::String(), L".lin");
            }
            // Leaves the lambda only, so raw data gets its single file and none of the
            // peak/background passes.
            return;
        }
        // Each pass has a new exporter, whose exportData makes a new processor, so no files or
        // parameters carry over from one kind to the next. One runUnit covers all passes: an
        // exception in one of them also drops those after it.
        for (const PeakBackgroundPass& pass : peakBackgroundPasses) {
            const std::unique_ptr<PBMultiPointExporter> exporter = createPBExporter(&item);
            if (exporter->exportData(pass.kind)) {
                writeFiles(*exporter, *info, pass.suffix, L".lin");
            }
        }
    });
}

// The first bricklet of the first point decides for the whole set. A line scan goes to one
// exporter as a whole and a single .lin target, whereas a multipoint scan is split up and each
// point is exported like an ordinary spectrum.
void MultiPakOut::exportRegionMultiPointSet(const RegionMultiPointSet& set, bool snapshots)
{
    const Spectras& points = set.getSpectras();
    if (points.empty() || points[0].getBrickletCount() == 0 || points[0].getBrickletInfo(0) == nullptr) {
        failUnitTest(L"Invalid number of spectras/sweeps.", __LINE__);
    }
    showProgress(m_progress);
    const BrickletInfo& first = *points[0].getBrickletInfo(0);
    runUnit(first, [&] {
        if (first.isLineScan()) {
            const std::unique_ptr<RegionMultiPointExporter> exporter =
                snapshots ? createSnapshotLineExporter(&set) : createSweepLineExporter(&set);
            if (exporter->exportData()) {
                writeFiles(*exporter, first, Base::String(), L".lin");
            }
        } else if (first.isMultiPoint()) {
            for (const Spectra& point : points) {
                // A later point without data is passed over; for the first point the test above
                // has already failed the export.
                if (point.getBrickletCount() == 0 || point.getBrickletInfo(0) == nullptr) {
                    continue;
                }
                // A point is a set of sweeps or snapshots in its own right, so the exporters for
                // single spectra can take it. Its own bricklet record goes to writeFiles, not that
                // of the first point.
                const std::unique_ptr<SpectraExporter> exporter =
                    snapshots ? createSnapshotExporter(&point) : createSweepExporter(&point);
                if (exporter->exportData()) {
                    writeFiles(*exporter, *point.getBrickletInfo(0), Base::String(), snapshots ? L".pro" : L".spe");
                }
            }
        } else {
            // Thrown inside runUnit, so an unsupported scan type costs this set only and is
            // reported under its first bricklet.
            throw MultiPakOut_Exception(L"Unsupported multipoint scan type.");
        }
    });
}

}  // namespace PlugIn
