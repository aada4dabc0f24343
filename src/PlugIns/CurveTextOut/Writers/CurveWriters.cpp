// The curve writers: one file per bricklet of force, interferometer, 1D, phase/amplitude and atom
// manipulation curves, and the combined (and optionally per-bricklet) files of signal-over-time
// curves and single point spectroscopies.
#include "Base/Values/Integer.h"
#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/CurveTextOut/PlugIn/CurveTextOut.h"
#include "PlugIns/CurveTextOut/Text/CurveText.h"
#include "PlugIns/IgorOut/Curves/CurveProcessors.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Curves/Curves.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <map>

namespace PlugIn {

namespace {

using ParameterMap = std::map<std::wstring, Kestrelle::Session::Parameter>;

// Gives a bricklet's contents back however the writer leaves.
class ContentsLoan {
public:
    // A load that yields no data, or a negative count, is turned into an empty loan, so users can
    // loop up to the count without testing the pointer.
    ContentsLoan(Kestrelle::Session* session, void* bricklet) : m_session(session), m_bricklet(bricklet)
    {
        m_session->loadBrickletContents(m_bricklet, &m_data, &m_count);
        if (m_data == nullptr || m_count < 0) {
            m_count = 0;
        }
    }
    // Unloads also after a load that gave nothing, so each load is paired with one unload. The
    // data pointer must not be used once the loan is gone.
    ~ContentsLoan() { m_session->unloadBrickletContents(m_bricklet); }
    ContentsLoan(const ContentsLoan&) = delete;
    ContentsLoan& operator=(const ContentsLoan&) = delete;

    const int* getData() const { return m_data; }
    int getCount() const { return m_count; }

private:
    Kestrelle::Session* m_session;
    void* m_bricklet;
    const int* m_data = nullptr;
    int m_count = 0;
};

// The start of the text that reads as a decimal number: sign, digits, point, digits, exponent.
std::size_t findDecimalNumberEnd(const std::string& text, std::size_t start, bool integerOnly)
{
    // The end moves forward only when a complete piece of the number has been read, so a result
    // equal to the start means that there is no number.
    std::size_t end = start;
    auto digits = [&](std::size_t from) {
        std::size_t position = from;
        // The cast matters for characters above 127 of the ANSI text: a negative char passed to
        // isdigit is undefined behaviour.
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
            ++position;
        }
        return position;
    };
    std::size_t position = start;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        ++position;
    }
    const std::size_t integerEnd = digits(position);
    bool any = integerEnd > position;
    position = integerEnd;
    if (any) {
        end = position;
    }
    if (integerOnly) {
        return end;
    }
    if (position < text.size() && text[position] == '.') {
        const std::size_t fractionEnd = digits(position + 1);
        // The point needs a digit on at least one side: "5." and ".5" are numbers, a lone "." is
        // not.
        if (fractionEnd > position + 1 || any) {
            any = true;
            position = fractionEnd;
            end = position;
        }
    }
    // An exponent counts only with at least one digit of its own. In "1.5eV" the "e" is followed
    // by no digit, so the number ends after "1.5" and the rest is left as a unit.
    if (any && position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        std::size_t exponent = position + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentEnd = digits(exponent);
        if (exponentEnd > exponent) {
            end = exponentEnd;
        }
    }
    return end;
}

std::size_t skipBlanks(const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    return start;
}

}  // namespace

// The end of the number is found first and only that stretch is parsed, so a text such as "
// +1.5e-3 V" gives 0.0015 whatever follows the number. Parsing does not depend on the locale of
// the process, so the point is the decimal separator everywhere.
double readLeadingNumber(const std::wstring& value)
{
    const std::string text = Kestrelle::unicodeToAnsi(value);
    const std::size_t start = skipBlanks(text);
    const std::size_t end = findDecimalNumberEnd(text, start, false);
    if (end == start) {
        return 0.0;
    }
    // from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    const char* first = text.data() + start + (text[start] == '+' ? 1 : 0);
    double number = 0.0;
    const auto result = std::from_chars(first, text.data() + end, number);
    // On this error from_chars leaves the number unchanged, so returning it would turn a huge
    // value into 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large a magnitude becomes infinite, too small one zero, with the text's sign. Only the
        // whole number tells which: the exponent's sign does not ("1" and 400 zeros has none,
        // "1" and 400 zeros "e-9" is still too large), so strtod decides.
        static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        // strtod_l needs a terminated string, and the stretch inside the text is not terminated at
        // the number's end.
        const std::string digits(first, text.data() + end);
        const double parsed = ::strtod_l(digits.c_str(), nullptr, classic);
        // A result that strtod_l still represents as a tiny subnormal is also written as zero;
        // "-1e-400" gives -0.0.
        return std::copysign(std::isinf(parsed) ? parsed : 0.0, text[start] == '-' ? -1.0 : 1.0);
    }
    return number;
}

