/*
 * Names, checks and writes the files of one export unit and supplies the header texts and layout
 * words that go into them. A derived exporter fills the embedded file or the extra files;
 * writeOutputFiles then builds a name for each and hands it to writeFile, which checks the
 * content, has the session create the file and streams the data into it. The layout has a fixed
 * order: setBinaryHeaderWords stores the region count, setRegionDataOffsets derives the offsets
 * from that stored count, and isConsistent compares both with the data blocks before a file is
 * created. The header fillers write by key into the header they are given, so a later assignment
 * to the same key replaces an earlier text.
 */
#include "PlugIns/MultiPakOut/Exporters/ExporterBase.h"

#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Foundation/Output/IOException.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/Exporters/ScanFields.h"
#include "PlugIns/MultiPakOut/Exporters/StdioStreamBuffer.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace PlugIn {

namespace {

const char* const exporterBaseUnit = "ExporterBase";
// The trace names the mandatory-field check by this position, as every release of the exporters has.
constexpr int mandatoryFieldsLine = 148;
const wchar_t* const outputAccessError = L"Error accessing the output file.";
// "FileDesc" takes data comment lines until it is longer than this.
constexpr size_t fileDescriptionLimit = 255;

Base::String numberText(double value)
{
    return Base::Double(value).toString();
}

// The buffer holds "2024 03 07" (10 characters) and its terminator with one character to spare. A
// year of six digits does not fit; strftime then returns 0 and the result is an empty string, not
// a cut date.
Base::String dateText(const std::tm& time)
{
    char buffer[12] = {};
    if (std::strftime(buffer, sizeof buffer, "%Y %m %d", &time) == 0) {
        return Base::String();
    }
    return Base::String(buffer, true);
}

// The code counts from zero: "2" with the entrance slit labels gives the title followed by "2 mm
// dia". Blank text, text that is no number and a code outside the table all give the title alone,
// so the comment line is present in every case.
Base::String slitLabel(const wchar_t* title, const Base::String& codeText, const wchar_t* const* labels, int count)
{
    Base::String line(title);
    // The trim runs on a copy because it changes the string it is called on.
    Base::String trimmed = codeText;
    int code = -1;
    try {
        code = trimmed.trim().empty() ? -1 : Base::Integer(codeText).toInt();
    } catch (const Base::Exception&) {
        code = -1;  // no code: the line stays without a label
    }
    if (code >= 0 && code < count) {
        line += labels[code];
    }
    return line;
}

// The position in the table is the slit code, so the order must stay. addComments passes the table
// lengths 5 and 3 as plain numbers, which have to follow when an entry is added or removed.
const wchar_t* const entranceSlitLabels[] = {L"1 x 12 mm", L"1 mm dia", L"2 mm dia", L"6 mm dia", L"6 x 12 mm"};
const wchar_t* const exitSlitLabels[] = {L"1 x 10 mm", L"3 x 10 mm", L"5 x 11 mm"};

// Whether the descriptors, the binary header and the blocks agree: words 1, N, N x 96, 16, and each
// block at the offset after the ones before it with the byte count its descriptor names.
bool isConsistent(const MultiPakFile& file)
{
    const size_t count = file.regionDescriptors.size();
    const auto& words = file.binaryHeader.words;
    // The count is widened to 64 bits before the product, so a large count cannot wrap round to a
    // matching header word.
    if (file.dataBlocks.size() != count || words[0] != 1 || words[1] != count ||
        words[2] != static_cast<uint64_t>(count) * MultiPakRegionDescriptor::size || words[3] != 16) {
        return false;
    }
    // For two blocks of 400 and 800 bytes the first offset is 16 + 2 x 96 = 208, the second 608
    // and the end 1408. The running sum admits neither gaps nor overlaps nor another block order.
    uint64_t offset = 16 + static_cast<uint64_t>(count) * MultiPakRegionDescriptor::size;
    for (size_t i = 0; i < count; ++i) {
        const MultiPakRegionDescriptor& descriptor = file.regionDescriptors[i];
        if (descriptor.dataOffset != offset || descriptor.byteCount != file.dataBlocks[i].size()) {
            return false;
        }
        offset += descriptor.byteCount;
    }
    // The end of the last block must fit too, not just its start, so that each byte position in
    // the file can be expressed in 32 bits.
    return offset <= std::numeric_limits<uint32_t>::max();
}

}  // namespace

