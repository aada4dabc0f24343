#ifndef BASE_UTILITIES_NPTHSMOOTHER_H
#define BASE_UTILITIES_NPTHSMOOTHER_H

#include <cstdint>
#include <vector>

namespace Base {

// Smooths a stretch of a curve in place with a centred moving average of an odd number of
// points; the window is filled beyond the curve's ends by mirroring the curve there.
class NPtnSmoother {
public:
    struct InputData {
        std::vector<double>* data = nullptr;  // smoothed in place; must outlive the smoother
        uint32_t smoothPointCount = 0;  // odd, at least 3
        uint32_t startIndex = 0;  // first index replaced
        uint32_t endIndex = 0;  // last index replaced
    };

    explicit NPtnSmoother(const InputData& input);
    virtual ~NPtnSmoother();

    // Throws Base::Exception when the record cannot be smoothed.
    void preProcess();
    // Checks the record again, then smooths; returns true.
    bool process();

private:
    double smooth(const std::vector<double>& values, std::size_t index) const;

    InputData m_input;
};

}  // namespace Base

#endif