// Only sign and digits are read, so "2.7" gives 2. The number is set to 0 before parsing and stays
// 0 when the digits do not fit, so a caller for whom 0 has a meaning must look at the result as
// well.
bool readLeadingInteger(const std::wstring& value, long long& number)
{
    const std::string text = Kestrelle::unicodeToAnsi(value);
    const std::size_t start = skipBlanks(text);
    const std::size_t end = findDecimalNumberEnd(text, start, true);
    number = 0;
    if (end == start) {
        return true;
    }
    const char* first = text.data() + start + (text[start] == '+' ? 1 : 0);
    return std::from_chars(first, text.data() + end, number).ec == std::errc();
}

namespace {

// The parameters of the one instance of an element; none when there are no or several instances.
ParameterMap readSingleInstanceParameters(Kestrelle::Session* session, void* bricklet, const wchar_t* element)
{
    const std::vector<std::wstring> names = session->getExperimentElementInstanceNames(bricklet, element, L"");
    // With several instances it would be unclear which one applies, so the map stays empty and the
    // lookups in it find nothing, which makes the callers leave out the matching lines.
    return names.size() == 1 ? session->getExperimentElementParameters(bricklet, names.front()) : ParameterMap();
}

// The pointer refers into the map, so the map must outlive it. Callers therefore keep the map in a
// local variable and do not pass a temporary.
const Kestrelle::Session::Parameter* findParameter(const ParameterMap& parameters, const wchar_t* name)
{
    const auto parameter = parameters.find(name);
    return parameter == parameters.end() ? nullptr : &parameter->second;
}

struct ValueRange {
    double low = 0.0;
    double high = 0.0;
};

// The smallest and largest value that is a number; both 0 without one.
template <class Values, class Convert>
ValueRange findValueRange(const Values& values, std::size_t count, Convert convert)
{
    ValueRange range;
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) {
        const double value = convert(values[i]);
        // NaN compares false with everything; taken as the first value it would stay in both
        // bounds and hide all later numbers.
        if (std::isnan(value)) {
            continue;
        }
        // The first number sets both bounds through the found flag. Without it the initial 0 would
        // count as a value, and values from 5 to 6 would give the range 0 to 6.
        if (!found || value < range.low) {
            range.low = value;
        }
        if (!found || value > range.high) {
            range.high = value;
        }
        found = true;
    }
    return range;
}

}  // namespace

// Several data comments share one block: the first carries the label, the following ones only a
// padded "#", so their texts line up. Without comments no such line is written.
void CurveTextOut::appendMetadataLines(std::string& text, void* bricklet) const
{
    appendLabelLine(text, "# Sample", ansi(m_session->getSampleName(bricklet)));
    appendLabelLine(text, "# Data set", ansi(m_session->getDataSetName(bricklet)));
    appendLabelLine(text, "# Creation Comment", ansi(m_session->getCreationComment(bricklet)));
    const std::vector<std::wstring> comments = m_session->getDataComments(bricklet);
    for (std::size_t i = 0; i < comments.size(); ++i) {
        appendLabelLine(text, i == 0 ? "# Data Comment" : "#", ansi(comments[i]));
    }
}

// The flag and the returned unit belong together: the caller has to hand deLog on to the table, or
// the header would name volts over values still in decibels. Only the exact unit "dB_V" is
// converted, and only when the configuration asks for it.
std::string CurveTextOut::readChannelUnit(void* bricklet, bool& deLog) const
{
    const std::wstring unit = m_session->getChannelUnit(bricklet);
    deLog = m_deLog && unit == L"dB_V";
    return deLog ? std::string("V") : ansi(unit);
}