void throwMultiPakOutError(const Base::String& traceText, const Base::String& message, int line, const char* unitName)
{
    reportInternalError(traceText, message, line, unitName);
    throw MultiPakOut_Exception(message);
}

uint32_t toDescriptorWord(uint64_t value, const wchar_t* quantity)
{
    if (value > std::numeric_limits<uint32_t>::max()) {
        throwMultiPakOutError(Base::String(L"A MultiPak ") + quantity + L" exceeds 32 bits.",
                              Base::String(L"The data are too large for a MultiPak file: ") + quantity +
                                  L" exceeds 4294967295.",
                              __LINE__, exporterBaseUnit);
    }
    return static_cast<uint32_t>(value);
}

double checkedDivisor(double value, const wchar_t* name, const char* unitName)
{
    // Negative zero compares equal to 0.0 and is refused as well. Negative and very small divisors
    // pass, so a quotient can still become very large.
    if (!std::isfinite(value) || value == 0.0) {
        throwMultiPakOutError(Base::String(L"Divisor ") + name + L" is " + numberText(value) + L".",
                              Base::String(L"Invalid ") + name + L": " + numberText(value) + L".", __LINE__, unitName);
    }
    return value;
}

// Both pointers are kept as they are and not owned; the session and the flag must outlive the
// exporter.
ExporterBase::ExporterBase(Kestrelle::Session* session, bool* running)
    : m_session(session), m_running(running), m_clock([] { return std::chrono::system_clock::now(); })
{
}

ExporterBase::~ExporterBase() = default;

// The returned names reach the caller only when every file was written. If the second of three
// extra files fails, the exception discards the list although the first file stays on disk.
std::vector<Base::String> ExporterBase::writeOutputFiles(const BrickletInfo& info, const Base::String& targetDirectory,
                                                         const Base::String& suffix, const Base::String& extension,
                                                         bool overwrite)
{
    std::vector<Base::String> written;
    if (m_extraFiles.empty()) {
        // The number -1 asks makeOutputFileName for a name without a running number.
        written.push_back(makeOutputFileName(info, targetDirectory, suffix, extension, -1));
        writeFile(written.back(), overwrite, m_file);
        return written;
    }
    for (size_t i = 0; i < m_extraFiles.size(); ++i) {
        const Base::String name = makeOutputFileName(info, targetDirectory, suffix, extension, static_cast<int>(i) + 1);
        writeFile(name, overwrite, m_extraFiles[i]);
        written.push_back(name);
    }
    return written;
}

// Only the underscore before the number is added here; the suffix and the extension must bring
// their own separators. A path "run", suffix "_a", number 2 and extension ".x" give "run_a_2.x".
Base::String ExporterBase::makeOutputFileName(const BrickletInfo& info, const Base::String& targetDirectory,
                                              const Base::String& suffix, const Base::String& extension,
                                              int runningNumber)
{
    Base::String name = makeBrickletExportPath(m_session, info, targetDirectory);
    name += suffix;
    if (runningNumber >= 0) {
        name += L"_";
        name += Base::Integer(runningNumber).toString();
    }
    name += extension;
    return name;
}

bool ExporterBase::writeToBuffer(const MultiPakFile& file, std::streambuf& buffer)
{
    std::ostream stream(&buffer);
    file.write(stream);
    // Data may still sit in the buffer after the last write. The flush pushes them out and marks
    // the stream as failed if that does not work, so the state has to be read after it.
    stream.flush();
    return static_cast<bool>(stream);
}

