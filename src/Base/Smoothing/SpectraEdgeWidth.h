#ifndef BASE_UTILITIES_SPECTRAEDGEWIDTH_H
#define BASE_UTILITIES_SPECTRAEDGEWIDTH_H

#include <cstdint>
#include <vector>

namespace Base {

// Measures the width of an edge (a step) in a spectrum: the energy distance between the
// points where the spectrum crosses two levels placed at percentages of the step between two
// reference levels.
class SpectraEdgeWidth {
public:
    struct InputData {
        std::vector<double> data;  // one value per energy step
        double startEnergy = 0.0;  // energy of data point 0
        double energyStep = 0.0;
        double firstEnergy = 0.0;
        double firstLevel = 0.0;
        double secondEnergy = 0.0;
        double secondLevel = 0.0;
        double firstPercent = 0.0;  // of the step between the two levels
        double secondPercent = 0.0;
        int32_t method = 0;  // 0: direct computation, the only one there is
        double* width = nullptr;  // receives the edge width
    };

    // The record must outlive the object.
    explicit SpectraEdgeWidth(const InputData& input);
    SpectraEdgeWidth(const SpectraEdgeWidth&) = default;
    virtual ~SpectraEdgeWidth();

    // Throws Base::Exception when the record cannot be measured.
    void preProcess();
    // False, with `width` untouched, for an unknown method, a level the spectrum does not
    // cross between the reference energies, or a flat crossing.
    bool process();

protected:
    bool processDirect();
    int dataIndex(double energy) const;
    double dataEnergy(int index) const;
    int find(double level, int first, int second) const;
    bool linearEquationInterpolation(double x1, double y1, double x2, double y2, double x, double& value) const;

private:
    const InputData& m_input;
};

}  // namespace Base

#endif
