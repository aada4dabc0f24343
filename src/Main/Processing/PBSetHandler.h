#ifndef MAIN_PROCESSING_PBSETHANDLER_H
#define MAIN_PROCESSING_PBSETHANDLER_H

#include "Base/Core/String.h"

#include <cstdint>
#include <map>
#include <vector>

// Takes the interleaved counts of a peak/background measurement apart for one set and computes one
// displayable plane of it: the peak, a background, or the peak minus the background, optionally as a
// ratio scaled by 10000. Planes are known by kind (1 peak, 2 background 1, 4 background 2); a set
// stores the kinds it measures in this order. Nothing is read past the values given or written past
// the destination, whatever the sizes; results are saturated to +-2147483647.
// Lives on the stack of one computation, used by one thread.
template <typename T> class PBSetHandler {
public:
    enum Kind { PeakKind = 1, Background1Kind = 2, Background2Kind = 4 };

    // energyLoop: 0 the energy steps at every position, 1 after every line, 2 after every image.
    PBSetHandler(int32_t energyLoop, int32_t planeCount, int32_t entryCount, double peakEnergy,
                 double background1Energy, double background2Energy, int32_t height, int32_t width);

    // The kinds the set measures, when they are not the first planeCount kinds (a set may measure
    // background 2 without background 1). Kinds beyond the plane count are ignored.
    void setPlaneKinds(int32_t kindMask);

    // Copies the set's blocks out of the raw counts (channels fastest) into the destination, which
    // the caller sizes; firstEntry is the index of the set's first plane in the set list.
    PBSetHandler& extractSetValues(const T* raw, int64_t rawCount, std::vector<T>& destination, int32_t firstEntry,
                                   int32_t channelCount);
    PBSetHandler& extractSetValues(const std::vector<T>& raw, int64_t rawCount, std::vector<T>& destination,
                                   int32_t firstEntry, int32_t channelCount);

    // Computes the plane of the display mode from the first count set values (one per position) into
    // the result; throws Base::Exception when the mode is unknown, the set lacks its planes or the
    // result cannot hold the peak plane.
    void calculate(const std::vector<T>& setValues, int64_t count, std::vector<T>& result, const Base::String& mode);

    uint32_t getResultCount() const { return resultCount; }

    // The background at energy x on the line through (x1, y1) and (x2, y2); the mean for equal
    // energies x1 and x2, y1 when x equals x1.
    static double interpolateBackground(double x, double x1, double x2, double y1, double y2);

private:
    // Where the values of one plane lie in the set values: value k of the plane is at
    // (k / unit) * unit * planeCount + offset + k % unit, for the first count positions.
    struct PlaneView {
        int64_t offset = 0;
        int64_t count = 0;
    };

    int64_t getUnit() const;
    // The kind of each plane position of the set, in order.
    std::vector<int32_t> getPositionKinds() const;
    // The views of the masked kinds that the set has; kinds it lacks get none.
    void splitPlanes(const std::vector<T>& setValues, int64_t count, int32_t kindMask);
    // Copies the plane of the kind into the result; the number of values written.
    int64_t gatherPlanes(int32_t kind, std::vector<T>& result) const;
    // The difference (code 3), its ratio to the background (5) or to the sum (7) into the result.
    int64_t combinePlanes(std::vector<T>& result, int32_t code);
    Base::String describeKinds() const;
    [[noreturn]] static void fail(const Base::String& detail, int line, const Base::String& text);

    uint32_t resultCount = 0;
    std::map<int32_t, PlaneView> segments;
    int32_t width;
    int32_t height;
    int32_t energyLoop;
    int32_t planeCount;
    int32_t entryCount;
    int32_t planeKinds;
    const T* setData = nullptr;
    double peakEnergy;
    double background1Energy;
    double background2Energy;
};

extern template class PBSetHandler<int32_t>;

#endif
