/*
 * Writes a VAMAS experiment as text, one value to a line and without field names, so a reader
 * knows a value only by its position. Experiment::write puts out the header, then the blocks
 * through the list writers, which call Block::write, then the terminator. Block::write chooses its
 * optional lines from the two modes given at construction and from its technique. Codes become
 * words through the tables at the top. checkBlockTechniques has to run before writing, because
 * neither write method calls it.
 */
#include "PlugIns/VamasOut/Format/VamasFormat.h"

#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace PlugIn {

namespace {

// The trace names the check by this position, as every release of the writer has.
constexpr int blockTechniqueCheckLine = 223;
const char* const formatUnitName = "VamasFormat";

// The index is the VamasFormat::Unit code, so the entries must keep the order of that enumeration:
// Volt is 13 and picks "V", the fourteenth entry.
const char* const unitTexts[] = {"c/s", "d", "degree", "eV", "K", "micro C", "micro m",
                                 "m/s", "n", "nA",     "ps", "s", "u",       "V"};
const char* const techniqueTexts[] = {
    "AES diff", "AES dir",          "EDX", "ELS", "FABMS", "FABMS energy spec", "ISS", "SIMS", "SIMS energy spec",
    "SNMS",     "SNMS energy spec", "UPS", "XPS", "XRF"};
// ExperimentMode starts at 1, so entry 0 is an empty text that keeps the codes aligned; a mode
// left at 0 gives an empty line.
const char* const experimentModeTexts[] = {"", "MAP", "MAPDP", "MAPSV", "MAPSVDP", "NORM", "SDP", "SDPSV", "SEM"};
const char* const scanModeTexts[] = {"", "MAPPING", "REGULAR", "IRREGULAR"};
const char* const analyserModeTexts[] = {"FAT", "FRR", "constant delta m", "constant m/delta m"};
const char* const signalModeTexts[] = {"analogue", "pulse counting"};
const char* const sputteringModeTexts[] = {"continuous", "cyclic"};

template <size_t N> std::ostream& writeCode(std::ostream& stream, int32_t code, const char* const (&texts)[N])
{
    // A code outside the table writes nothing, yet the callers still add the line end: an unset
    // technique becomes an empty line and the lines after it keep their positions.
    if (code >= 0 && static_cast<size_t>(code) < N) {
        stream << texts[code];
    }
    return stream;
}

bool isAnyOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A list on lines of its own: its elements, then one line end when it holds any.
template <class List> void writeListLines(std::ostream& stream, const List& list)
{
    // An empty list must not leave a blank line, or a reader would take it for the next field.
    if (!list.empty()) {
        stream << list << '\n';
    }
}

void writeRealLines(std::ostream& stream, std::initializer_list<double> values)
{
    // Formatting comes from the stream's locale, so it takes a VamasOutputStream to get
    // three-digit exponents and the marker in place of non-finite values.
    for (const double value : values) {
        stream << value << '\n';
    }
}

void writeIntegerLines(std::ostream& stream, std::initializer_list<int32_t> values)
{
    for (const int32_t value : values) {
        stream << value << '\n';
    }
}

void writeTextLine(std::ostream& stream, const Base::String& text)
{
    writeText(stream, text) << '\n';
}

}  // namespace

// The block keeps its own copy of the modes, with no setter. They must equal the experiment's,
// because the header announces the experiment's modes while the optional lines follow these.
VamasFormat::Block::Block(int32_t experimentMode, int32_t scanMode)
    : m_experimentMode(experimentMode), m_scanMode(scanMode)
{
}

