#include "PlugIns/CurveTextOut/PlugIn/CurveTextOut.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Integer.h"
#include "Foundation/Output/IOException.h"
#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Output/OutputLocation.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace PlugIn {

const wchar_t* const CurveTextOut::overwriteKey = L"Main.PlugIns.OverwriteExportFiles";
const wchar_t* const CurveTextOut::deLogKey = L"Debug.PlugIns.CurveTextOut.dBVdeLog";
const wchar_t* const CurveTextOut::sotConcatenateKey = L"Debug.PlugIns.CurveTextOut.SOTConcatenate";
const wchar_t* const CurveTextOut::spsAverageKey = L"Debug.PlugIns.CurveTextOut.SPSAverage";

CurveTextOut::CurveTextOut()
    : m_displayName("CurveTextOut", true), m_version("v140501", true), m_producer("Tavora", true)
{
}

void CurveTextOut::getInfo(std::wstring* name, std::wstring* version, std::wstring* producer)
{
    *name = m_displayName;
    *version = m_version;
    *producer = m_producer;
}

void CurveTextOut::readConfiguration()
{
    Base::Configuration& configuration = Base::Configuration::getInstance();
    m_overwrite = configuration.getBoolValue(overwriteKey, true);
    m_deLog = configuration.getBoolValue(deLogKey, true);
    m_sotConcatenate = configuration.getBoolValue(sotConcatenateKey, true);
    m_spsAverage = configuration.getBoolValue(spsAverageKey, true);
}

bool CurveTextOut::runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection)
{
    m_session = session;
    m_targetFolder = outputFolder;
    if (session == nullptr) {
        const std::wstring text = L"Empty pointer to session object. - line " + std::to_wstring(__LINE__) + L" in " +
            static_cast<const std::wstring&>(Base::String(getSourceFileName(__FILE__), false));
        BASE_ERRLOG(::getPackageName(), Base::Error, text);
        throw Base::Exception(text);
    }
    m_running = true;
    bool result = false;
    readConfiguration();
    try {
        BrickletManager manager(session, selection);
        const BrickletGroups& groups = *manager.run();

        int total = 0;
        for (const RegionMultiPointSet& set : groups.sweepMultiPointSets) {
            total += set.getBrickletCount();
        }
        for (const RegionMultiPointSet& set : groups.snapshotMultiPointSets) {
            total += set.getBrickletCount();
        }
        total += groups.sweepSpectras.getBrickletCount() + groups.snapshotSpectras.getBrickletCount() +
            groups.atmaCurves.getBrickletCount() + groups.spsCurves.getBrickletCount() +
            groups.phaseAmplitudeCurves.getBrickletCount() + groups.signalOverTimeCurves.getBrickletCount() +
            groups.unspecificCurves.getBrickletCount();
        const double step = total > 0 ? 100.0 / total : 0.0;
        double progress = 0.0;

        // Each object is handed over only while the run is not cancelled; the object in hand completes.
        auto walk = [&](const auto& objects, auto write) {
            for (const auto& object : objects) {
                if (!m_running) {
                    return false;
                }
                session->showWorkInProgress(static_cast<int>(progress));
                write(object);
                progress += object.getBrickletCount() * step;
            }
            return true;
        };
        auto walkSets = [&](const RegionMultiPointSets& sets, auto write) {
            for (const RegionMultiPointSet& set : sets) {
                if (!walk(set.getSpectras(), write)) {
                    return false;
                }
            }
            return true;
        };
        const auto region = [this](const Spectra& spectra) { exportRegionSpectra(spectra); };
        const auto snapshot = [this](const Spectra& spectra) { exportSnapshotSpectra(spectra); };
        walk(groups.sweepSpectras, region) && walk(groups.snapshotSpectras, snapshot) &&
            walkSets(groups.sweepMultiPointSets, region) && walkSets(groups.snapshotMultiPointSets, snapshot) &&
            walk(groups.atmaCurves.getCurves(), [this](const AtMaCurve& curve) { exportAtMaCurve(curve, -1); }) &&
            walk(groups.spsCurves.getCurves(), [this](const SPSCurve& curve) { exportSpsCurve(curve, -1); }) &&
            walk(groups.phaseAmplitudeCurves.getCurves(),
                 [this](const PhaseAmplitudeCurve& curve) { exportPhaseAmplitudeCurve(curve, -1); }) &&
            walk(groups.signalOverTimeCurves.getCurves(),
                 [this](const SignalOverTimeCurve& curve) { exportSignalOverTimeCurve(curve, -1); }) &&
            walk(groups.unspecificCurves.getCurves(),
                 [this](const UnspecificCurve& curve) { exportUnspecificCurves(curve, -1); });

        auto refuse = [&](void* bricklet) {
            session->addMessage(L"Cannot export >" + session->getResultDataFileSpec(bricklet) +
                                L"< with the CurveTextOut. Only curves can be exported.");
        };
        for (const BrickletItem& item : groups.espImages) {
            refuse(item.getBrickletInfo()->getBricklet());
        }
        for (const PBMultiPointItem& item : groups.pbMultiPoints) {
            refuse(item.getBrickletInfo()->getBricklet());
        }
        for (const BrickletItem& item : groups.spmImages) {
            refuse(item.getBrickletInfo()->getBricklet());
        }
        for (const BrickletItem& item : groups.volumeCitsData) {
            refuse(item.getBrickletInfo()->getBricklet());
        }
        for (const BrickletInfo* info : groups.unsupportedBricklets) {
            refuse(info->getBricklet());
        }
        for (const BrickletItem& item : groups.esp2DImages) {
            refuse(item.getBrickletInfo()->getBricklet());
        }
        result = true;
    } catch (const Base::Exception& exception) {
        // The user sees one message; what went wrong stays in the error log.
        BASE_ERRLOG(::getPackageName(), Base::Warning, static_cast<const std::wstring&>(exception.getMessage()));
        session->addMessage(L"Unknown error when exporting data!");
    } catch (...) {
        session->addMessage(L"Unknown error when exporting data!");
    }
    m_running = false;
    return result;
}

std::string CurveTextOut::ansi(const std::wstring& text) const
{
    return Kestrelle::unicodeToAnsi(text);
}

bool CurveTextOut::writeTextFile(const BrickletInfo& info, int fileIndex, const std::string& text)
{
    Base::String path = makeBrickletExportPath(m_session, info, m_targetFolder);
    if (fileIndex >= 0) {
        path += L"_" + Base::Integer(fileIndex).toString();
    }
    path += L".txt";
    FILE* file = nullptr;
    bool created = false;
    try {
        created = m_session->createOutputFile(path, false, m_overwrite, &file, true);
    } catch (const Kestrelle::IOException& exception) {
        m_session->addMessage(L"Unable to create output file >" + path + L"<: " + exception.getMessageText());
        return false;
    }
    if (!created || file == nullptr) {
        m_session->addMessage(L"Error when trying to create the file >" + path + L"<.");
        return false;
    }
    // The session opens text files in text mode: every "\n" reaches the disk as CR LF.
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written && std::ferror(file) == 0;
    m_session->closeOutputFile(&file);
    if (!written) {
        // A truncated table would read as a complete one: the file goes.
        const std::string native = Base::String(Kestrelle::locateOutputFile(path).path).getString(false);
        ::unlink(native.c_str());
        m_session->addMessage(L"Failed to write output file >" + path + L"<");
    }
    return written;
}

double convertFromDecibelVolt(double value)
{
    return std::pow(10.0, value / 20.0);
}

}  // namespace PlugIn
