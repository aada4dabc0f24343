/*
 * Turns scan parameters and axis layouts into the header fields, region lines and point counts
 * that a MultiPak file needs. fillScanHeaderFields lays down a base set of fields, many of them
 * blank, with help from the exporter it is given, and the caller's own values go on top
 * afterwards. makeSpectralRegDef checks an energy axis and writes it as one line through
 * appendInteger and appendFixed, whose output does not depend on the locale. For stitched
 * snapshots the point count comes from the merger and the parameters of the energy-index axis.
 * Checks that fail throw through throwMultiPakOutError, most with the unit name the caller passed.
 */
#include "PlugIns/MultiPakOut/Exporters/ScanFields.h"

#include "Base/ESpectroscopy/StitchDataMerger.h"
#include "Base/Values/Double.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/MultiPakOut/Exporters/ExporterBase.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace PlugIn {

namespace {

// A missing parameter and one that is not finite are reported with different texts; what is
// returned is a finite number, so the stitching code needs no further test for that.
double axisParameter(const AxisEntry& axis, const wchar_t* name, const char* unitName)
{
    const auto entry = axis.parameters.find(name);
    if (entry == axis.parameters.end()) {
        throwMultiPakOutError(Base::String(L"The energy-index axis of a stitched snapshot has no '") + name + L"'.",
                              Base::String(L"Cannot stitch the snapshots: the parameter '") + name + L"' is missing.",
                              __LINE__, unitName);
    }
    const double value = Base::Double(Base::String(entry->second.value)).toDouble();
    if (!std::isfinite(value)) {
        throwMultiPakOutError(Base::String(L"The stitching parameter '") + name + L"' is not a finite number.",
                              Base::String(L"Cannot stitch the snapshots: the parameter '") + name + L"' is invalid.",
                              __LINE__, unitName);
    }
    return value;
}

Base::String realText(double value)
{
    return Base::Double(value).toString();
}

// A quotient of the range and the step lands a few units in the last place off the whole number of
// intervals it stands for (0.7 / 0.1 gives 6.999...): truncating that would state one point fewer than
// the block holds.
double snapToWhole(double quotient)
{
    const double whole = std::round(quotient);
    // The tolerance is relative above 1: around 1000000 a distance of 0.001 still counts as whole.
    // A quotient such as 6.9 is a real fraction, comes back unchanged and is truncated to 6 by the
    // caller.
    return std::fabs(quotient - whole) <= 1e-9 * std::max(1.0, std::fabs(whole)) ? whole : quotient;
}

}  // namespace

// Call this first on a header: it assigns most keys outright and would wipe out comments,
// description prefixes or region data set earlier.
void fillScanHeaderFields(ExporterBase& exporter, MultiPakHeader& header, const Base::ESpESCAScanParameters& scan,
                          const wchar_t* fileType)
{
    const BrickletInfo& info = exporter.getBrickletInfo();
    void* bricklet = exporter.getBricklet();
    header[L"Platform"] = L"PC";
    // UPS is filed under "XPS"; every technique other than these two, ISS included, becomes "AES".
    header[L"Technique"] = info.isXps() || info.isUps() ? L"XPS" : L"AES";
    header[L"FileType"] = fileType;
    header[L"FileDesc"] = Base::String();
    header[L"SoftwareVersion"] = exporter.getSoftwareVersion(bricklet);
    header[L"InstrumentModel"] = Base::String();
    header[L"FileDate"] = exporter.getFileDate();
    header[L"AcqFileDate"] = exporter.getAcquisitionDate(bricklet);
    header[L"AcqFilename"] = exporter.getAcqFilename(bricklet);
    header[L"Operator"] = exporter.getOperator(bricklet);
    header[L"ExperimentID"] = Base::String();
    ExporterBase::setStagePosition(header, scan);
    header[L"SampleID"] = Base::String();
    header[L"SampleDesc"] = scan._sampleComment;
    header[L"ScanMode"] = Base::String();
    // Writes only for AES, just as the X-ray source and power below are written only for XPS; for
    // other techniques these keys are not set here.
    exporter.setEBeamFields(header, scan);
    header[L"PhotoFilename"] = Base::String();
    header[L"SXIFilename"] = Base::String();
    exporter.setXraySourceFieldsWatt(header, scan);
    header[L"NeutralizerEnergy"] = Base::String();
    header[L"NeutralizerCurrent"] = Base::String();
    header[L"SourceAnalyzerAngle"] = realText(scan._sourceAnalyserAngle) + L" d";
    header[L"AnalyzerMode"] = scan._caeCrrMode != 0 ? L"FRR" : L"FAT";
    header[L"AnalyzerWorkFcn"] = realText(scan._workFunction) + L" eV";
    header[L"IntensityRecal"] = L"no";
    header[L"IntensityCalCoeff"] = realText(scan._intensityCoefficientA) + L" " + realText(scan._intensityCoefficientB);
    header[L"EnergyRecal"] = L"no";
    // These keys are set to blank so that they exist in the header; an exporter that has a value
    // for one assigns it after this call.
    for (const wchar_t* key :
         {L"EnergyReference",   L"SputterIon",        L"SputterEnergy", L"SputterCurrent",  L"SputterRaster",
          L"PreAcqSputterTime", L"PreAcqSputterRate", L"NoDpDataCyc",   L"NoPreSputterCyc", L"SputterInterval",
          L"SputterMode",       L"SampleRotation",    L"DepthRecal",    L"NoDepthReg",      L"NoPolarAngles",
          L"PolarIncrement",    L"PolarMode",         L"NoLinePts",     L"NoMapPixelsXY",   L"EBeamScanIncXY",
          L"Magnification",     L"XrayScanIncXY"}) {
        header[key] = Base::String();
    }
    // One region is assumed; an exporter with more has to replace the number.
    header[L"NoSpectralReg"] = L"1";
}