// Composes the text in two passes over the raw data: the first finds the extremes, from which the
// digits and column widths follow, the second writes the rows. The widths must be known before the
// head is written, so the passes cannot be merged.
std::string CurveTextOut::composeBrickletTable(const std::string& header, void* bricklet, const std::string& xTitle,
                                               const std::string& yTitle, std::size_t yWidthTextLength, double start,
                                               double step, long long turnRow, bool deLog, bool openingLines)
{
    // The loan has to live until the last row is written, since the data pointer is used in both
    // passes.
    const ContentsLoan contents(m_session, bricklet);
    const int* data = contents.getData();
    const std::size_t count = static_cast<std::size_t>(contents.getCount());
    auto physical = [&](int raw) {
        const double value = m_session->toPhysical(raw, bricklet);
        return deLog ? convertFromDecibelVolt(value) : value;
    };
    // The extremes of the raw values, converted: the same as the session's raw minimum and maximum,
    // without loading the contents once more.
    ValueRange range;
    // On an empty array minmax_element returns the end pointer, which must not be dereferenced.
    // The range then stays 0 and the file gets a head without rows.
    if (count > 0) {
        const auto extremes = std::minmax_element(data, data + count);
        range.low = physical(*extremes.first);
        range.high = physical(*extremes.second);
    }
    // Only the span decides the digits of Y. Values spread over 0.02 need 2 places to reach the
    // first differing digit and get 3 more, so 5. Should the conversion fall with rising raw
    // values, the span is negative, and computeDigits takes its magnitude.
    const int yDigits = computeDigits(0.0, range.high - range.low, 3);
    // The span runs over count - 1 steps: 11 values with step 0.25 from start 0 cover 2.5, which
    // gives 1 place for the integer part plus 3 for the fraction, so 4 digits.
    const int xDigits = computeDigits(start, (static_cast<double>(count) - 1.0) * step, 3);
    const CurveTable table(xTitle, yTitle, yWidthTextLength, xDigits, yDigits);
    std::string text = header;
    // A row takes both widths plus 16 characters: 2 in front, 13 between the columns and the line
    // end. The 3 extra rows cover title line, ruler and opening lines. This only avoids
    // reallocations; longer text still fits.
    text.reserve(text.size() + (count + 3) * (table.getXWidth() + table.getYWidth() + 16));
    if (openingLines) {
        text += "# \n# \n";
    }
    table.appendHead(text);
    CurveXAxis x(start, step, turnRow);
    for (std::size_t k = 0; k < count; ++k) {
        table.appendRow(text, x.getValue(), physical(data[k]));
        // The axis counts rows from 1. With 6 values, start 0, step 1 and turn row 3 the X column
        // reads 0, 1, 2, 2, 1, 0: the turn itself does not move, so the end point appears on both
        // legs.
        x.advance(static_cast<long long>(k) + 1);
    }
    return text;
}

// Every bricklet gets its own file, with header, unit and axis read anew for it. The index is the
// same for all of them; the files differ by the path in the bricklet info.
void CurveTextOut::exportUnspecificCurves(const UnspecificCurve& curve, int fileIndex)
{
    for (int i = 0; i < curve.getBrickletCount(); ++i) {
        const BrickletInfo& info = *curve.getBrickletInfo(i);
        void* bricklet = info.getBricklet();
        bool deLog = false;
        const std::string unit = readChannelUnit(bricklet, deLog);
        std::string header;
        appendTitleBlock(header, "# Curve Data");
        appendMetadataLines(header, bricklet);
        const std::string group = ansi(m_session->getChannelGroupName(bricklet));
        appendLabelLine(header, "# Channel name and data unit", group + " [" + unit + "]");
        const std::wstring axisName = m_session->getTriggerAxisName(bricklet);
        const Kestrelle::Session::AxisDescriptor axis = m_session->getAxisDescriptor(bricklet, axisName);
        appendLabelLine(header, "# X-axis name and data unit", ansi(axisName) + " [" + ansi(axis.physicalUnit) + "]");
        // A triangular axis runs forth and back within its value count, so the turn comes after
        // half of the values. The unit stands only in the header lines here, not in the column
        // titles.
        const std::string text =
            composeBrickletTable(header, bricklet, "X-axis value", group, group.size(), axis.physicalStart,
                                 axis.physicalIncrement, axis.triangular ? axis.valueCount / 2 : 0, deLog, true);
        // The result is not used: a failed file has already been reported to the session, and the
        // loop goes on with the next bricklet.
        writeTextFile(info, fileIndex, text);
    }
}

