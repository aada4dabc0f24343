/*
 * Holds an axis range as offset and length and rewrites it in a readable unit. normalizeUnit()
 * looks up the unit's symbol, lets applySiPrefix() scale both ends of the range by one divisor,
 * and stores the snapped result. getTitle() shows whatever unit is stored at that moment, so it
 * has to follow normalisation to show the prefixed one.
 */
#include "Main/Preview/AxisDescription.h"

#include "Base/Numeric/Math.h"
#include "Base/Units/UnitType.h"

#include <cmath>
#include <utility>

namespace Gui {

namespace {

// A rescaled end that lies this close to an integer is that integer: the division by a power of ten
// leaves rounding noise that would otherwise show in the scale's labels.
constexpr double integerSnapTolerance = 1e-6;

double snappedToInteger(double value)
{
    if (!std::isfinite(value)) {
        return value;
    }
    const double nearest = std::floor(value + 0.5);
    return Base::Math::equal(value, nearest, integerSnapTolerance) ? nearest : value;
}

struct SiPrefixRule {
    // Both magnitudes below `below` (when > 0) or both at least `atLeast` (when > 0).
    double below;
    double atLeast;
    double divisor;
    const wchar_t* prefix;
};

// The first rule that applies wins, so the small limits rise and the large ones fall: with "k"
// ahead of "G", 5e9 would become 5e6 k. Each small limit is a hundred divisors, so 5e-8 becomes 50
// n but 2e-7 becomes 0.2 µ.
const SiPrefixRule siPrefixRules[] = {
    {1e-10, 0.0, 1e-12, L"p"},
    {1e-7, 0.0, 1e-9, L"n"},
    {1e-4, 0.0, 1e-6, L"\u00B5"},
    {0.1, 0.0, 1e-3, L"m"},
    {0.0, 1e9, 1e9, L"G"},
    {0.0, 1e6, 1e6, L"M"},
    {0.0, 1000.0, 1000.0, L"k"},
};

}  // namespace

AxisDescription::AxisDescription(const Base::String& axisName, const Base::String& axisUnit, int axisSize,
                                 double axisLength, double axisOffset, bool axisTraceRev)
    : name(axisName), unit(axisUnit), size(axisSize), length(axisLength), offset(axisOffset), traceRev(axisTraceRev)
{
}

AxisDescription::~AxisDescription() = default;

bool AxisDescription::operator==(const AxisDescription& other) const
{
    return length == other.length && size == other.size && offset == other.offset && unit == other.unit &&
           name == other.name;
}

Base::String AxisDescription::applySiPrefix(const Base::String& unit, double* a, double* b)
{
    if (a == nullptr || b == nullptr) {
        return unit;
    }
    const double magnitudeA = std::fabs(*a);
    const double magnitudeB = std::fabs(*b);
    for (const SiPrefixRule& rule : siPrefixRules) {
        const bool applies = rule.below > 0.0 ? magnitudeA < rule.below && magnitudeB < rule.below
                                              : magnitudeA >= rule.atLeast && magnitudeB >= rule.atLeast;
        if (applies) {
            *a /= rule.divisor;
            *b /= rule.divisor;
            return Base::String(rule.prefix) + unit;
        }
    }
    // Reached when the ends suit no common rule: 0 and 3000 have the mean 1500 and become 0 and 3
    // k, while 0 and 1500 stay.
    if ((magnitudeA + magnitudeB) / 2.0 >= 1000.0) {
        *a /= 1000.0;
        *b /= 1000.0;
        return Base::String(L"k") + unit;
    }
    return unit;
}

void AxisDescription::normalizeUnit()
{
    Base::String suffix;
    // Only "dB" goes to the look-up; what follows it, such as the "m" of "dBm", is put back at the
    // end.
    if (unit.compare(0, 2, L"dB") == 0) {
        suffix = Base::String(unit.substr(2));
        unit = Base::String(L"dB");
    }
    Base::String symbol = Base::UnitTypeConverter().getUnitSymbol(unit);
    const bool keptAsWritten = unit == L"cts" || unit == L"cts/s" || unit == L"mV";
    if (keptAsWritten) {
        symbol = unit;
    }
    // "mV" already carries its prefix: a second one ("mmV", "kmV") would name no unit.
    const bool rangeKept = symbol.empty() || symbol == L"eV" || symbol == L"dB" || unit == L"deg" || unit == L"s" ||
                           unit == L"mV";
    if (!rangeKept) {
        // The ends are scaled rather than offset and length, since the prefix must suit the values
        // shown: offset 1e-8 and length 4e-8 give the ends 10 and 50 with "n", hence offset 10 and
        // length 40.
        double start = offset;
        double end = offset + length;
        symbol = applySiPrefix(symbol, &start, &end);
        offset = snappedToInteger(start);
        length = snappedToInteger(end - start);
    }
    unit = symbol + suffix;
}

QString AxisDescription::getTitle() const
{
    const QString title = QString::fromStdWString(name);
    if (unit.empty() || unit == L" ") {
        return title;
    }
    return title + QStringLiteral(" [") + QString::fromStdWString(unit) + QStringLiteral("]");
}

}  // namespace Gui
