#ifndef BASE_UTILITIES_URDIFFSMOOTHER_H
#define BASE_UTILITIES_URDIFFSMOOTHER_H

#include <vector>

namespace Base {

// Smooths a curve of unit-spaced values and computes its first derivative from local
// fifth-degree polynomial fits. Each point's window is the widest (between a minimum and a
// maximum half-width) over which its polynomial stays within a relative error of every value;
// a point finally gets the average of all fitted polynomials whose windows cover it.
class URDiffSmoother {
public:
    struct InputData {
        std::vector<double>* data = nullptr;  // the curve; must outlive the smoother
        std::vector<double>* smoothedData = nullptr;  // optional outputs, written only when
        std::vector<double>* derivativeData = nullptr;  // they hold at least as many values
        std::vector<double>* windowData = nullptr;  // as the curve (half-width per point)
        double errorValue = 3.0;  // allowed relative deviation, percent
        int minRange = 3;
        int maxRange = 30;
    };

    explicit URDiffSmoother(const InputData& input);
    virtual ~URDiffSmoother();

    // Throws Base::Exception when the record cannot be processed.
    void preProcess();
    // Checks the record again and runs the fits. False, with nothing written, when a window's
    // normal equations are singular (always so for half-widths 1 and 2).
    bool process();

private:
    InputData m_input;
};

}  // namespace Base

#endif
