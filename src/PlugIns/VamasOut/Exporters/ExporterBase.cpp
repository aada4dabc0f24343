/*
 * Holds what the VAMAS exporters share: naming the output file, writing the collected experiment
 * to it, and filling the block and comment fields that come from the bricklet and its
 * configuration. The experiment must be complete before writeOutputFile is called, which builds
 * the name and passes it to saveExperiment; that creates the file through the session and then
 * streams the experiment into it with writeExperiment. A failed write ends in an exception and
 * leaves no partial file.
 */
#include "PlugIns/VamasOut/Exporters/ExporterBase.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Foundation/Output/IOException.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"
#include "PlugIns/VamasOut/Exporters/OutputFileBuffer.h"
#include "PlugIns/VamasOut/Format/VamasStream.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <unistd.h>

namespace PlugIn {

namespace {

// The trace names the failed file access by this position, as every release of the exporters has.
constexpr int fileAccessCheckLine = 91;
const char* const exporterUnitName = "ExporterBase";
const wchar_t* const fileAccessError = L"Error accessing the output file.";

// Creating, opening, writing and closing all fail through here, so the message and the traced
// position are the same whichever step it was.
[[noreturn]] void throwFileAccessError()
{
    reportInternalError(fileAccessError, fileAccessError, fileAccessCheckLine, exporterUnitName);
    throw Base::Exception(fileAccessError);
}

struct SlitSize {
    const wchar_t* size;
    const wchar_t* unit;
};

// The slit code is the position in the table, so entries must keep their order: entrance code 3
// gives "Entrance Slit: 6 mm dia".
const SlitSize entranceSlits[] = {
    {L"1 x 12", L"mm"}, {L"1", L"mm dia"}, {L"2", L"mm dia"}, {L"6", L"mm dia"}, {L"6 x 12", L"mm"}};
const SlitSize exitSlits[] = {{L"1 x 10", L"mm"}, {L"3 x 10", L"mm"}, {L"5 x 11", L"mm"}};

// The line of a slit whose code the text holds; a text that is no integer throws Base::ValueException.
template <size_t N>
Base::String makeSlitLine(const wchar_t* title, const Base::String& codeText, const SlitSize (&sizes)[N],
                          const wchar_t* invalid)
{
    const int code = Base::Integer(codeText).toInt();
    // The negative test comes before the cast, which would turn -1 into a huge index. N follows
    // from the table, so the three exit slits accept codes 0 to 2.
    if (code < 0 || static_cast<size_t>(code) >= N) {
        throw BrickletProcException(invalid);
    }
    return Base::String(title) + sizes[code].size + L" " + sizes[code].unit;
}

Base::String realText(double value)
{
    return Base::Double(value).toString();
}

// The two versions of the analysis source read the same roles from their own records.
void fillAnalysisSource(VamasFormat::Block& block, const BrickletInfo& info, const Base::String& label,
                        double excitationEnergy, const Base::ESpConfigParameters& config, double currentFactor)
{
    block.analysisSourceLabel = label;
    if (info.isXps()) {
        block.analysisSourceCharacteristicEnergy = excitationEnergy;
        block.analysisSourceStrength = config._xRayPower;
    } else if (info.isAes()) {
        block.analysisSourceCharacteristicEnergy = config._electronSourceEnergy;
        // The factor applies to the AES electron current alone; the ion source current is passed
        // on in the unit its record holds.
        block.analysisSourceStrength = config._electronSourceCurrent * currentFactor;
    } else if (info.isIss()) {
        block.analysisSourceCharacteristicEnergy = config._ionSourceEnergy;
        block.analysisSourceStrength = config._ionSourceCurrent;
    } else if (info.isUps()) {
        block.analysisSourceCharacteristicEnergy = excitationEnergy;
        block.analysisSourceStrength = VamasFormat::missingValue;
    } else {
        // Without a known technique the label set at the top is withdrawn again, so that the block
        // does not name a source whose energy and strength are missing.
        block.analysisSourceLabel = Base::String();
        block.analysisSourceCharacteristicEnergy = VamasFormat::missingValue;
        block.analysisSourceStrength = VamasFormat::missingValue;
    }
}

}  // namespace

ExporterBase::ExporterBase(Kestrelle::Session* session, bool* running)
    : m_session(session), m_running(running), m_clock([] { return std::chrono::system_clock::now(); })
{
}

ExporterBase::~ExporterBase() = default;

// Uses the same name rule as getOutputFileName, so a caller can learn the path beforehand without
// writing anything.
Base::String ExporterBase::writeOutputFile(const BrickletInfo& info, const Base::String& targetDirectory,
                                           const Base::String& suffix, bool overwrite)
{
    const Base::String name = makeOutputFileName(info, targetDirectory, suffix, -1);
    saveExperiment(name, overwrite);
    return name;
}

Base::String ExporterBase::getOutputFileName(const BrickletInfo& info, const Base::String& targetDirectory,
                                             const Base::String& suffix, bool overwrite)
{
    (void)overwrite;
    return makeOutputFileName(info, targetDirectory, suffix, -1);
}

// The running number is added from 0 upwards and left out when negative: a path "out/scan" with
// suffix "_a" and number 3 becomes "out/scan_a_3.vms", with -1 "out/scan_a.vms".
Base::String ExporterBase::makeOutputFileName(const BrickletInfo& info, const Base::String& targetDirectory,
                                              const Base::String& suffix, int runningNumber)
{
    Base::String name = makeBrickletExportPath(m_session, info, targetDirectory);
    name += suffix;
    if (runningNumber >= 0) {
        name += L"_";
        name += Base::Integer(runningNumber).toString();
    }
    name += L".vms";
    return name;
}

void ExporterBase::saveExperiment(const Base::String& fileName, bool overwrite)
{
    FILE* file = nullptr;
    try {
        // The session creates the file, so its own handling of paths and of existing files
        // applies. A false return becomes the general access error, while an IOException is
        // rethrown with the file name and its reason.
        if (!m_session->createOutputFile(fileName, true, overwrite, &file, true)) {
            throwFileAccessError();
        }
    } catch (const Kestrelle::IOException& exception) {
        throw Base::Exception(L"Unable to create output file >" + fileName + L"<: " + exception.getMessageText());
    }
    // The session's handle only served to create the file; it is closed before the buffer opens
    // the same path for the contents.
    m_session->closeOutputFile(&file);

    // The path as the session took it: every '\' is the separator.
    std::wstring path = fileName;
    std::replace(path.begin(), path.end(), L'\\', L'/');
    const std::string native = Base::String(path).getString(false);
    OutputFileBuffer buffer;
    try {
        if (!buffer.open(native)) {
            throwFileAccessError();
        }
        writeExperiment(m_experiment, buffer);
        // Closing is checked like writing, since buffered data may reach the disk only now and
        // fail there.
        if (!buffer.close()) {
            throwFileAccessError();
        }
    } catch (...) {
        // A short file would pass for a complete one with fewer values: none is left behind.
        buffer.close();
        ::unlink(native.c_str());
        // Rethrows the original exception with its type, after the file has been removed.
        throw;
    }
}

void ExporterBase::writeExperiment(const VamasFormat::Experiment& experiment, std::streambuf& file)
{
    VamasOutputStream stream(file);
    experiment.write(stream);
    // The result is kept rather than acted on at once, so that the warning about non-finite values
    // is logged even when the write failed. Such values alone do not fail the export.
    const bool written = stream.finish();
    if (stream.getNonFiniteCount() != 0) {
        BASE_ERRLOG(::getPackageName(), Base::Warning,
                    stream.getNonFiniteCount() << L" value(s) that are not finite numbers written as 1e+037.");
    }
    if (!written) {
        throwFileAccessError();
    }
}

Base::String ExporterBase::getCreatorText(void* bricklet)
{
    const Kestrelle::Session::BrickletMetaData metaData = m_session->getMetaData(bricklet);
    return metaData.fileCreatorName + L" " + metaData.fileCreatorVersion;
}

Base::String ExporterBase::getAcquisitionDate(void* bricklet)
{
    const std::tm created = m_session->getCreationTimestamp(bricklet);
    std::ostringstream text;
    // The classic locale keeps the global locale from altering the text; the month and day always
    // have two digits.
    text.imbue(std::locale::classic());
    text << std::put_time(&created, "%Y.%m.%d");
    return Base::String(text.str(), true);
}

std::tm ExporterBase::getCurrentLocalTime() const
{
    const std::time_t now = std::chrono::system_clock::to_time_t(m_clock());
    std::tm local{};
    // If the time cannot be converted, the structure is zeroed again, and setBlockTimestamp then
    // writes year 1900, month 1, day 0 and no offset from GMT.
    if (::localtime_r(&now, &local) == nullptr) {
        local = std::tm{};
    }
    return local;
}

// Appends to the experiment's lines without clearing them, so a second call for the same
// experiment would repeat them all.
void ExporterBase::addExperimentComments(const Base::ESpConfigParameters& config)
{
    void* bricklet = getBrickletInfo().getBricklet();
    std::vector<Base::String>& lines = m_experiment.commentLines;
    lines.push_back(L"Created with: " + getCreatorText(bricklet));
    lines.push_back(L"Date of Acquisition: " + getAcquisitionDate(bricklet));
    // The START and END lines mark where the user's text lies among the generated lines; both are
    // left out when there is no comment.
    if (!config._creationComment.empty()) {
        lines.push_back(L"CREATION COMMENT START");
        lines.insert(lines.end(), config._creationComment.begin(), config._creationComment.end());
        lines.push_back(L"CREATION COMMENT END");
    }
    lines.push_back(L"SourceAnalyserAngle: " + realText(config._sourceAnalyserAngle) + L" d");
}

void ExporterBase::addBlockComments(VamasFormat::Block& block, const Base::ESpConfigParameters& config)
{
    const BrickletInfo& info = getBrickletInfo();
    std::vector<Base::String>& lines = block.commentLines;
    for (const std::vector<Base::String>& comment : config._dataComments) {
        for (const Base::String& line : comment) {
            // Trimming is done on a copy that serves only to detect blank lines; the line itself
            // is stored with its indentation.
            Base::String trimmed = line;
            if (!trimmed.trim().empty()) {
                lines.push_back(line);
            }
        }
    }
    if (info.isXps()) {
        lines.push_back(L"Voltage: " + realText(config._xRayVoltage) + L" V");
    }
    lines.push_back(L"Sample Position X: " + realText(config._samplePositionX) + L" micro m");
    lines.push_back(L"Sample Position Y: " + realText(config._samplePositionY) + L" micro m");
    lines.push_back(L"Sample Position Z: " + realText(config._samplePositionZ) + L" micro m");
    // The Tolvik technique reports an aperture number, so its entrance slit text is never parsed
    // and may hold anything. The exit slit is needed in either case.
    if (info.isTolvikTechnique()) {
        lines.push_back(L"Aperture: " + Base::Integer(config._aperture).toString());
    } else {
        lines.push_back(
            makeSlitLine(L"Entrance Slit: ", config._entranceSlit, entranceSlits, L"Invalid entrance slit."));
    }
    // An unreadable or unknown code throws, and the lines added so far stay in the block.
    lines.push_back(makeSlitLine(L"Exit Slit: ", config._exitSlit, exitSlits, L"Invalid exit slit."));
    if (info.isIss()) {
        lines.push_back(L"Ion Scattering Angle: " + realText(config._scatteringAngle) + L" degree");
        lines.push_back(L"Ion: " + config._ion);
    }
}

// When no technique matches, the block keeps the value it already had.
void ExporterBase::setBlockTechnique(VamasFormat::Block& block)
{
    const BrickletInfo& info = getBrickletInfo();
    if (info.isXps()) {
        block.technique = VamasFormat::Xps;
    } else if (info.isUps()) {
        block.technique = VamasFormat::Ups;
    } else if (info.isAes()) {
        block.technique = VamasFormat::AesDir;
    } else if (info.isIss()) {
        block.technique = VamasFormat::Iss;
    }
}

void ExporterBase::setBlockTimestamp(VamasFormat::Block& block)
{
    // The clock is read once for all fields; separate readings could straddle a minute or midnight
    // and give a time that never was.
    const std::tm now = getCurrentLocalTime();
    // std::tm counts years from 1900 and months from 0, so tm_year 100 with tm_mon 0 becomes year
    // 2000, month 1.
    block.year = now.tm_year + 1900;
    block.month = now.tm_mon + 1;
    block.day = now.tm_mday;
    block.hours = now.tm_hour;
    block.minutes = now.tm_min;
    block.seconds = now.tm_sec;
    // The offset in force at the time written, daylight saving included.
    block.hoursInAdvanceOfGmt = static_cast<double>(now.tm_gmtoff) / 3600.0;
}

// The DEM record's electron current goes into the block unscaled, hence the factor of 1.
void ExporterBase::setAnalysisSource(VamasFormat::Block& block, const Base::ESpDEMScanParameters& parameters)
{
    fillAnalysisSource(block, getBrickletInfo(), parameters._excitationSource, parameters._excitationEnergy, parameters,
                       1.0);
}

void ExporterBase::setAnalysisSource(VamasFormat::Block& block, const Base::ESpESCAScanParameters& parameters)
{
    // The ESCA records hold the electron source current in ampere; the block wants nanoampere.
    fillAnalysisSource(block, getBrickletInfo(), parameters._excitationSourceLabel, parameters._excitationEnergy,
                       parameters, 1e9);
}

double ExporterBase::getLensMagnification(int lensMode) const
{
    const BrickletInfo& info = getBrickletInfo();
    // The technique is tested before the lens mode: Tolvik has no magnification to report and
    // Corvane has a fixed one, so the mode counts only for the others, where a value outside 0 to
    // 2 is reported as missing.
    if (info.isTolvikTechnique()) {
        return VamasFormat::missingValue;
    }
    if (info.isCorvaneTechnique()) {
        return 3.0;
    }
    switch (lensMode) {
    case 0: return 1.0;
    case 1: return 2.0;
    case 2: return 5.0;
    default: return VamasFormat::missingValue;
    }
}

// Returns the energy of the first channel and the step between channels. Channel n, counted from
// 1, lies at centre + pass * (offset + slope * n). With 5 channels, centre 100, pass energy 10,
// offset -0.03 and slope 0.01, the start is 99.8, the end 100.2 and the step 0.4 / 4 = 0.1, which
// puts channel 3 on the centre.
std::pair<double, double> ExporterBase::getSnapshotEnergyAxis(int channelCount, double centreEnergy, double passEnergy,
                                                              double dispersionOffset, double dispersionSlope)
{
    // One channel has no step, and the division by channelCount - 1 below would be by zero.
    if (channelCount < 2) {
        return {centreEnergy, 0.0};
    }
    const double start = centreEnergy + (dispersionOffset + dispersionSlope) * passEnergy;
    const double end = centreEnergy + passEnergy * (dispersionOffset + dispersionSlope * channelCount);
    return {start, (end - start) / (channelCount - 1)};
}

}  // namespace PlugIn
