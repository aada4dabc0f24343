#ifndef PLUGINUTILITIES_SUPPLEMENTARYDATA_H
#define PLUGINUTILITIES_SUPPLEMENTARYDATA_H

#include "Base/Core/String.h"

#include <vector>

namespace PlugIn {

struct DoublePair {
    double first = 0.0;
    double second = 0.0;
};

struct IntPair {
    int first = 0;
    int second = 0;

    IntPair() = default;
    IntPair(int a, int b) : first(a), second(b) { }
    // Each value truncated toward zero; a value outside the int range (or not a number) throws
    // Base::ValueException.
    explicit IntPair(const DoublePair& pair);
};

// The raster around the points of a reduced-raster acquisition. Its entry lists the four numbers as
// third, fourth, first, second.
struct ReducedRaster {
    double first = 0.0;
    double second = 0.0;
    double third = 0.0;
    double fourth = 0.0;

    bool isEmpty() const { return third <= 0.0 || fourth <= 0.0; }
};

// The multipoint marker of an electron-spectroscopy bricklet: its points, cycle, raster and scan type.
class SupplementaryData {
public:
    enum ScanType { ScanTypeUnknown = 0, ScanTypeLineScan = 1, ScanTypeMultiPoint = 2, ScanTypeReducedRaster = 3 };

    // Fills the record from a marker text: an empty text resets it (i text "0-0-0-0"), a text without
    // the marker prefix leaves it as it is. A malformed number list throws BrickletProcException
    // "Invalid supplementary data.", an unreadable number Base::ValueException; entries before it
    // have been taken over.
    void parse(const Base::String& text);

    // The numbers in the parentheses of an entry: (0, 0) without parentheses.
    static DoublePair parsePair(const Base::String& entry);
    static ReducedRaster parseReducedRaster(const Base::String& entry);

    bool isPointSet() const;

    const std::vector<DoublePair>& getPoints() const { return m_points; }
    int getCycle() const { return m_cycle; }
    const IntPair& getSPair() const { return m_sPair; }
    const DoublePair& getFieldOfView() const { return m_fieldOfView; }
    const ReducedRaster& getReducedRaster() const { return m_reducedRaster; }
    bool isValid() const { return m_valid; }
    const Base::String& getIText() const { return m_iText; }
    int getScanType() const { return m_scanType; }

    static const wchar_t* const markerPrefix;

private:
    std::vector<DoublePair> m_points;
    int m_cycle = 0;
    IntPair m_sPair;
    DoublePair m_fieldOfView;
    ReducedRaster m_reducedRaster;
    bool m_valid = false;
    Base::String m_iText;
    int m_scanType = ScanTypeUnknown;
};

}  // namespace PlugIn

#endif
