#ifndef PLUGINUTILITIES_DIRECTIONIMAGESET_H
#define PLUGINUTILITIES_DIRECTIONIMAGESET_H

#include <cstdint>
#include <iterator>
#include <limits>
#include <map>

namespace PlugIn {

// Scan directions: bits, and the four codes made of them.
enum ScanDirection : int32_t {
    DirectionForward = 1,
    DirectionBackward = 2,
    DirectionUp = 4,
    DirectionDown = 8,
    DirectionFwdUp = DirectionForward | DirectionUp,
    DirectionBwdUp = DirectionBackward | DirectionUp,
    DirectionFwdDown = DirectionForward | DirectionDown,
    DirectionBwdDown = DirectionBackward | DirectionDown,
};

// The value of an image cell that received no raw value.
constexpr int32_t noDataMarker = std::numeric_limits<int32_t>::min();

// The complete lines of one direction image: first cell (row-major) and number of cells.
struct DirectionRegion {
    int32_t start = 0;
    int32_t count = 0;
};

// Raw scan data (not owned) with the directions they hold, the points per line and line count of
// each direction image, and the complete lines found while splitting them.
class DirectionImageSet {
public:
    DirectionImageSet(const int32_t* rawValues, int32_t count) : raw(rawValues), valueCount(count) { }

    const int32_t* getRaw() const { return raw; }
    int32_t getValueCount() const { return valueCount; }
    int32_t getFlags() const { return flags; }
    void setFlags(int32_t value) { flags = value; }
    int32_t getPointsPerLine() const { return pointsPerLine; }
    void setPointsPerLine(int32_t value) { pointsPerLine = value; }
    int32_t getLineCount() const { return lineCount; }
    void setLineCount(int32_t value) { lineCount = value; }

    static bool hasFwdUp(int32_t flags) { return has(flags, DirectionFwdUp); }
    static bool hasBwdUp(int32_t flags) { return has(flags, DirectionBwdUp); }
    static bool hasFwdDown(int32_t flags) { return has(flags, DirectionFwdDown); }
    static bool hasBwdDown(int32_t flags) { return has(flags, DirectionBwdDown); }
    bool hasFwdUp() const { return hasFwdUp(flags); }
    bool hasBwdUp() const { return hasBwdUp(flags); }
    bool hasFwdDown() const { return hasFwdDown(flags); }
    bool hasBwdDown() const { return hasBwdDown(flags); }
    bool hasDirection(int32_t direction) const { return has(flags, direction); }

    void addRegion(int32_t direction, DirectionRegion region) { regions.emplace(direction, region); }
    // The region recorded last for the direction; start 0 with 0 values when none was.
    DirectionRegion getCompleteRegion(int32_t direction) const
    {
        const auto found = regions.equal_range(direction);
        return found.first == found.second ? DirectionRegion() : std::prev(found.second)->second;
    }

private:
    static bool has(int32_t flags, int32_t direction) { return (flags & direction) == direction; }

    std::multimap<int32_t, DirectionRegion> regions;
    int32_t flags = 0;
    const int32_t* raw;
    int32_t valueCount;
    int32_t pointsPerLine = 0;
    int32_t lineCount = 0;
};

}  // namespace PlugIn

#endif