// Species and transition are joined without a blank: "Au" and "4f" give "Au4f". Only when nothing
// but blanks remains is the fallback used.
Base::String makeRegionName(const Base::ESpESCAScanParameters& scan, const wchar_t* fallback)
{
    Base::String name = scan._species + scan._transition;
    name.trim();
    return name.empty() ? Base::String(fallback) : name;
}

// Region 1 named "Au4f" from 80 to 90 in steps of 0.1, dwell time 0.05 and analyser value 20,
// gives "1 1 Au4f 111 101 0.100 80.0 90.0 80.0 90.0 0.050 20.00 none". The region number and the
// pair of energies both appear twice.
Base::String makeSpectralRegDef(int regionNumber, const Base::String& name, const RegionEnergyAxis& axis,
                                double dwellTime, double caeCrrValue, const char* unitName)
{
    if (!std::isfinite(axis.first) || !std::isfinite(axis.second) || !std::isfinite(axis.step) ||
        !std::isfinite(dwellTime) || !std::isfinite(caeCrrValue)) {
        throwMultiPakOutError(L"The energy axis of the region is not a finite number.", L"Invalid energy axis.",
                              __LINE__, unitName);
    }
    // The count is the number of intervals plus one: a range of 0.7 in steps of 0.1 snaps to 7 and
    // gives 8 points. The absolute value makes the direction of the axis irrelevant. With a step
    // of zero the range itself serves as the number of intervals, which avoids the division.
    const double points = std::fabs(std::trunc(snapToWhole(axis.step != 0.0 ? (axis.first - axis.second) / axis.step
                                                                            : axis.first - axis.second))) +
        1.0;
    // Finite ends can still give an infinite quotient when the step is tiny. The negated
    // comparison refuses that and an undefined number alike, and must come before the cast to an
    // integer below.
    if (!(points <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        throwMultiPakOutError(L"The energy axis of the region has too many points.", L"Invalid energy axis.", __LINE__,
                              unitName);
    }
    const double range = std::max(std::fabs(axis.second - axis.first), 1.0);
    // The wider the range, the fewer decimals the step gets: a range of 10 gives 3, one of 100
    // gives 2. The lower limit of 1 for the range keeps the logarithm finite for a single point
    // and gives 4 decimals.
    const int precision = static_cast<int>(std::floor(std::fabs(std::log10(range / 65535.0))));
    std::wstring line;
    line.reserve(128);
    appendInteger(line, regionNumber);
    line += L' ';
    appendInteger(line, regionNumber);
    line += L' ';
    line += static_cast<const std::wstring&>(name);
    line += L" 111 ";
    appendInteger(line, static_cast<int64_t>(points));
    line += L' ';
    appendFixed(line, axis.step, precision);
    for (const double energy : {axis.first, axis.second, axis.first, axis.second}) {
        line += L' ';
        appendFixed(line, energy, 1);
    }
    line += L' ';
    appendFixed(line, dwellTime, 3);
    line += L' ';
    appendFixed(line, caeCrrValue, 2);
    line += L" none";
    return line;
}

// The decimal separator is a point under every locale: 1234.56 with one decimal appends "1234.6".
// Infinite or undefined values, negative decimals and a failed conversion take the slower stream
// path, which is set to the classic locale for the same reason.
void appendFixed(std::wstring& text, double value, int decimals)
{
    // Enough for every finite double with the decimals a region line asks for.
    char buffer[1024];
    if (std::isfinite(value) && decimals >= 0) {
        const auto made = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        if (made.ec == std::errc()) {
            text.append(buffer, made.ptr);
            return;
        }
    }
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(decimals) << value;
    text += stream.str();
}

void appendInteger(std::wstring& text, int64_t value)
{
    // The longest 64-bit value has 20 characters with its sign, so the conversion cannot run out
    // of room and its result needs no test.
    char buffer[24];
    const auto made = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, made.ptr);
}