void VamasFormat::Block::write(std::ostream& stream) const
{
    const int32_t mode = m_experimentMode;
    writeTextLine(stream, blockIdentifier);
    writeTextLine(stream, sampleIdentifier);
    writeIntegerLines(stream, {year, month, day, hours, minutes, seconds});
    stream << hoursInAdvanceOfGmt << '\n';
    stream << commentLines.size() << '\n';
    writeListLines(stream, commentLines);
    writeTechnique(stream, technique) << '\n';
    if (isAnyOf(mode, {Map, MapDp})) {
        writeIntegerLines(stream, {xCoordinate, yCoordinate});
    }
    // No count goes before these values: the header gives it once, as the number of experimental
    // variables, so a block needs exactly that many.
    writeListLines(stream, experimentalVariableValues);
    writeTextLine(stream, analysisSourceLabel);
    // Either condition is enough: Xps in mode Norm skips these three lines, Xps in Sdp writes them
    // because of its mode, and Sims writes them in every mode.
    if (isAnyOf(mode, {MapDp, MapSvDp, Sdp, SdpSv}) ||
        isAnyOf(technique, {Fabms, FabmsEnergySpec, Iss, Sims, SimsEnergySpec, Snms, SnmsEnergySpec})) {
        writeIntegerLines(stream, {sputteringAtomicNumber, sputteringParticleAtoms, sputteringChargeSignAndNumber});
    }
    writeRealLines(stream,
                   {analysisSourceCharacteristicEnergy, analysisSourceStrength, analysisSourceBeamWidthX,
                    analysisSourceBeamWidthY});
    if (isAnyOf(mode, {Map, MapDp, MapSv, MapSvDp, Sem})) {
        writeRealLines(stream, {fieldOfViewX, fieldOfViewY});
    }
    if (isAnyOf(mode, {MapSv, MapSvDp, Sem})) {
        writeIntegerLines(stream,
                          {firstLinescanStartX, firstLinescanStartY, firstLinescanFinishX, firstLinescanFinishY,
                           lastLinescanFinishX, lastLinescanFinishY});
    }
    writeRealLines(stream, {analysisSourcePolarAngle, analysisSourceAzimuth});
    writeAnalyserMode(stream, analyserMode) << '\n';
    stream << analyserPassEnergy << '\n';
    if (technique == AesDiff) {
        stream << differentialWidth << '\n';
    }
    writeRealLines(stream,
                   {lensMagnification, analyserWorkFunction, targetBias, analysisWidthX, analysisWidthY,
                    takeOffPolarAngle, takeOffAzimuth});
    writeTextLine(stream, speciesLabel);
    writeTextLine(stream, transitionLabel);
    stream << detectedParticleCharge << '\n';
    // A regular scan states its abscissa by start and increment: with 10 and 0.5 the third point
    // lies at 11. In other scan modes these four lines are left out.
    if (m_scanMode == Regular) {
        writeTextLine(stream, abscissaLabel);
        writeUnit(stream, abscissaUnits) << '\n';
        writeRealLines(stream, {abscissaStart, abscissaIncrement});
    }
    stream << correspondingVariables.size() << '\n';
    writeListLines(stream, correspondingVariables);
    writeSignalMode(stream, signalMode) << '\n';
    stream << signalCollectionTime << '\n';
    stream << scanCount << '\n';
    stream << signalTimeCorrection << '\n';
    // Unlike the sputtering lines further up, both conditions must hold here: Xps in Sdp gets
    // these seven lines, Sims in Sdp gets none of them.
    if (isAnyOf(technique, {AesDiff, AesDir, Edx, Els, Ups, Xps, Xrf}) && isAnyOf(mode, {MapDp, MapSvDp, Sdp, SdpSv})) {
        writeRealLines(stream,
                       {sputteringSourceEnergy, sputteringSourceBeamCurrent, sputteringSourceWidthX,
                        sputteringSourceWidthY, sputteringSourcePolarAngle, sputteringSourceAzimuth});
        writeSputteringMode(stream, sputteringMode) << '\n';
    }
    writeRealLines(stream, {sampleNormalPolarAngle, sampleNormalTiltAzimuth, sampleRotationAngle});
    // The three lists are index-parallel; one that is shorter than the labels gives empty lines.
    stream << additionalParameterLabels.size() << '\n';
    for (size_t i = 0; i < additionalParameterLabels.size(); ++i) {
        writeTextLine(stream, additionalParameterLabels[i]);
        // Output order is label, unit, value, although the fields are declared with values before
        // units. The label list sets the count, so surplus units or values are not written.
        writeTextLine(stream, i < additionalParameterUnits.size() ? additionalParameterUnits[i] : Base::String());
        writeTextLine(stream, i < additionalParameterValues.size() ? additionalParameterValues[i] : Base::String());
    }
    // Also written without a count; the list must hold as many entries as the header's
    // futureUpgradeBlockEntryCount announces.
    writeListLines(stream, futureUpgradeEntries);
    stream << ordinateValues.size() << '\n';
    // A single stated range is not used: with fewer than two, one pair is computed over all
    // ordinates. Two or more are written as given, and the format expects one pair for each
    // corresponding variable.
    if (ordinateRanges.size() < 2) {
        const Base::XYPair range = getWrittenRange(ordinateValues.data(), ordinateValues.size());
        stream << range.getX() << '\n' << range.getY();
    } else {
        for (size_t i = 0; i < ordinateRanges.size(); ++i) {
            if (i != 0) {
                stream << '\n';
            }
            stream << ordinateRanges[i].getX() << '\n' << ordinateRanges[i].getY();
        }
    }
    // The last line of the block is the caller's to end.
    if (!ordinateValues.empty()) {
        // The leading line end closes the last range line, so without ordinates that line stays
        // open.
        stream << '\n' << ordinateValues;
    }
}

