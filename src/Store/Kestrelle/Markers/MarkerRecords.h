#ifndef STORE_KESTRELLE_MARKERRECORDS_H
#define STORE_KESTRELLE_MARKERRECORDS_H

#include "Base/Core/String.h"

#include <cstdint>
#include <vector>

namespace Store {

// The identity of the data object a marker refers to. A bricklet is the one referred to when its
// chunk's channel-data id equals dataId and its sequence number equals sequenceNumber.
struct DataIdInfo {
    int64_t dataId = 0;
    int32_t sequenceNumber = 0;
    int32_t runCount = 0;
    int32_t cycleCount = 0;
    Base::String label1;
    // The text field of a gallery entry.
    Base::String label2;
    int32_t itemIndex = 0;
    int32_t itemSubIndex = 0;
};

// An STS location: the point in pixels and in physical units. Equality compares the coordinates only.
struct SpsPosition {
    int32_t x = 0;
    int32_t y = 0;
    double physicalX = 0.0;
    double physicalY = 0.0;
    DataIdInfo dataIdInfo;

    bool operator==(const SpsPosition& other) const;
    bool operator!=(const SpsPosition& other) const { return !(*this == other); }
};

// The two end points of a profile. Equality compares the eight coordinates only.
struct ProfileLocations {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    double physicalX1 = 0.0;
    double physicalY1 = 0.0;
    double physicalX2 = 0.0;
    double physicalY2 = 0.0;
    DataIdInfo dataIdInfo;

    bool operator==(const ProfileLocations& other) const;
    bool operator!=(const ProfileLocations& other) const { return !(*this == other); }
};

// The points of a multipoint or line-scan measurement, in pixels and in metres.
struct MultiPointSupplementaryData {
    std::vector<int32_t> pixelX;
    std::vector<int32_t> pixelY;
    std::vector<double> physicalX;
    std::vector<double> physicalY;
    int32_t rasterX = 0;
    int32_t rasterY = 0;
    double fieldOfViewX = 0.0;
    double fieldOfViewY = 0.0;
    int32_t brickletsPerPoint = 0;
    int32_t pointIndex = -1;
    // Kept for the record's layout; nothing sets it.
    int32_t reserved = 0;
    // -1 unknown, 0 line scan, 1 multipoint.
    int32_t kind = -1;
    DataIdInfo dataIdInfo;
};

struct ImageComment {
    Base::String channelName;
    Base::String text;
    DataIdInfo dataIdInfo;
};

struct InstrumentInformation {
    Base::String instrumentName;
    Base::String calibrationDataSet;
    Base::String calibrationDataSetVariant;
    Base::String parameterSet;
    Base::String parameterSetVariant;
};

// One change of the gallery: an entry added, removed or re-rated, or the whole gallery erased.
struct GalleryAction {
    enum enAction { Addition = 0, Removal = 1, GalleryErased = 2, RatingChange = 3 };

    int32_t action = Addition;
    // The marker chunk's header time stamp.
    int64_t timeStamp = 0;
    int32_t rating = 0;
    DataIdInfo id;
    Base::String entryText;

    // "[" dataId "-" sequenceNumber "-" itemSubIndex "-" itemIndex "]", numbers in decimal.
    Base::String getKey() const;
};

// A foreign parameter announced by a marker.
struct ForeignParameterAction {
    enum enAction { Invalid = -1, Addition = 0, ValueChange = 1, Removal = 2 };

    int32_t action = Invalid;
    Base::String name;
    Base::String typeName;
    Base::String valueText;
    Base::String unit;
};

// The begin or end of a resize of a parameter array.
struct ParameterArrayAction {
    enum enAction { Invalid = -1, ResizeBegin = 0, ResizeEnd = 1 };

    int32_t action = Invalid;
    Base::String text;
    Base::String instanceName;
    Base::String parameterName;
    int32_t number = -1;
    int32_t oldSize = -1;
    int32_t newSize = -1;
};

}  // namespace Store

#endif