// Works like exportUnspecificCurves, but both column titles carry the unit, and the Y column is at
// least as wide as its title with that unit.
void CurveTextOut::exportPhaseAmplitudeCurve(const PhaseAmplitudeCurve& curve, int fileIndex)
{
    for (int i = 0; i < curve.getBrickletCount(); ++i) {
        const BrickletInfo& info = *curve.getBrickletInfo(i);
        void* bricklet = info.getBricklet();
        bool deLog = false;
        const std::string unit = readChannelUnit(bricklet, deLog);
        std::string header;
        appendTitleBlock(header, "# Phase / Amplitude");
        appendMetadataLines(header, bricklet);
        const std::string yTitle = ansi(m_session->getChannelGroupName(bricklet)) + " [" + unit + "]";
        appendLabelLine(header, "# Channel name and data unit", yTitle);
        const std::wstring axisName = m_session->getTriggerAxisName(bricklet);
        const Kestrelle::Session::AxisDescriptor axis = m_session->getAxisDescriptor(bricklet, axisName);
        // Measured as written: in the ANSI code page.
        const std::string xTitle = ansi(axisName + L" [" + axis.physicalUnit + L"]");
        const std::string text =
            composeBrickletTable(header, bricklet, xTitle, yTitle, yTitle.size(), axis.physicalStart,
                                 axis.physicalIncrement, axis.triangular ? axis.valueCount / 2 : 0, deLog, true);
        writeTextFile(info, fileIndex, text);
    }
}

// Writes the lines in a fixed order and leaves out each one whose parameter is absent. Numbers are
// rewritten in scientific form with fixed units, except the setpoint, which keeps the unit stored
// with it; the voltage range and the pre-amplifier range are copied as stored.
void CurveTextOut::appendAtMaParameterLines(std::string& text, void* bricklet) const
{
    const ParameterMap manipulation = readSingleInstanceParameters(m_session, bricklet, L"AtomManipulation");
    const ParameterMap regulator = readSingleInstanceParameters(m_session, bricklet, L"Regulator");
    if (const auto* p = findParameter(manipulation, L"Gap_Voltage")) {
        appendLabelLine(text, "# Gap voltage", formatScientific(readLeadingNumber(p->value), 3) + " V");
    }
    if (const auto* p = findParameter(manipulation, L"Gap_Voltage_Range")) {
        appendLabelLine(text, "# Gap voltage range in Volt", ansi(p->value));
    }
    if (const auto* p = findParameter(manipulation, L"Feedback_Loop_Enabled")) {
        // Only the exact text "true" counts as enabled; any other spelling gives "No".
        appendLabelLine(text, "# Feedback loop enabled", p->value == L"true" ? "Yes" : "No");
    }
    if (const auto* p = findParameter(regulator, L"Special_Setpoint_1")) {
        appendLabelLine(text, "# Regulator setpoint",
                        formatScientific(readLeadingNumber(p->value), 3) + " " + ansi(p->unit));
    }
    if (const auto* p = findParameter(regulator, L"Special_Preamp_Range_1")) {
        appendLabelLine(text, "# Pre-amplifier range", ansi(p->value));
    }
    if (const auto* p = findParameter(regulator, L"Special_Loop_Gain_1_I")) {
        appendLabelLine(text, "# Loop gain", formatScientific(readLeadingNumber(p->value), 3) + " %");
    }
    if (const auto* p = findParameter(regulator, L"Z_Offset_Special")) {
        appendLabelLine(text, "# Z-axis offset", formatScientific(readLeadingNumber(p->value), 3) + " m");
    }
    if (const auto* p = findParameter(manipulation, L"Gap_Voltage_Mode")) {
        static const char* const modes[] = {"V before Z", "Z before V", "V with Z", "Z only"};
        long long mode = -1;
        const bool fits = readLeadingInteger(p->value, mode);
        // A stored "2" gives "V with Z". The fit has to be tested too, because a number that does
        // not fit leaves mode at 0, which would read as the first entry. For a mode outside 0 to 3
        // the label is written with an empty value.
        appendLabelLine(text, "# Parameter mode", fits && mode >= 0 && mode <= 3 ? modes[mode] : "");
    }
    if (const auto* p = findParameter(manipulation, L"Raster_Time")) {
        appendLabelLine(text, "# Raster time", formatScientific(readLeadingNumber(p->value), 3) + " seconds");
    }
}