void VamasFormat::Block::checkTechnique() const
{
    if (technique == TechniqueNotSet) {
        const Base::String text = L"Invalid block technique.";
        // Reported before the throw, so the failure is on record even where a caller handles the
        // exception quietly.
        reportInternalError(text, text, blockTechniqueCheckLine, formatUnitName);
        throw VAMASFormat_Exception(text);
    }
}

VamasFormat::Experiment::Experiment()
    : formatIdentifier(L"VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4"),
      experimentTerminator(L"end of experiment")
{
}

void VamasFormat::Experiment::write(std::ostream& stream) const
{
    writeTextLine(stream, formatIdentifier);
    writeTextLine(stream, institutionIdentifier);
    writeTextLine(stream, instrumentModelIdentifier);
    writeTextLine(stream, operatorIdentifier);
    writeTextLine(stream, experimentIdentifier);
    // The count tells a reader how many lines to take as comments; it stays true because writeText
    // removes line breaks inside each text.
    stream << commentLines.size() << '\n';
    writeListLines(stream, commentLines);
    writeExperimentMode(stream, experimentMode) << '\n';
    writeScanMode(stream, scanMode) << '\n';
    // A reader decides from the mode line whether to expect these counts: Map has four of them,
    // Norm one, Sem none.
    if (isAnyOf(experimentMode, {Map, MapDp, Norm, Sdp})) {
        stream << spectralRegionCount << '\n';
    }
    if (isAnyOf(experimentMode, {Map, MapDp})) {
        writeIntegerLines(stream, {analysisPositionCount, discreteXCoordinateCount, discreteYCoordinateCount});
    }
    stream << experimentalVariables.size() << '\n';
    writeListLines(stream, experimentalVariables);
    // No parameter inclusion or exclusion list: every block carries every parameter.
    stream << "0\n";
    stream << manuallyEnteredItemPrefixes.size() << '\n';
    writeListLines(stream, manuallyEnteredItemPrefixes);
    // Both counts go out before the entries: the first belongs to the list below, the second
    // promises the number of future upgrade lines in each block.
    stream << futureUpgradeExperimentEntries.size() << '\n';
    stream << futureUpgradeBlockEntryCount << '\n';
    writeListLines(stream, futureUpgradeExperimentEntries);
    stream << blocks.size() << '\n';
    // Block::write leaves its last line open. The list writer ends it between blocks and
    // writeListLines after the last, so the terminator starts on its own line; without blocks it
    // follows the count 0 directly.
    writeListLines(stream, blocks);
    writeTextLine(stream, experimentTerminator);
}

void VamasFormat::Experiment::checkBlockTechniques() const
{
    // The first block with an unset technique throws and ends the loop, so later ones go
    // unreported.
    for (const Block& block : blocks) {
        block.checkTechnique();
    }
}