void ExporterBase::writeFile(const Base::String& fileName, bool overwrite, const MultiPakFile& file)
{
    if (!file.hasMandatoryFields()) {
        throwMultiPakOutError(L"Some mandatory parameters are missing.", L"Some mandatory parameters are missing.",
                              mandatoryFieldsLine, exporterBaseUnit);
    }
    // This catches a descriptor or block that was changed after the offsets were set. Like the
    // check above it throws MultiPakOut_Exception before the session is asked for a file, so an
    // existing file of that name is untouched.
    if (!isConsistent(file)) {
        throwMultiPakOutError(L"Region descriptors do not match the data blocks.", L"Invalid data.", __LINE__,
                              exporterBaseUnit);
    }
    // Made only for a failure: most files need no message.
    const auto prefix = [&fileName] { return L"Unable to create output file >" + fileName + L"<: "; };
    FILE* handle = nullptr;
    try {
        // A plain refusal and an IOException end in the same kind of exception with the same
        // prefix; only the reason differs, the fixed access text or the session's own message.
        if (!m_session->createOutputFile(fileName, true, overwrite, &handle, true)) {
            throw Base::Exception(prefix() + outputAccessError);
        }
    } catch (const Kestrelle::IOException& exception) {
        throw Base::Exception(prefix() + exception.getMessageText());
    }
    // The file is written through the stream the session opened on it: no second open by name, which a
    // link put in its place meanwhile could send elsewhere.
    bool written = false;
    {
        // The inner scope ends the buffer's life before the session closes the handle it works on.
        // finish runs only after a successful write, and both must succeed for the file to count
        // as written.
        StdioStreamBuffer buffer(handle);
        written = writeToBuffer(file, buffer) && buffer.finish();
    }
    // Closing comes before the result is looked at, so the handle is released on the failure path
    // as well and the file is closed when it is removed.
    m_session->closeOutputFile(&handle);
    if (!written) {
        // A short file would pass for a complete one with fewer values: none is left behind.
        std::wstring path = fileName;
        // unlink takes a path with forward slashes, so "a\b" becomes "a/b" first.
        std::replace(path.begin(), path.end(), L'\\', L'/');
        ::unlink(Base::String(path).getString(false).c_str());
        reportInternalError(outputAccessError, outputAccessError, __LINE__, exporterBaseUnit);
        throw Base::Exception(prefix() + outputAccessError);
    }
}

// The text joins the present description without a separator. Put in before addComments runs, it
// counts towards the length at which that method stops adding lines.
void ExporterBase::prependFileDesc(MultiPakHeader& header, const Base::String& text)
{
    Base::String& description = header[L"FileDesc"];
    description = text + description;
}

// The kind is the index into the table; a kind below 0 or above 6 leaves the description as it is.
void ExporterBase::prependFileDescKind(MultiPakHeader& header, int resultKind)
{
    static const wchar_t* const labels[] = {L"P -", L"B -", L"B1 -", L"B2 -", L"P-B -", L"(P-B)/B -", L"(P-B)/(P+B) -"};
    if (resultKind >= 0 && resultKind < 7) {
        prependFileDesc(header, labels[resultKind]);
    }
}

// The source and the power are set for XPS only and otherwise keep what the header had, while the
// beam diameter is blanked for every technique. The power is a bare number here; the Watt variant
// below adds its unit.
void ExporterBase::setXraySourceFields(MultiPakHeader& header, const Base::ESpDEMScanParameters& parameters) const
{
    if (getBrickletInfo().isXps()) {
        header[L"XraySource"] = parameters._excitationSource;
        header[L"XrayPower"] = numberText(parameters._xRayPower);
    }
    header[L"XrayBeamDiameter"] = Base::String();
}

void ExporterBase::setXraySourceFieldsWatt(MultiPakHeader& header, const Base::ESpESCAScanParameters& parameters) const
{
    if (getBrickletInfo().isXps()) {
        header[L"XraySource"] = parameters._excitationSourceLabel;
        header[L"XrayPower"] = numberText(parameters._xRayPower) + L" W";
    }
    header[L"XrayBeamDiameter"] = Base::String();
}