void CurveTextOut::exportAtMaCurve(const AtMaCurve& curve, int fileIndex)
{
    for (int i = 0; i < curve.getBrickletCount(); ++i) {
        const BrickletInfo& info = *curve.getBrickletInfo(i);
        void* bricklet = info.getBricklet();
        bool deLog = false;
        const std::string unit = readChannelUnit(bricklet, deLog);
        std::string header;
        appendTitleBlock(header, "# Atom Manipulation");
        appendMetadataLines(header, bricklet);
        appendAtMaParameterLines(header, bricklet);
        const std::string group = ansi(m_session->getChannelGroupName(bricklet));
        appendLabelLine(header, "# Channel name and data unit", group + " [" + unit + "]");
        // A vector needs both coordinates of its start and its end.
        const Kestrelle::Session::SpatialInfo positions = m_session->getSpatialInfo(bricklet);
        if (positions.xCoordinates.size() > 1 && positions.yCoordinates.size() > 1) {
            auto point = [&](std::size_t index) {
                // The coordinates are divided by 1e-9 to give nanometres: 2.5e-8 is written as
                // "2.500e+001".
                return formatScientific(positions.xCoordinates[index] / 1e-9, 3) + ", " +
                    formatScientific(positions.yCoordinates[index] / 1e-9, 3) + " [nm]";
            };
            appendLabelLine(header, "# Manipulation vector: start", point(0));
            appendLabelLine(header, "#                      end  ", point(1));
            // These separator lines belong to the vector. The table is therefore composed without
            // its own opening lines below, and without a vector it follows the channel line
            // directly.
            header += "# \n# \n";
        }
        const std::wstring axisName = m_session->getTriggerAxisName(bricklet);
        const Kestrelle::Session::AxisDescriptor axis = m_session->getAxisDescriptor(bricklet, axisName);
        const std::string text =
            composeBrickletTable(header, bricklet, "Position", group, group.size(), axis.physicalStart,
                                 axis.physicalIncrement, axis.triangular ? axis.valueCount / 2 : 0, deLog, false);
        writeTextFile(info, fileIndex, text);
    }
}

namespace {

// The combined table of a processed curve after the header.
std::string composeProcessedTable(std::string text, const std::vector<double>& values, const std::string& xTitle,
                                  const std::string& yTitle, std::size_t yWidthTextLength, double start, double step,
                                  long long turnRow, bool deLog)
{
    // The values come from a processor as doubles, so they need no conversion from raw numbers,
    // only the optional one from decibels.
    auto convert = [deLog](double value) { return deLog ? convertFromDecibelVolt(value) : value; };
    // The extremes are taken after the conversion, so the digits suit the numbers that are
    // written. An infinite value makes the span infinite or NaN, which computeDigits treats as 0.
    const ValueRange range = findValueRange(values, values.size(), convert);
    const int yDigits = computeDigits(0.0, range.high - range.low, 3);
    const int xDigits = computeDigits(start, (static_cast<double>(values.size()) - 1.0) * step, 3);
    const CurveTable table(xTitle, yTitle, yWidthTextLength, xDigits, yDigits);
    text.reserve(text.size() + (values.size() + 3) * (table.getXWidth() + table.getYWidth() + 16));
    text += "# \n# \n";
    table.appendHead(text);
    CurveXAxis x(start, step, turnRow);
    for (std::size_t k = 0; k < values.size(); ++k) {
        table.appendRow(text, x.getValue(), convert(values[k]));
        x.advance(static_cast<long long>(k) + 1);
    }
    return text;
}

}  // namespace

