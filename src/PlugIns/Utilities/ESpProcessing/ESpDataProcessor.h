#ifndef PLUGINUTILITIES_ESPDATAPROCESSOR_H
#define PLUGINUTILITIES_ESPDATAPROCESSOR_H

// The base of every electron-spectroscopy processor of the plug-in library: the acquisition
// settings looked up by name (axis parameters first, then the parameters of the experiment elements
// "Spectroscopy", "LarkspanScanner", "DeflectorScanner" and "OctupoleControl"), the per-channel
// detector data, the intensity corrections, the channel order and the result kinds of
// peak/background data. A processor belongs to the export thread that made it and takes no locks.
//
// Counts that size buffers come from the result file: their products are formed in 64 bits and
// checked against the bricklet's data capacity before anything is allocated.

#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/ESpData/CountedValues.h"
#include "PlugIns/Utilities/ESpData/ESpData.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/Utilities/ESpProcessing/ElementParameterMap.h"
#include "PlugIns/Utilities/ESpProcessing/StitchParameters.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace PlugIn {

class CurveMembers;

class ESpDataProcessor {
public:
    // The result kinds of peak/background data.
    enum ResultKind : unsigned {
        Peak = 0,
        Background = 1,
        Background1 = 2,
        Background2 = 3,
        PeakMinusBackground = 4,
        RelativePeak = 5,
        PeakContrast = 6
    };

    explicit ESpDataProcessor(Kestrelle::Session* session);
    ESpDataProcessor(const ESpDataProcessor&) = delete;
    ESpDataProcessor& operator=(const ESpDataProcessor&) = delete;
    virtual ~ESpDataProcessor();

    virtual int getImageCount();
    // Supplied by the derived processor; the base throws Base::Exception.
    virtual int getChannelCount();
    // The number of peak/background sets.
    virtual int getDetectorChannelCount();
    virtual void* getBricklet() = 0;
    // Supplied by the processors of peak/background data; the base throws Base::Exception.
    virtual CountedValues& getEnergyTypeData(int set, int energyType);

    // Set-up, in the derived constructors.
    void readElementParameters(const BrickletInfo* info);
    void getElementParameters(const BrickletInfo* info, ElementParameterMap& out, const Base::String& elementName);
    // Adds acquisition values beside the axes for the exporters; never replaces an entry.
    void completeAxisParameters();
    void readDispersionFactors();
    void readNormalisationFactors();
    void readChannelEnables();
    void createChannelSortMap(int channelCount);

    // Look-up. With mustExist a missing parameter throws BrickletProcException
    // "Parameter '<name>' does not exist. ".
    Base::String getParameterValue(bool mustExist, const Base::String& name, const Base::String& alternate1 = {},
                                   const Base::String& alternate2 = {}, const Base::String& alternate3 = {}) const;
    bool hasParameter(const Base::String& name) const;
    Base::String getActiveRegionKey() const;
    static std::vector<Base::String> splitLines(const Base::String& text);
    // The configuration part of either scan record, from the parameters and the bricklet's comments.
    void readConfigParameters(Base::ESpConfigParameters& record, const BrickletInfo& info);

    // The scan record of a spectrum or region from its bricklets (the first describes it), after the
    // axes and element parameters were set up for them; a fitted detector window goes into the
    // processor's own record only. A step of 0 or not finite, or a point count outside 1 to
    // 16,777,216, throws BrickletProcException "Invalid energy step.".
    void readScanParameters(const CurveMembers& bricklets, Base::ESpESCAScanParameters& record);
    void readSpectrumParameters(Base::ESpESCAScanParameters& record, const BrickletInfo* info);
    void readRegionParameters(Base::ESpESCAScanParameters& record, const BrickletInfo* info);
    // From the axis parameters; throws BrickletProcException without channel axis, dispersion factors
    // or pass energy. A channel number outside the channel axis is skipped with a warning.
    void readStitchParameters(StitchParameters& parameters);

    // The scan record of an image or a peak/background multipoint bricklet, after the axes and element
    // parameters were set up for it; also the dead time and event size of the channel corrections.
    // A null record throws BrickletProcException "Invalid object information reference.".
    void readImageScanParameters(const BrickletInfo* info, Base::ESpDEMScanParameters& record);
    // As for an image, then the multipoint layout: points, line length (in _minimumValue), channels per
    // point (_rawCount), energy axis (_dataLayout) and scan geometry.
    void readMultiPointScanParameters(const BrickletInfo* info, Base::ESpDEMScanParameters& record);
    // The peak/background sets, DEM or SEM names. Every set read adds exactly one entry to each per-set
    // list, so entry k of every list belongs to set k.
    void readPeakBackgroundSets(Base::ESpDEMParameters& record);

