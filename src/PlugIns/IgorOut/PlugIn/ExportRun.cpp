// The export run: sorts the selection into groups, hands every exportable object to the routine of
// its kind with progress before each, and logs the refused bricklets.
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Integer.h"
#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"

#include <memory>

namespace PlugIn {

namespace {

// The counter is the running number of the refusal within one run, so the caller increments it
// before each call.
void logUnsupported(Kestrelle::Session* session, void* bricklet, int counter)
{
    const std::string name = Kestrelle::unicodeToAnsi(session->getResultDataFileSpec(bricklet));
    BASE_ERRLOG(::getPackageName(), Base::Warning,
                L"Data object >" << static_cast<const std::wstring&>(Base::String(name, true))
                                 << L"< could not be exported because its type is unsupported. [" << counter << L"]");
}

// Hands the context of a walk back, also when the walk ends by an exception.
class BrickletContext {
public:
    // The session pointer is borrowed and must stay valid until the destructor has run.
    explicit BrickletContext(Kestrelle::Session* session) : m_session(session) { }
    // A context that is still null was never filled by the session, so there is nothing to
    // release.
    ~BrickletContext()
    {
        if (m_context != nullptr) {
            m_session->releaseBrickletContext(&m_context);
        }
    }
    // A copy would hold the same context and release it a second time.
    BrickletContext(const BrickletContext&) = delete;
    BrickletContext& operator=(const BrickletContext&) = delete;
    // Gives the address of the member, so that the session can store its context there and the
    // destructor later sees it.
    void** get() { return &m_context; }

private:
    Kestrelle::Session* m_session;
    void* m_context = nullptr;
};

}  // namespace

// Returns true once a non-empty group has been walked, whatever the single exports reported; their
// failures reach the user through the session's messages. An exception inside the try block does
// not leave this method but turns the result to false.
bool IgorOut::runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection)
{
    m_session = session;
    m_targetFolder = outputFolder;
    // Checked before the running flag is set and before the session is first used, so this throw
    // leaves the flag as it was.
    if (session == nullptr) {
        const Base::String text = L"Invalid session file. - line " + Base::Integer(__LINE__).toString() + L" in " +
            Base::String(getSourceFileName(__FILE__), false);
        BASE_ERRLOG(::getPackageName(), Base::Error, static_cast<const std::wstring&>(text));
        throw Base::Exception(text);
    }
    m_running = true;
    bool result = false;
    int unsupportedCounter = 0;
    // Read anew for each run, so that changed settings apply to the next export without creating
    // the plug-in again.
    readConfiguration();
    m_totalCount = 0;
    m_handledCount = 0;
    session->clearMessages();
    // The bricklets that no routine takes: the refused groups and 2D ESp data.
    int refused = 0;
    // The counters and the result are declared outside this block because the messages after it
    // still need them when an exception cuts the run short.
    try {
        BrickletManager manager(session, selection);
        const BrickletGroups& groups = *manager.run();
        m_totalCount = groups.getBrickletCount();
        // Counted before the first export, so the closing message has the full number even if a
        // later export throws.
        refused = static_cast<int>(groups.unsupportedBricklets.size() + groups.pbMultiPoints.size() +
                                   groups.espImages.size() + groups.esp2DImages.size());
        // Counts bricklets, not list members, because one curve or spectra object can stand for
        // several. The image and volume lists hold one bricklet per item, so their sizes are
        // enough. The sum has to agree with what the export lambdas return, or the progress
        // drifts.
        const int supported = groups.sweepSpectras.getBrickletCount() + groups.sweepMultiPointSets.getBrickletCount() +
            groups.snapshotSpectras.getBrickletCount() + groups.snapshotMultiPointSets.getBrickletCount() +
            groups.atmaCurves.getBrickletCount() + groups.spsCurves.getBrickletCount() +
            groups.phaseAmplitudeCurves.getBrickletCount() + groups.signalOverTimeCurves.getBrickletCount() +
            groups.unspecificCurves.getBrickletCount() +
            static_cast<int>(groups.spmImages.size() + groups.volumeCitsData.size());
        if (supported > 0) {
            // The percentage one bricklet is worth; the check above keeps the divisor from being
            // zero. With 8 supported bricklets the step is 12.5, and after 3 handled ones the
            // session gets 37, the fraction being cut off.
            const double step = 100.0 / supported;
            const auto handle = [&](int handled) { m_handledCount += handled; };
            const auto progress = [&] { session->showWorkInProgress(static_cast<int>(m_handledCount * step)); };
            // Shows progress before each member and adds the returned bricklet count after it, so
            // the first call reports 0 and the display trails the work by one member. An empty
            // list leaves the result untouched.
            const auto walk = [&](const auto& members, const auto& exportMember) {
                for (const auto& member : members) {
                    progress();
                    handle(exportMember(member));
                }
                if (!members.empty()) {
                    result = true;
                }
            };
            walk(groups.sweepSpectras, [&](const Spectra& spectra) { return exportRegionSpectra(spectra, -1); });
            // A set is not exported as a unit: its spectra go through the same routine as single
            // ones, one progress step at a time.
            for (const RegionMultiPointSet& set : groups.sweepMultiPointSets) {
                walk(set.getSpectras(), [&](const Spectra& spectra) { return exportRegionSpectra(spectra, -1); });
            }
            walk(groups.snapshotSpectras, [&](const Spectra& spectra) { return exportSnapshotSpectra(spectra, -1); });
            for (const RegionMultiPointSet& set : groups.snapshotMultiPointSets) {
                walk(set.getSpectras(), [&](const Spectra& spectra) { return exportSnapshotSpectra(spectra, -1); });
            }
            walk(groups.atmaCurves.getCurves(), [&](const AtMaCurve& curve) { return exportAtMaCurve(curve); });
            walk(groups.spsCurves.getCurves(), [&](const SPSCurve& curve) { return exportSpsCurve(curve); });
            walk(groups.phaseAmplitudeCurves.getCurves(),
                 [&](const PhaseAmplitudeCurve& curve) { return exportPhaseAmplitudeCurve(curve); });
            walk(groups.signalOverTimeCurves.getCurves(),
                 [&](const SignalOverTimeCurve& curve) { return exportSignalOverTimeCurve(curve); });
            walk(groups.unspecificCurves.getCurves(),
                 [&](const UnspecificCurve& curve) { return exportUnspecificCurves(curve); });
            // The image and volume routines return nothing, so these lambdas supply the count of 1
            // that the sum above assumes for each item.
            walk(groups.spmImages, [&](const BrickletItem& item) {
                exportImageData(item.getBrickletInfo()->getBricklet());
                return 1;
            });
            walk(groups.volumeCitsData, [&](const BrickletItem& item) {
                exportVolumeCitsData(item.getBrickletInfo()->getBricklet());
                return 1;
            });
            // Logs are written after the supported objects are done, and the three loops share one
            // counter, so their numbers run on from list to list.
            const auto refuse = [&](void* bricklet) { logUnsupported(session, bricklet, ++unsupportedCounter); };
            for (const BrickletInfo* info : groups.unsupportedBricklets) {
                refuse(info->getBricklet());
            }
            for (const PBMultiPointItem& item : groups.pbMultiPoints) {
                refuse(item.getBrickletInfo()->getBricklet());
            }
            for (const BrickletItem& item : groups.espImages) {
                refuse(item.getBrickletInfo()->getBricklet());
            }
            if (!groups.unsupportedBricklets.empty() || !groups.pbMultiPoints.empty() || !groups.espImages.empty()) {
                result = true;
            }
        } else {
            // With nothing to export, only the first bricklet of the selection is logged and the
            // result stays false. The guard gives the context back at the end of this branch, also
            // if the lookup or the logging throws.
            BrickletContext context(session);
            void* first = session->getNextBricklet(context.get(), selection);
            if (first != nullptr) {
                logUnsupported(session, first, ++unsupportedCounter);
            }
        }
    } catch (...) {
        // The user learns that the run failed; the trace keeps why.
        try {
            // Throws the current exception again only to sort it by type for the trace. The
            // handlers below do not pass it on, so control reaches the message and the clean-up
            // after the block.
            throw;
        } catch (const Base::Exception& exception) {
            BASE_TRACE(::getPackageName(), Base::Error,
                       L"IGOR export ended: " << static_cast<const std::wstring&>(exception.getMessage()));
        } catch (const std::exception& exception) {
            BASE_TRACE(::getPackageName(), Base::Error, L"IGOR export ended: " << exception.what());
        } catch (...) {
            BASE_TRACE(::getPackageName(), Base::Error, L"IGOR export ended by an unknown exception");
        }
        session->addMessage(L"Unknown error when exporting data!");
        // A walk finished before the exception may already have set this to true.
        result = false;
    }
    // Stands after the handlers so that refusals are reported for an aborted run too. If the
    // grouping itself threw, the count is still 0 and no message is added.
    if (refused == 1) {
        session->addMessage(L"1 data object could not be exported because its type is unsupported.");
    } else if (refused > 1) {
        session->addMessage(Base::Integer(refused).toString() +
                            L" data objects could not be exported because their types are unsupported.");
    }
    // Reached after a caught exception as well, so a failed export does not leave the plug-in
    // marked as running.
    m_running = false;
    return result;
}

}  // namespace PlugIn
