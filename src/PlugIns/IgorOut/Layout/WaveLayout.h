#ifndef IGOROUT_WAVELAYOUT_H
#define IGOROUT_WAVELAYOUT_H

// The description of the IGOR waves of one data object: its axes, wave dimensions and points, the
// physical start and step of each dimension, channel name and unit, where its values are and how many
// lines each scan direction recorded. The export routines build one per data object, `prepare` it and
// hand it to the note composition and the wave writers.
//
// A plain record of the export thread. It never owns the raw data, the processed data or the
// processor: the raw contents that `prepare` loads are given back by its owner (`releaseContents`),
// and a processor must outlive the layouts that point at its values.

#include "Base/Core/String.h"
#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "Foundation/Session/Session.h"

#include <cstdint>
#include <vector>

namespace PlugIn {

class SOTCurveProcessor;
class SPSSpectraProcessor;
class ESpSnapshotSpectraProcessor;
class ESpSweepSpectraProcessor;
struct CountedValues;

// One of the four frames of an image or volume: forward or backward in X, up or down in Y.
struct ScanDirection {
    enum Code { None = 0, ForwardUp = 1, BackwardUp = 2, ForwardDown = 3, BackwardDown = 4 };

    ScanDirection() = default;
    ScanDirection(bool isForward, bool isUp);

    int recordedLines = 0;
    int code = None;
    int configuredLines = 0;
    int missingLines = 0;
    Base::String text;
    bool forward = true;
    bool up = true;
};

struct WaveLayout {
    using AxisDescriptor = Kestrelle::Session::AxisDescriptor;
    using IntervalDescriptor = Kestrelle::Session::IntervalDescriptor;

    // A layout of one bricklet, filled by `prepare`.
    WaveLayout(Kestrelle::Session* session, void* bricklet);
    // Layouts of processed values; the processors have run.
    WaveLayout(Kestrelle::Session* session, void* firstBricklet, const SOTCurveProcessor& processor);
    WaveLayout(Kestrelle::Session* session, void* firstBricklet, const SPSSpectraProcessor& processor);
    WaveLayout(Kestrelle::Session* session, void* firstBricklet, const ESpSnapshotSpectraProcessor& processor);
    WaveLayout(Kestrelle::Session* session, void* firstBricklet, const ESpSweepSpectraProcessor& processor);

    // True when the layout can be written. Refuses a data object whose dimensions the rules would
    // divide by zero or whose waves would not fit the wave headers' 32-bit counts.
    bool prepare();
    bool prepareBricklet();
    bool applyUnitDefaults();
    bool prepareSot() { return true; }
    bool prepareSps() { return true; }

    // Makes (forward, up) the direction written; returns its code.
    int selectDirection(bool isForward, bool isUp);
    // "Experiment '...' (Project '...') executed by user '...' (program version ...) on dd-Mon-yyyy hh:mm:ss";
    // empty without a session.
    Base::String makeCreatorInfo() const;
    // Gives back the contents that `prepareBricklet` loaded (once; nothing when none are loaded).
    void releaseContents();

    // The snapshot rule, from the processor's scan parameters, values and dispersion line.
    void applySnapshotRule(const Base::ESpESCAScanParameters& parameters, const CountedValues& values,
                           double dispersionSlope, double dispersionLineConstant);
    // The region-spectrum rule, from the processor's scan parameters and spectrum.
    void applyRegionRule(const Base::ESpESCAScanParameters& parameters, const CountedValues& spectrum);

    AxisDescriptor xAxis;
    AxisDescriptor yAxis;
    AxisDescriptor spectroscopyAxis;
    // The names of the three axes as the session gave them.
    Base::String xAxisName;
    Base::String yAxisName;
    Base::String spectroscopyAxisName;
    std::vector<IntervalDescriptor> xIntervals;
    std::vector<IntervalDescriptor> yIntervals;
    int32_t subGridX = 1;
    int32_t subGridY = 1;
    int32_t gridPointsForward = 0;
    int32_t gridPointsBackward = 0;
    int32_t gridLinesUp = 0;
    int32_t gridLinesDown = 0;
    Base::String channelName;
    Base::String channelUnit;
    int32_t completeLines = 0;
    int32_t backwardLines = 0;
    int32_t forwardLines = 0;
    int32_t completeScanLines = 0;
    int32_t rawCount = 0;
    Base::String kind;
    // Values held by a processor: processedCount of them are valid.
    const double* processedData = nullptr;
    int32_t processedCount = 0;
    int32_t lineCount = 0;
    int32_t yPoints = 0;
    int32_t planeValueCount = 0;
    int32_t gridLastLine = 0;
    int32_t dimensionCount = 0;
    void* bricklet = nullptr;
    int32_t spectroscopyPoints = 0;
    int32_t pointsPerLine = 0;
    int32_t xPoints = 0;
    int32_t valueCount = 0;
    const int* rawData = nullptr;
    Kestrelle::Session* session = nullptr;
    ScanDirection direction;
    bool deLogEnabled = true;
    bool deLogarithm = false;
    bool isRegionSpectrum = false;
    bool isSnapshotSpectrum = false;
    bool isSpsAverage = false;
    bool isSotConcatenation = false;
    double xRange = 0.0;
    double xStart = 0.0;
    double xDelta = 0.0;
    double yRange = 0.0;
    double yStart = 0.0;
    double yDelta = 0.0;
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    bool symmetricAboutZero = true;
    int32_t typeCode = 0;
    int32_t backwardDownLines = 0;
    int32_t backwardUpLines = 0;
    int32_t forwardDownLines = 0;
    int32_t forwardUpLines = 0;
    int32_t curveCount = 0;
    int32_t partialLinePoints = 0;
    int32_t partialLineValues = 0;
    Base::ESpESCAScanParameters scanParameters;
    const void* processor = nullptr;
    // Whether the contents loaded by prepareBricklet are still to be given back.
    bool contentsLoaded = false;
    // Cleared by a rule that met dimensions it cannot lay out.
    bool dimensionsValid = true;

    static const wchar_t* const symmetricAboutZeroKey;
    static const wchar_t* const deLogKey;

private:
    void readConfiguration();
    void applyChannelRule();
    void applyProcessedCurveRule(const std::vector<double>& values, size_t count);
    bool applyCurveRule();
    bool applyImageRule();
    bool applyVolumeRule();
    AxisDescriptor getAxis(const std::wstring& name) const;
    void applyUnitDefault(AxisDescriptor& axis, const Base::String& axisName, const wchar_t* unit);
};

}  // namespace PlugIn

#endif
