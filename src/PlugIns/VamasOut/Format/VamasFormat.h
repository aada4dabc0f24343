#ifndef VAMASOUT_VAMASFORMAT_H
#define VAMASOUT_VAMASFORMAT_H

// The VAMAS writer (ISO 14976 text transfer format): one experiment with its blocks held in memory
// and written line by line in the order the standard prescribes. The writer decides nothing about
// the data; it writes what the records hold and adds the lines that the standard makes depend on the
// experiment mode, the scan mode and the technique.
//
// Everything is written onto a narrow stream with "\n" as the line end; a VamasOutputStream turns it
// into CR LF and gives reals their "%g" form with three-digit exponents.

#include "Base/Core/Exception.h"
#include "Base/Core/String.h"
#include "Base/Values/XYPair.h"

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace PlugIn {

// A record that the writer refuses, such as a block whose technique was never set.
class VAMASFormat_Exception : public Base::Exception {
public:
    explicit VAMASFormat_Exception(const Base::String& message) : Base::Exception(message) { }
};

class VamasFormat {
public:
    enum Technique : int32_t {
        AesDiff = 0,
        AesDir = 1,
        Edx = 2,
        Els = 3,
        Fabms = 4,
        FabmsEnergySpec = 5,
        Iss = 6,
        Sims = 7,
        SimsEnergySpec = 8,
        Snms = 9,
        SnmsEnergySpec = 10,
        Ups = 11,
        Xps = 12,
        Xrf = 13,
        TechniqueNotSet = 2147483647
    };
    enum ExperimentMode : int32_t { Map = 1, MapDp = 2, MapSv = 3, MapSvDp = 4, Norm = 5, Sdp = 6, SdpSv = 7, Sem = 8 };
    enum ScanMode : int32_t { Mapping = 1, Regular = 2, Irregular = 3 };
    enum Unit : int32_t {
        CountsPerSecond = 0,
        UnitD = 1,
        Degree = 2,
        ElectronVolt = 3,
        Kelvin = 4,
        MicroCoulomb = 5,
        MicroMetre = 6,
        MetrePerSecond = 7,
        UnitN = 8,
        NanoAmpere = 9,
        Picosecond = 10,
        Second = 11,
        UnitU = 12,
        Volt = 13
    };
    enum AnalyserMode : int32_t { Fat = 0, Frr = 1, ConstantDeltaM = 2, ConstantMOverDeltaM = 3 };
    enum SignalMode : int32_t { Analogue = 0, PulseCounting = 1 };
    enum SputteringMode : int32_t { Continuous = 0, Cyclic = 1 };

    // The marker of a real that nobody filled; written like any other real, as "1e+037".
    static constexpr double missingValue = 1e37;

    // Label and unit code.
    using ExperimentalVariable = std::pair<Base::String, int32_t>;
    // Label and unit text, written as stored ("d", "c/s").
    using CorrespondingVariable = std::pair<Base::String, Base::String>;

    // One block. Integers that no exporter fills start at 0, reals at the missing-value marker, the
    // technique at TechniqueNotSet; the modes decide the optional lines and come from the experiment.
    class Block {
    public:
        Block(int32_t experimentMode, int32_t scanMode);

        // Every line of the block; the last one (the last ordinate value, or the last range line when
        // there are none) carries no line end: the caller writes the line end between blocks.
        void write(std::ostream& stream) const;
        // Traces, logs and throws VAMASFormat_Exception "Invalid block technique." while the technique
        // is still not set.
        void checkTechnique() const;

        int32_t getExperimentMode() const { return m_experimentMode; }
        int32_t getScanMode() const { return m_scanMode; }

        Base::String blockIdentifier;
        Base::String sampleIdentifier;
        int32_t year = -1;
        int32_t month = -1;
        int32_t day = -1;
        int32_t hours = -1;
        int32_t minutes = -1;
        int32_t seconds = -1;
        double hoursInAdvanceOfGmt = missingValue;
        std::vector<Base::String> commentLines;
        int32_t technique = TechniqueNotSet;
        int32_t xCoordinate = 0;
        int32_t yCoordinate = 0;
        std::vector<double> experimentalVariableValues;
        Base::String analysisSourceLabel;
        int32_t sputteringAtomicNumber = 0;
        int32_t sputteringParticleAtoms = 0;
        int32_t sputteringChargeSignAndNumber = 0;
        double analysisSourceCharacteristicEnergy = missingValue;
        double analysisSourceStrength = missingValue;
        double analysisSourceBeamWidthX = missingValue;
        double analysisSourceBeamWidthY = missingValue;
        double fieldOfViewX = missingValue;
        double fieldOfViewY = missingValue;
        int32_t firstLinescanStartX = 0;
        int32_t firstLinescanStartY = 0;
        int32_t firstLinescanFinishX = 0;
        int32_t firstLinescanFinishY = 0;
        int32_t lastLinescanFinishX = 0;
        int32_t lastLinescanFinishY = 0;
        double analysisSourcePolarAngle = missingValue;
        double analysisSourceAzimuth = missingValue;
        int32_t analyserMode = 0;
        double analyserPassEnergy = missingValue;
        double differentialWidth = missingValue;
        double lensMagnification = missingValue;
        double analyserWorkFunction = missingValue;
        double targetBias = missingValue;
        double analysisWidthX = missingValue;
        double analysisWidthY = missingValue;
        double takeOffPolarAngle = missingValue;
        double takeOffAzimuth = missingValue;
        Base::String speciesLabel;
        Base::String transitionLabel;
        int32_t detectedParticleCharge = 0;
        Base::String abscissaLabel;
        int32_t abscissaUnits = 0;
        double abscissaStart = missingValue;
        double abscissaIncrement = missingValue;
        std::vector<CorrespondingVariable> correspondingVariables;
        std::vector<Base::XYPair> ordinateRanges;
        int32_t signalMode = 0;
        double signalCollectionTime = missingValue;
        int32_t scanCount = 0;
        double signalTimeCorrection = missingValue;
        double sputteringSourceEnergy = missingValue;
        double sputteringSourceBeamCurrent = missingValue;
        double sputteringSourceWidthX = missingValue;
        double sputteringSourceWidthY = missingValue;
        double sputteringSourcePolarAngle = missingValue;
        double sputteringSourceAzimuth = missingValue;
        int32_t sputteringMode = 0;
        double sampleNormalPolarAngle = missingValue;
        double sampleNormalTiltAzimuth = missingValue;
        double sampleRotationAngle = missingValue;
        std::vector<Base::String> additionalParameterLabels;
        std::vector<Base::String> additionalParameterValues;
        std::vector<Base::String> additionalParameterUnits;
        std::vector<Base::String> futureUpgradeEntries;
        std::vector<double> ordinateValues;

    private:
        int32_t m_experimentMode;
        int32_t m_scanMode;
    };

    // The experiment: header fields and blocks, written as one file.
    class Experiment {
    public:
        Experiment();

        // Header, every block and the terminator, each line with its line end.
        void write(std::ostream& stream) const;
        // Block::checkTechnique on every block, first to last.
        void checkBlockTechniques() const;

        Base::String formatIdentifier;
        Base::String institutionIdentifier;
        Base::String instrumentModelIdentifier;
        Base::String operatorIdentifier;
        Base::String experimentIdentifier;
        std::vector<Base::String> commentLines;
        int32_t experimentMode = 0;
        int32_t scanMode = 0;
        int32_t spectralRegionCount = 0;
        int32_t analysisPositionCount = 0;
        int32_t discreteXCoordinateCount = 0;
        int32_t discreteYCoordinateCount = 0;
        std::vector<ExperimentalVariable> experimentalVariables;
        std::vector<int32_t> manuallyEnteredItemPrefixes;
        int32_t futureUpgradeBlockEntryCount = 0;
        std::vector<Base::String> futureUpgradeExperimentEntries;
        std::vector<Block> blocks;
        Base::String experimentTerminator;
    };
    // The smallest and the largest of ordinate values as the writer writes them: a value that is not
    // finite counts as the missing-value marker, and no value at all gives the marker twice. Ranges
    // that an exporter states must enclose the written values, or a reader scales past them.
    static Base::XYPair getWrittenRange(const double* values, size_t count);

    // The text of a code, nothing for a code outside the enumeration's table.
    static std::ostream& writeUnit(std::ostream& stream, int32_t unit);
    static std::ostream& writeTechnique(std::ostream& stream, int32_t technique);
    static std::ostream& writeExperimentMode(std::ostream& stream, int32_t mode);
    static std::ostream& writeScanMode(std::ostream& stream, int32_t mode);
    static std::ostream& writeAnalyserMode(std::ostream& stream, int32_t mode);
    static std::ostream& writeSignalMode(std::ostream& stream, int32_t mode);
    static std::ostream& writeSputteringMode(std::ostream& stream, int32_t mode);
};

// A text in the ANSI code page (Windows-1252, '?' for what it cannot hold). A carriage return or line
// feed inside it becomes a blank: texts come from result files, and a line break there would shift
// every later line of the file. Base's own writer of the same signature is found by argument-dependent
// lookup as well, so code calls this one by its qualified name or as writeText.
std::ostream& operator<<(std::ostream& stream, const Base::String& text);
std::ostream& writeText(std::ostream& stream, const Base::String& text);

// List writers: the elements in order, "\n" between two of them, none after the last; an empty list
// writes nothing.
std::ostream& operator<<(std::ostream& stream, const VamasFormat::ExperimentalVariable& variable);
std::ostream& operator<<(std::ostream& stream, const std::vector<VamasFormat::ExperimentalVariable>& variables);
std::ostream& operator<<(std::ostream& stream, const VamasFormat::Block& block);
std::ostream& operator<<(std::ostream& stream, const std::vector<VamasFormat::Block>& blocks);
std::ostream& operator<<(std::ostream& stream, const std::vector<Base::String>& texts);
std::ostream& operator<<(std::ostream& stream, const std::vector<int32_t>& numbers);

}  // namespace PlugIn

#endif
