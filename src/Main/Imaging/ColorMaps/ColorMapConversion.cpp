/*
 * Derives the factor and offset that carry a data range linearly onto colour indices. Setting a
 * range stores both ends and recomputes at once, so the two numbers always belong to the range
 * last set.
 */
#include "Main/Imaging/ColorMaps/ColorMapConversion.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"

#include <cmath>

KESTRELLE_IMAGING_BEGIN

void ColorMapConversion::setRange(double newMinimum, double newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
    calculateConversion();
}

void ColorMapConversion::calculateConversion()
{
    const double span = maximum - minimum;
    // With 256 levels the range 100 to 355 gives factor 1 and offset -100. A span near zero cannot
    // be divided by, so a flat range is scaled from zero to its maximum instead: 50 to 50 gives
    // factor 5.1, and the value 50 lands on index 255.
    if (std::fabs(span) > 1e-5) {
        factor = (levels - 1) / span;
        offset = -factor * minimum;
    } else if (std::fabs(maximum) > 1e-5) {
        factor = (levels - 1) / maximum;
        offset = 0.0;
    } else {
        // The whole range lies at zero: with 256 levels a value of 0 becomes -255, which
        // toColorIndex raises to index 0.
        factor = 1.0;
        offset = 1.0 - levels;
    }
    // Floating-point traps stay masked: what would have trapped shows as a result that is not finite.
    if (!std::isfinite(factor) || !std::isfinite(offset)) {
        const Base::String text(L"ColorMapConversion::calculateConversion: "
                                L"while calculating the color map conversion numbers "
                                L"an unroverable error occured.");
        BASE_TRACE(KESTRELLE_IMAGING_PACKAGE, Base::Error, text);
        throw Base::MathException(text);
    }
    if (factor > 1e9) {
        BASE_TRACE(KESTRELLE_IMAGING_PACKAGE, Base::Info,
                   L"ColorMapConversion::calculateConversion: " << L"factor=" << factor << L" > 1.E9 for min="
                                                                << minimum << L", max=" << maximum);
    }
    if (offset > 1e9) {
        BASE_TRACE(KESTRELLE_IMAGING_PACKAGE, Base::Info,
                   L"ColorMapConversion::calculateConversion: " << L"offset=" << offset << L" > 1.E9 for min="
                                                                << minimum << L", max=" << maximum);
    }
}

KESTRELLE_IMAGING_END
