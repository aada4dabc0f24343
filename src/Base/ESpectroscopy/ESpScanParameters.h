#ifndef BASE_UTILITIES_ESPSCANPARAMETERS_H
#define BASE_UTILITIES_ESPSCANPARAMETERS_H

#include "Base/Core/String.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Base {

// Acquisition settings of an electron-spectroscopy bricklet, carried from the parameter reader
// to processing and export. Plain value records: copies are deep and independent. Energies are
// kinetic energies in electron volts. Nothing here is validated; whoever sizes buffers from
// these numbers must bound them first.

// Analyser and region settings of an energy scan.
struct ESpESCAParameters {
    int32_t _caeCrrMode = 0;  // 0 constant analyser energy, 1 constant retard ratio
    double _caeCrrValue = 50.0;  // pass energy (CAE) or retard ratio (CRR)
    double _dwellTime = 0.0;
    double _interSnapshotDelay = 0.0;
    bool _divideBy10Mode = false;
    int32_t _magnificationMode = -1;
    String _notes;
    double _excitationEnergy = 0.0;
    String _excitationSourceLabel;
    int32_t _acquisitionRegion = -1;
    double _startEnergy = 0.0;
    double _endEnergy = 0.0;
    double _stepEnergy = 0.1;
    double _centreEnergy = 0.0;
    int32_t _sweepCount = 0;
    String _transition;
    String _species;
    int32_t _extraAxisLength = 0;
};

// Peak-and-background sets of a multipoint acquisition, one list entry per set.
struct ESpDEMParameters {
    std::vector<int32_t> _setIds;
    std::vector<bool> _setEnabled;
    std::vector<bool> _background1Enabled;
    std::vector<bool> _background2Enabled;
    std::vector<double> _peakEnergies;
    std::vector<double> _background1Energies;
    std::vector<double> _background2Energies;
    std::vector<String> _peakLabels;
    std::vector<String> _peakLabelSuffixes;
    double _excitationEnergy = 0.0;
    String _excitationSource;
    std::vector<int32_t> _caeCrrModes;
    std::vector<double> _caeCrrValues;
    int32_t _magnificationMode = -1;
    std::vector<bool> _setFlags;
    std::vector<double> _dwellTimes;
    double _limitValue = 1e37;
};

// Source, sample, spectrometer and comments; shared by both acquisition kinds.
struct ESpConfigParameters {
    double _xRayVoltage = 0.0;
    double _xRayPower = 0.0;
    double _electronSourceEnergy = 0.0;
    double _electronSourceCurrent = 0.0;
    double _ionSourceEnergy = 0.0;
    double _ionSourceCurrent = 0.0;
    String _ion;
    double _scatteringAngle = 0.0;
    String _sourceComment;
    double _sourcePhi = 0.0;
    double _sourceTheta = 0.0;
    String _sampleComment;
    double _samplePositionX = 0.0;
    double _samplePositionY = 0.0;
    double _samplePositionZ = 0.0;
    double _sampleSurfaceNormalPhi = 0.0;
    double _sampleSurfaceNormalTheta = 0.0;
    int32_t _aperture = 0;  // aperture index plus one, 0 when unknown
    String _entranceSlit;
    String _exitSlit;
    double _workFunction = 0.0;
    double _counterDeadTime = 0.0;  // seconds
    double _eventSizeCorrectionFactor = 1.0;
    String _spectrometerComment;
    double _sourceAnalyserAngle = 0.0;
    double _intensityCoefficientA = 0.0;
    double _intensityCoefficientB = 0.0;
    bool _useIntensityCoefficients = true;
    std::vector<std::vector<String>> _dataComments;
    std::vector<String> _creationComment;
};

// An energy scan: analyser settings, configuration, then the scan geometry.
struct ESpESCAScanParameters : ESpESCAParameters, ESpConfigParameters {
    int32_t _numOutputPts = 0;
    int32_t _sumScanPts = 0;
    double _scanStartEnergy = 0.0;
    double _scanEndEnergy = 0.0;
    int32_t _numValues = 0;
    int32_t _numChannels = 0;
    double _lineScanLength = 0.0;
    int32_t _scanGeometry = 0;  // 1 line scan, 2 multipoint, 0 otherwise
    std::vector<std::pair<double, double>> _positions;

    // The detector's reference channel: the count itself below 2, else count / 2 rounded up.
    static int32_t computeReferenceChannelNum(int32_t channelCount);
};

// One point of a multipoint acquisition; its values are laid out by the processing that fills it.
struct ESpDEMPointEntry {
    std::vector<double> _values;
};

// A multipoint acquisition: set parameters, configuration, then the multipoint geometry.
struct ESpDEMScanParameters : ESpDEMParameters, ESpConfigParameters {
    int32_t _axisLength1 = 0;
    int32_t _axisLength2 = 0;
    double _axisIncrement1 = 0.0;
    double _axisIncrement2 = 0.0;
    double _minimumValue = std::numeric_limits<double>::min();
    int32_t _processedCount = 0;
    int32_t _rawCount = 0;
    int32_t _containerCount = 0;
    std::vector<ESpDEMPointEntry> _pointEntries;
    int32_t _dataLayout = 0;  // 1, 2 or 3: the data axis that carries the kinetic energy
    int32_t _scanGeometry = 0;  // 1 line scan, 2 multipoint, 0 otherwise

    static int32_t computeReferenceChannelNum(int32_t channelCount);
};

}  // namespace Base

#endif
