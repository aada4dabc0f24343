#ifndef MAIN_PROCESSING_DIRECTIONIMAGESET_H
#define MAIN_PROCESSING_DIRECTIONIMAGESET_H

#include <QMap>

#include <cstdint>

namespace Main {

// The working record with which an image-making processor splits a bricklet's raw values into up to
// four direction images during one run.
class DirectionImageSet {
public:
    enum Direction { Forward = 1, Backward = 2, Up = 4, Down = 8 };
    // Direction codes: the pairs of one horizontal and one vertical bit.
    enum Code { FwdUp = 5, BwdUp = 6, FwdDown = 9, BwdDown = 10 };

    DirectionImageSet(const int32_t* rawValues, int32_t count) : values(rawValues), valueCount(count) { }

    const int32_t* getValues() const { return values; }
    int32_t getValueCount() const { return valueCount; }
    int32_t& getWidth() { return width; }
    int32_t& getHeight() { return height; }
    int32_t& getDirections() { return directions; }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    int32_t getDirections() const { return directions; }

    static bool hasDirections(int32_t flags, int32_t a, int32_t b) { return (flags & (a | b)) == (a | b); }
    static bool hasFwdUp(int32_t flags) { return hasDirections(flags, Forward, Up); }
    static bool hasBwdUp(int32_t flags) { return hasDirections(flags, Backward, Up); }
    static bool hasFwdDown(int32_t flags) { return hasDirections(flags, Forward, Down); }
    static bool hasBwdDown(int32_t flags) { return hasDirections(flags, Backward, Down); }
    bool hasFwdUp() const { return hasFwdUp(directions); }
    bool hasBwdUp() const { return hasBwdUp(directions); }
    bool hasFwdDown() const { return hasFwdDown(directions); }
    bool hasBwdDown() const { return hasBwdDown(directions); }

    // Forward-up, forward-down, backward-up, backward-down: line -> first column without a value.
    QMap<int, int> incompleteLines[4];

private:
    int32_t directions = 0;
    const int32_t* values;
    int32_t valueCount;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace Main

#endif