// In the ratio mode the value divides the centre energy: 1000 with a ratio of 10 gives 100.
// Otherwise the value already is the pass energy. The ratio has to be non-zero.
double getSnapshotPassEnergy(const Base::ESpESCAScanParameters& scan)
{
    return scan._caeCrrMode != 0 ? scan._centreEnergy / scan._caeCrrValue : scan._caeCrrValue;
}

// An energy index with a single position leaves nothing to join, and without a channel axis there
// are no detector channels to merge; both count as not stitched.
bool isStitchedLayout(const AxisInfo& layout)
{
    const AxisEntry* energyIndex = layout.getEnergyIndexAxis();
    return energyIndex != nullptr && energyIndex->descriptor.valueCount > 1 && layout.getChannelNumberAxis() != nullptr;
}

// The result -1 means that the layout is not stitched and the caller takes its count from
// elsewhere. For a stitched layout the method gives the merger's count or throws, never 0.
int getStitchedPointCount(const AxisInfo& layout, const ChannelCorrections& setup, const char* unitName)
{
    if (!isStitchedLayout(layout)) {
        return -1;
    }
    const AxisEntry& energyIndex = *layout.getEnergyIndexAxis();
    const double start = axisParameter(energyIndex, L"Start_Energy", unitName);
    const double end = axisParameter(energyIndex, L"End_Energy", unitName);
    const double passEnergy = axisParameter(energyIndex, L"Transmission_Value", unitName);
    const std::vector<double>& factors = setup._dispersionFactors;
    const int channelCount = layout.getChannelNumberAxis()->descriptor.valueCount;
    // The factors must not be empty because the smallest and largest are read through iterators
    // below, which would point past the end.
    if (factors.empty() || channelCount < 2) {
        throwMultiPakOutError(L"A stitched snapshot needs two channels or more.",
                              L"Cannot stitch the snapshots: fewer than two detector channels.", __LINE__, unitName);
    }
    const auto range = std::minmax_element(factors.begin(), factors.end());
    uint32_t points = 0;
    try {
        points = Base::StitchDataMerger::getOutputBufferSize(passEnergy, start, end, *range.first, *range.second,
                                                             static_cast<uint32_t>(channelCount));
    } catch (const Base::Exception&) {
        // An exception from the merger is turned into a count of 0, so both ways of failing end in
        // the one report below.
        points = 0;
    }
    if (points == 0) {
        throwMultiPakOutError(L"A stitched snapshot without output points.",
                              L"Cannot stitch the snapshots: invalid number of points.", __LINE__, unitName);
    }
    return static_cast<int>(points);
}

// Both parameters must be there before either output is written, so after false the caller's
// values are unchanged. Absence is no error here, and unlike axisParameter this does not test for
// finite numbers.
bool getChannelAxisEnergies(const AxisInfo& layout, double& start, double& end)
{
    const AxisEntry* channels = layout.getChannelNumberAxis();
    if (channels == nullptr) {
        return false;
    }
    const auto first = channels->parameters.find(L"Start_Energy");
    const auto last = channels->parameters.find(L"End_Energy");
    if (first == channels->parameters.end() || last == channels->parameters.end()) {
        return false;
    }
    start = Base::Double(Base::String(first->second.value)).toDouble();
    end = Base::Double(Base::String(last->second.value)).toDouble();
    return true;
}

// The search is case-sensitive and finds the tag anywhere in the text: "arxps" matches, "XPS" does
// not.
bool isBindingEnergyTag(const Base::String& technique)
{
    const std::wstring& tag = technique;
    return tag.find(L"xps") != std::wstring::npos || tag.find(L"ups") != std::wstring::npos;
}

}  // namespace PlugIn