// Unit, titles, axis and metadata are read once from the first bricklet and used for all files of
// the curve. The combined file is written in either configuration; switching concatenation off
// only adds one file per section before it.
void CurveTextOut::exportSignalOverTimeCurve(const SignalOverTimeCurve& curve, int fileIndex)
{
    // The first bricklet supplies the whole header, so an empty curve has nothing to start from
    // and writes no file.
    if (curve.getBrickletCount() == 0) {
        return;
    }
    const BrickletInfo& first = *curve.getBrickletInfo(0);
    void* bricklet = first.getBricklet();
    bool deLog = false;
    const std::string unit = readChannelUnit(bricklet, deLog);
    const std::string yTitle = ansi(m_session->getChannelGroupName(bricklet)) + " [" + unit + "]";
    const std::wstring axisName = m_session->getTriggerAxisName(bricklet);
    const Kestrelle::Session::AxisDescriptor axis = m_session->getAxisDescriptor(bricklet, axisName);
    const std::string xTitle = ansi(axisName + L" [" + axis.physicalUnit + L"]");
    std::string header;
    appendTitleBlock(header, "# Signal Over Time");
    appendMetadataLines(header, bricklet);
    appendLabelLine(header, "# Channel name and data unit", yTitle);

    // The sections never turn and all start at the first section's axis start.
    if (!m_sotConcatenate) {
        for (int i = 0; i < curve.getBrickletCount(); ++i) {
            const BrickletInfo& info = *curve.getBrickletInfo(i);
            const std::string text = composeBrickletTable(header, info.getBricklet(), xTitle, yTitle, yTitle.size(),
                                                          axis.physicalStart, axis.physicalIncrement, 0, deLog, true);
            writeTextFile(info, fileIndex, text);
        }
    }
    // The data and the scan cycle text are read only after process has run.
    SOTCurveProcessor processor(m_session, &curve);
    processor.process();
    const std::string range = ansi(processor.getScanCycleRangeText());
    if (range.size() > 1) {
        // Added after the loop over the sections, so that only the combined file carries this
        // line. A range text of a single character is left out.
        appendLabelLine(header, "# Concatenated curves", range);
    }
    // The combined file lies at the first bricklet's path with the bricklet count as its index:
    // three sections give a name ending in "_3.txt". The header is moved into the call and must
    // not be used afterwards.
    writeTextFile(first, curve.getBrickletCount(),
                  composeProcessedTable(std::move(header), processor.getData(), xTitle, yTitle, yTitle.size(),
                                        axis.physicalStart, axis.physicalIncrement, 0, deLog));
}

void CurveTextOut::appendSpsHeaderLines(std::string& text, void* bricklet, double start, double step, int clocks,
                                        bool mirrored) const
{
    const Kestrelle::Session::AxisDescriptor axis =
        m_session->getAxisDescriptor(bricklet, m_session->getTriggerAxisName(bricklet));
    const std::string axisUnit = ansi(axis.physicalUnit);
    appendLabelLine(text, "# Ramp start value", formatScientific(start, 3) + " " + axisUnit);
    // A mirrored ramp reaches its end value at the turn, not in the last row. With 200 clocks the
    // last index is 99 when mirrored and 199 otherwise; with start 0 and step 0.5 the end values
    // are 49.5 and 99.5.
    const long long lastIndex = mirrored ? clocks / 2 - 1 : static_cast<long long>(clocks) - 1;
    appendLabelLine(text, "# Ramp end value", formatScientific(lastIndex * step + start, 3) + " " + axisUnit);

    const std::vector<std::wstring> names =
        m_session->getExperimentElementInstanceNames(bricklet, L"Spectroscopy", L"");
    if (names.size() == 1) {
        const ParameterMap parameters = m_session->getExperimentElementParameters(bricklet, names.front());
        if (const auto* modeParameter = findParameter(parameters, L"Spectroscopy_Mode")) {
            long long mode = 0;
            const bool fits = readLeadingInteger(modeParameter->value, mode);
            // Modes 0 and 2 take the first raster time, every other mode the second, as does a
            // mode number that does not fit.
            const bool firstRaster = fits && (mode == 0 || mode == 2);
            // Both lines below depend on the raster time: when the chosen parameter is absent, the
            // line on varied Z is left out with it.
            if (const auto* raster = findParameter(parameters, firstRaster ? L"Raster_Time_1" : L"Raster_Time_2")) {
                appendLabelLine(text, "# Raster time",
                                formatScientific(readLeadingNumber(raster->value), 3) + " seconds");
                appendLabelLine(text, "# Varied-Z spectroscopy", fits && mode == 2 ? "Yes" : "No");
            }
        }
    }
    appendLabelLine(text, "# Automatic ramp reversal", mirrored ? "Yes" : "No");
}

