#ifndef MAIN_PREVIEW_AXISDESCRIPTION_H
#define MAIN_PREVIEW_AXISDESCRIPTION_H

#include "Base/Core/String.h"

#include <QString>

namespace Gui {

// One axis of a preview: its name, unit and range. Normalisation turns the unit into a standard
// symbol with the SI prefix that suits the range and expresses the range in that prefixed unit.
class AxisDescription {
public:
    AxisDescription(const Base::String& name, const Base::String& unit, int size, double length, double offset,
                    bool traceRev);
    AxisDescription(const AxisDescription&) = default;
    AxisDescription& operator=(const AxisDescription&) = default;
    virtual ~AxisDescription();

    // The trace-reverse flag takes no part: the same range drawn the other way is the same axis.
    bool operator==(const AxisDescription& other) const;
    bool operator!=(const AxisDescription& other) const { return !(*this == other); }

    // Rewrites unit, offset and length. Decibels, electronvolts, degrees ("deg"), seconds ("s") and
    // "mV" keep their range; an unknown unit becomes empty.
    void normalizeUnit();

    // Divides both ends by the power of a thousand that suits them both and answers the unit with
    // that prefix in front ("p", "n", "\u00B5", "m", "G", "M", "k"); a range from a small to a large
    // value keeps its unit unless its mean magnitude reaches a thousand.
    static Base::String applySiPrefix(const Base::String& unit, double* a, double* b);

    // "Z [nm]"; the name alone without a unit, or with the single blank that vertical scales use.
    QString getTitle() const;

    const Base::String& getName() const { return name; }
    const Base::String& getUnit() const { return unit; }
    int getSize() const { return size; }
    double getLength() const { return length; }
    double getOffset() const { return offset; }
    bool isTraceRev() const { return traceRev; }

private:
    Base::String name;
    Base::String unit;
    int size;
    double length;
    double offset;
    bool traceRev;
};

}  // namespace Gui

#endif