// The values are scaled to the units in the text: an energy of 5000 is written as 5 keV and a
// current of 2e-8 as 20 nA. For techniques other than AES none of the three keys is touched.
void ExporterBase::setEBeamFields(MultiPakHeader& header, const Base::ESpConfigParameters& config) const
{
    if (getBrickletInfo().isAes()) {
        header[L"EBeamEnergy"] = numberText(config._electronSourceEnergy / 1000.0) + L" keV";
        header[L"EBeamCurrent"] = numberText(config._electronSourceCurrent * 1e9) + L" nA";
        header[L"EBeamDiameter"] = Base::String();
    }
}

void ExporterBase::setStagePosition(MultiPakHeader& header, const Base::ESpConfigParameters& config)
{
    std::wstring text;
    text.reserve(48);
    // The order is fixed: x, y, z, then the surface normal's theta and phi, one decimal each, for
    // example "1.0 2.5 0.0 45.0 0.0". The separator goes in front of every value but the first, so
    // the text has no blank at its end.
    for (const double value : {config._samplePositionX, config._samplePositionY, config._samplePositionZ,
                               config._sampleSurfaceNormalTheta, config._sampleSurfaceNormalPhi}) {
        if (!text.empty()) {
            text += L' ';
        }
        appendFixed(text, value, 1);
    }
    header[L"StagePosition"] = text;
}

// Appends to the comment list and the description and clears neither, so a second call on the same
// header would repeat the lines. It has to follow fillScanHeaderFields, which resets the
// description.
void ExporterBase::addComments(MultiPakHeader& header, const Base::ESpConfigParameters& config) const
{
    const BrickletInfo& info = getBrickletInfo();
    std::vector<Base::String>& lines = header.getList(L"Comment").values;
    Base::String& description = header[L"FileDesc"];
    if (!config._creationComment.empty()) {
        lines.push_back(L"CREATION COMMENT START");
        lines.insert(lines.end(), config._creationComment.begin(), config._creationComment.end());
        lines.push_back(L"CREATION COMMENT END");
    }
    if (!config._dataComments.empty()) {
        lines.push_back(L"DATA COMMENT START");
        for (const std::vector<Base::String>& comment : config._dataComments) {
            for (const Base::String& line : comment) {
                // Every line stays a comment; the description only takes lines while it is short.
                lines.push_back(line);
                // The comment list keeps the line as entered; the description gets the trimmed
                // copy, and blank lines add nothing to it.
                Base::String trimmed = line;
                // The length is tested before a line is added and lines are never cut: a
                // description of 250 characters still takes a line of 100 in full, together with a
                // blank, and then stops at 351.
                if (description.size() <= fileDescriptionLimit && !trimmed.trim().empty()) {
                    if (!description.empty()) {
                        description += L" ";
                    }
                    description += trimmed;
                }
            }
        }
        lines.push_back(L"DATA COMMENT END");
    }
    if (!config._sourceComment.empty()) {
        lines.push_back(L"Source Comment: " + config._sourceComment);
    }
    if (!config._spectrometerComment.empty()) {
        lines.push_back(L"Spectrometer Comment: " + config._spectrometerComment);
    }
    // The aperture takes the place of the entrance slit for these techniques; the exit slit line
    // below is written for all.
    if (info.isTolvikTechnique()) {
        lines.push_back(L"Aperture: " + Base::Integer(config._aperture).toString());
    } else {
        lines.push_back(slitLabel(L"Entrance Slit: ", config._entranceSlit, entranceSlitLabels, 5));
    }
    lines.push_back(slitLabel(L"Exit Slit: ", config._exitSlit, exitSlitLabels, 3));
    lines.push_back(L"Source Phi: " + numberText(config._sourcePhi));
    lines.push_back(L"Source Theta: " + numberText(config._sourceTheta));
    lines.push_back(L"Counter Dead Time: " + numberText(config._counterDeadTime));
    // At most one of these groups is written; a technique that is neither XPS nor ISS ends with
    // the dead time line.
    if (info.isXps()) {
        lines.push_back(L"X-Ray Voltage: " + numberText(config._xRayVoltage));
    } else if (info.isIss()) {
        lines.push_back(L"Ion Source Energy: " + numberText(config._ionSourceEnergy));
        lines.push_back(L"Ion Source Current: " + numberText(config._ionSourceCurrent));
        lines.push_back(L"Ion Scattering Angle: " + numberText(config._scatteringAngle));
        lines.push_back(L"Ion: " + config._ion);
    }
}

