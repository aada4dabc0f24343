#ifndef BASE_UTILITIES_SPECTRAPEAKINFO_H
#define BASE_UTILITIES_SPECTRAPEAKINFO_H

#include <vector>

namespace Base {

// Measures one peak of a spectrum inside a selection given by two energies: its maximum,
// its height above the straight background through the selection ends, the half-maximum
// crossings and width, and the area above the background with its centroid.
class SpectraPeakInfo {
public:
    struct PeakInfo {
        const std::vector<double>* data = nullptr;  // one value per energy step
        double startEnergy = 0.0;  // energy of data point 0
        double endEnergy = 0.0;  // only compared with startEnergy
        double energyStep = 0.0;  // may be negative
        double leftRangeEnergy = 0.0;
        double rightRangeEnergy = 0.0;
        // Results.
        double maxEnergy = 0.0;
        double maxValue = 0.0;
        double peakHeight = 0.0;
        double fwhm = 0.0;
        double area = 0.0;
        double centroid = 0.0;
        double halfMaxLeftEnergy = 0.0;
        double halfMaxRightEnergy = 0.0;
        double leftEnergy = 0.0;
        double rightEnergy = 0.0;
        double leftValue = 0.0;
        double rightValue = 0.0;
        double sum = 0.0;  // from the left index towards the right one, the right one excluded
    };

    // The record must outlive the object.
    explicit SpectraPeakInfo(PeakInfo& info);
    SpectraPeakInfo(const SpectraPeakInfo&) = default;
    virtual ~SpectraPeakInfo();

    // Both throw Base::Exception; process() checks the record again first, and a failure in
    // a later step leaves the results of the earlier steps written.
    void preProcess();
    void process();

private:
    SpectraPeakInfo& operator=(const SpectraPeakInfo&);

    int dataIndex(double energy) const;
    double energyFromIdx(int index) const;
    double energyAtIdx(int index) const;
    int maxValueIndex(int first, int second) const;
    int findLowerIdx(double level, int first, int second) const;
    bool linearEquationInterpolation(double x1, double y1, double x2, double y2, double x, double& value) const;
    double npointMean(int centre, int pointCount) const;
    double trapezoidalPeakArea(int first, int second) const;
    double trapezoidalPeakCentroidX(int first, int second) const;
    double trapeziumArea(double y1, double y2, double width) const;
    double trapeziumCentroidX(double y1, double y2, double width) const;
    double trapeziumMoment(double x0, double width, double y1, double y2) const;

    PeakInfo& m_info;
};

}  // namespace Base

#endif