// Follows the same course as exportSignalOverTimeCurve: header and axis come from the first
// bricklet, files per bricklet are added when averaging is off, and the file with the processed
// data comes last in either case. Unlike there, the axis may turn.
void CurveTextOut::exportSpsCurve(const SPSCurve& curve, int fileIndex)
{
    if (curve.getBrickletCount() == 0) {
        return;
    }
    const BrickletInfo& first = *curve.getBrickletInfo(0);
    void* bricklet = first.getBricklet();
    bool deLog = false;
    const std::string unit = readChannelUnit(bricklet, deLog);
    const std::string group = ansi(m_session->getChannelGroupName(bricklet));
    const Kestrelle::Session::AxisDescriptor axis =
        m_session->getAxisDescriptor(bricklet, m_session->getTriggerAxisName(bricklet));
    const std::string xTitle = "Ramp value [" + ansi(axis.physicalUnit) + "]";
    // One turn row serves both the single tables and the processed one, as they share the first
    // bricklet's axis. The value 0 means no turn.
    const long long turnRow = axis.triangular ? axis.valueCount / 2 : 0;

    std::string header;
    appendTitleBlock(header, "# Single Point Spectroscopy");
    appendMetadataLines(header, bricklet);
    appendSpsHeaderLines(header, bricklet, axis.physicalStart, axis.physicalIncrement, axis.valueCount,
                         axis.triangular);
    appendLabelLine(header, "# Channel name and data unit", group + " [" + unit + "]");
    const Kestrelle::Session::SpatialInfo positions = m_session->getSpatialInfo(bricklet);
    // A single point is enough here, whereas the manipulation vector needs two. Both lists are
    // tested, because front on an empty one is undefined.
    if (!positions.xCoordinates.empty() && !positions.yCoordinates.empty()) {
        appendLabelLine(header, "# Sample position",
                        formatScientific(positions.xCoordinates.front() / 1e-9, 3) + ", " +
                            formatScientific(positions.yCoordinates.front() / 1e-9, 3) + " [nm]");
    }

    if (!m_spsAverage) {
        for (int i = 0; i < curve.getBrickletCount(); ++i) {
            const BrickletInfo& info = *curve.getBrickletInfo(i);
            const std::string text =
                composeBrickletTable(header, info.getBricklet(), xTitle, group + " [" + unit + "]", group.size(),
                                     axis.physicalStart, axis.physicalIncrement, turnRow, deLog, true);
            // The single files use the index passed in, while the averaged file below uses the
            // bricklet count.
            writeTextFile(info, fileIndex, text);
        }
    }
    SPSSpectraProcessor processor(m_session, &curve);
    processor.process();
    const std::string range = ansi(processor.getScanCycleRangeText());
    if (range.size() > 1) {
        // The header is extended only now, after the single files have been composed from it, so
        // they do not claim to be averages.
        appendLabelLine(header, "# Averaged curves", range);
    }
    // With four bricklets the averaged file takes the first one's path and ends in "_4.txt". Its Y
    // column is titled with the group name alone; the unit stands in the header line.
    writeTextFile(first, curve.getBrickletCount(),
                  composeProcessedTable(std::move(header), processor.getData(), xTitle, group, group.size(),
                                        axis.physicalStart, axis.physicalIncrement, turnRow, deLog));
}

}  // namespace PlugIn