Base::String ExporterBase::getSoftwareVersion(void* bricklet) const
{
    const Kestrelle::Session::BrickletMetaData metaData = m_session->getMetaData(bricklet);
    const std::wstring& name = metaData.fileCreatorName;
    std::wstring version = metaData.fileCreatorVersion;
    // Everything from the first hyphen on is dropped: "4.2.1-77" becomes "4.2.1". Without a hyphen
    // find returns npos and substr keeps the whole text.
    version = version.substr(0, version.find(L'-'));
    // Name, blank and version together may take 15 characters. A name of 8 with "4.2.1" needs 14
    // and stays whole; a name of 10 needs 16, so the version is left out entirely rather than cut,
    // and the name alone is limited to 15.
    if (name.size() + version.size() + 1 > 15) {
        return name.substr(0, 15);
    }
    return name + L" " + version;
}

Base::String ExporterBase::getFileDate() const
{
    const std::time_t now = std::chrono::system_clock::to_time_t(m_clock());
    std::tm local{};
    // localtime_r fills the caller's own structure instead of a shared static one. A time it
    // cannot convert gives an empty date.
    if (::localtime_r(&now, &local) == nullptr) {
        return Base::String();
    }
    return dateText(local);
}

Base::String ExporterBase::getAcquisitionDate(void* bricklet) const
{
    // The timestamp arrives already broken down into date fields and is formatted as it is, with
    // no conversion to local time here.
    return dateText(m_session->getCreationTimestamp(bricklet));
}

Base::String ExporterBase::getOperator(void* bricklet) const
{
    return m_session->getMetaData(bricklet).fileAccountName;
}

Base::String ExporterBase::getAcqFilename(void* bricklet) const
{
    const std::vector<std::wstring> parts = m_session->splitPath(m_session->getParentResultFileSpec(bricklet));
    // The last part of the path is the file name; a path that splits into nothing gives an empty
    // string.
    return parts.empty() ? Base::String() : Base::String(parts.back());
}

void ExporterBase::setRegionDataOffsets(MultiPakFile& file, const std::vector<MultiPakRegionDescriptor>& descriptors)
{
    // The start comes from the count in the binary header, not from the length of the list, so
    // setBinaryHeaderWords must have run: a count of 3 puts the first block at 16 + 288 = 304.
    uint64_t offset = 16 + static_cast<uint64_t>(file.binaryHeader.words[1]) * MultiPakRegionDescriptor::size;
    // The list passed in must not be the file's own, since this empties it before the copy.
    file.regionDescriptors.clear();
    for (const MultiPakRegionDescriptor& descriptor : descriptors) {
        file.regionDescriptors.push_back(descriptor);
        // The sum runs in 64 bits and is narrowed here, so an offset past 32 bits throws instead
        // of wrapping. The regions copied up to then remain in the file.
        file.regionDescriptors.back().dataOffset = toDescriptorWord(offset, L"data offset");
        offset += descriptor.byteCount;
    }
}

void ExporterBase::setBinaryHeaderWords(MultiPakFile& file, int descriptorCount)
{
    // A negative count is taken as 0. The count must match the descriptors and blocks added later,
    // or writeFile refuses the file.
    const uint32_t count = static_cast<uint32_t>(std::max(descriptorCount, 0));
    file.binaryHeader = MultiPakBinaryHeader{};
    file.binaryHeader.words = {1u, count, count * 96u, 16u};
}

}  // namespace PlugIn