    // Data handling.
    int loadRawData(void* bricklet, std::vector<double>& values);
    // Hands the loaded contents (at least one value) to use while they are loaded, and releases them
    // also when use throws; the values need not be taken over as a whole first.
    void useRawData(void* bricklet, const std::function<void(const int* data, int count)>& use);
    void correctDeadTime(const Base::ESpESCAScanParameters& record, std::vector<double>& values);
    static void applyDeadTimeCorrection(double counterDeadTime, double dwellTime, std::vector<double>& values);
    void correctImageDeadTime(Base::ESpDEMScanParameters record, std::vector<double>& values);
    // The dead-time correction of correctImageDeadTime, then the event-size correction and the
    // normalisation factors of the channel corrections over record._rawCount channels, in one pass over
    // the raw values: each value as the three corrections in turn would leave it.
    void correctRawCounts(const Base::ESpDEMScanParameters& record, std::vector<double>& values);
    // The loaded contents as doubles in values: as they are, or as correctRawCounts leaves them,
    // taken over and corrected together (refusals as correctRawCounts', before values change).
    static void assignRawValues(const int* data, int count, std::vector<double>& values);
    void assignCorrectedRawCounts(const Base::ESpDEMScanParameters& record, const int* data, int count,
                                  std::vector<double>& values);
    void correctEventSize(const Base::ESpESCAScanParameters& record, std::vector<double>& values);
    static void applyEventSizeCorrection(double factor, std::vector<double>& values);
    void normaliseChannels(const Base::ESpESCAScanParameters& record, std::vector<double>& values);
    static void applyNormalisationFactors(const std::vector<double>& factors, int channelCount,
                                          std::vector<double>& values);
    // The merged curve of _numOutputPts values; the record's count becomes 0.
    void correctDispersion(const Base::ESpESCAScanParameters& record, CountedValues& values);
    void correctDispersionAndMerge(const Base::ESpESCAScanParameters& record, const std::vector<double>& in,
                                   std::vector<double>& out);
    void sortData(const std::vector<double>& in, std::vector<double>& out) const;

    // Results: (success, number of background sets used); a failure leaves the result as it was.
    std::pair<bool, int> calculateResult(int set, unsigned kind);
    std::pair<bool, int> calculatePeak(int set);
    std::pair<bool, int> calculateBackground(int set);
    std::pair<bool, int> calculateBackground1(int set);
    std::pair<bool, int> calculateBackground2(int set);
    std::pair<bool, int> calculatePeakMinusBackground(int set);
    std::pair<bool, int> calculateRelativePeak(int set);
    std::pair<bool, int> calculatePeakContrast(int set);
    std::pair<bool, int> combineBackgrounds(int set, CountedValues& out);
    bool isSetEnabled(int set);
    bool isPointIndexValid(int index) const;

    const CountedValues& getResult() const { return _result; }
    AxisInfo getAxisInfo() const { return _axisInfo; }
    const ChannelCorrections& getChannelCorrections() const { return _channelCorrections; }
    // Exact zeros become the smallest value that is not almost zero.
    static void replaceZeroValues(std::vector<double>& values);
    // The points of the processed spectrum, -1 when they cannot be told.
    int getOutputPointCount() const;

    // Creates the data container once; a second call throws BrickletProcException.
    template <class Data> Data* createImageData()
    {
        if (_data != nullptr) {
            throwContainerExists();
        }
        Data* data = new Data();
        _data = data;
        return data;
    }

    // The bound of buffers sized from file counts, besides the raw values' own count (read with
    // the raw values; a test or a derived processor may give it).
    void setDataCapacity(int64_t capacity) { m_dataCapacity = capacity; }

protected:
    // Takes the bricklet's data capacity as a bound; a session that cannot tell it (0) is asked for
    // the contents' count instead (one load, released at once).
    void learnDataCapacity(void* bricklet);
    // Throws BrickletProcException when count values exceed the data capacity, the raw values and
    // the values available, or count is negative.
    void requireWithinCapacity(int64_t count, const Base::String& what, int64_t available = 0) const;

    Kestrelle::Session* _session;
    ElementParameterMap _spectroscopyParameters;
    ElementParameterMap _larkspanScannerParameters;
    ElementParameterMap _deflectorScannerParameters;
    ElementParameterMap _octupoleControlParameters;
    double _maxDispersionFactor = 0.0;
    ChannelCorrections _channelCorrections;
    Base::ESpDEMScanParameters _demScanParameters;
    Base::ESpESCAScanParameters _escaScanParameters;
    std::vector<double> _rawValues;
    CountedValues _result;
    std::map<int, int> _channelSortMap;
    ESpData* _data = nullptr;
    AxisInfo _axisInfo;

private:
    [[noreturn]] static void throwContainerExists();
    std::pair<bool, int> combineWithBackground(int set, unsigned kind);
    // The background of a set: the background-1 record itself, or both interpolated into scratch;
    // null when there is none.
    std::pair<const CountedValues*, int> findBackground(int set, CountedValues& scratch);
    void insertFromSpectroscopy(int axisPosition, const Base::String& name, const Base::String& source);

    int64_t m_dataCapacity = 0;
    CountedValues m_background;  // storage of interpolated backgrounds, kept between results
};

}  // namespace PlugIn

#endif