Base::XYPair VamasFormat::getWrittenRange(const double* values, size_t count)
{
    // Without ordinates there is no range: both lines carry the missing-value marker.
    double smallest = missingValue;
    double largest = missingValue;
    for (size_t i = 0; i < count; ++i) {
        // VamasNumberPut writes the same marker for a non-finite value, so the range has to count
        // it too: {3, NaN, 1} gives 1 and 1e37. Negative infinity also counts as 1e37.
        const double value = std::isfinite(values[i]) ? values[i] : missingValue;
        // The first value replaces both markers whatever it is; without the i == 0 test, largest
        // would stay at 1e37 and no ordinary value could exceed it.
        if (i == 0 || value < smallest) {
            smallest = value;
        }
        if (i == 0 || value > largest) {
            largest = value;
        }
    }
    return Base::XYPair(smallest, largest);
}

std::ostream& VamasFormat::writeUnit(std::ostream& stream, int32_t unit)
{
    return writeCode(stream, unit, unitTexts);
}

std::ostream& VamasFormat::writeTechnique(std::ostream& stream, int32_t technique)
{
    return writeCode(stream, technique, techniqueTexts);
}

std::ostream& VamasFormat::writeExperimentMode(std::ostream& stream, int32_t mode)
{
    return writeCode(stream, mode, experimentModeTexts);
}

std::ostream& VamasFormat::writeScanMode(std::ostream& stream, int32_t mode)
{
    return writeCode(stream, mode, scanModeTexts);
}

std::ostream& VamasFormat::writeAnalyserMode(std::ostream& stream, int32_t mode)
{
    return writeCode(stream, mode, analyserModeTexts);
}

std::ostream& VamasFormat::writeSignalMode(std::ostream& stream, int32_t mode)
{
    return writeCode(stream, mode, signalModeTexts);
}

std::ostream& VamasFormat::writeSputteringMode(std::ostream& stream, int32_t mode)
{
    return writeCode(stream, mode, sputteringModeTexts);
}

std::ostream& writeText(std::ostream& stream, const Base::String& text)
{
    std::string bytes = text.getString(true);
    // Replaced one for one, so a CR LF pair becomes two blanks.
    std::replace(bytes.begin(), bytes.end(), '\r', ' ');
    std::replace(bytes.begin(), bytes.end(), '\n', ' ');
    return stream << bytes;
}

std::ostream& operator<<(std::ostream& stream, const Base::String& text)
{
    return writeText(stream, text);
}

// Takes two lines, the second left open for the list writer. The unit is a code looked up in the
// table, whereas a corresponding variable holds its unit as text.
std::ostream& operator<<(std::ostream& stream, const VamasFormat::ExperimentalVariable& variable)
{
    writeText(stream, variable.first) << '\n';
    return VamasFormat::writeUnit(stream, variable.second);
}

namespace {

// Line ends separate the elements, so three elements get two. The caller passes the element
// writer, which lets texts go through writeText instead of an operator that competes with Base's.
template <class Element, class WriteOne>
std::ostream& writeSeparated(std::ostream& stream, const std::vector<Element>& list, WriteOne writeOne)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (i != 0) {
            stream << '\n';
        }
        writeOne(list[i]);
    }
    return stream;
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const std::vector<VamasFormat::ExperimentalVariable>& variables)
{
    return writeSeparated(stream, variables, [&](const VamasFormat::ExperimentalVariable& v) { stream << v; });
}

// The block's last line stays open here too, so code that streams a single block has to end it.
std::ostream& operator<<(std::ostream& stream, const VamasFormat::Block& block)
{
    block.write(stream);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const std::vector<VamasFormat::Block>& blocks)
{
    return writeSeparated(stream, blocks, [&](const VamasFormat::Block& block) { block.write(stream); });
}

std::ostream& operator<<(std::ostream& stream, const std::vector<Base::String>& texts)
{
    return writeSeparated(stream, texts, [&](const Base::String& text) { writeText(stream, text); });
}

std::ostream& operator<<(std::ostream& stream, const std::vector<int32_t>& numbers)
{
    // Integers follow the stream's locale; under the classic one that VamasOutputStream imbues,
    // 1234 gets no thousands separator.
    return writeSeparated(stream, numbers, [&](int32_t number) { stream << number; });
}

}  // namespace PlugIn
