// The line plots: electron-spectroscopy spectra from a processor's values, scanning-probe curves
// from the bricklet's contents. Everything is computed here, on the caller's thread; the plot itself
// is built and printed on the GUI thread.
#include "PlugIns/Utilities/Pixmaps/PixmapRequest.h"

#include "Base/Units/Unit.h"
#include "Base/Units/UnitManager.h"
#include "Base/Values/Double.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Pixmaps/PixmapFailures.h"
#include "PlugIns/Utilities/Plots/CurvePlot.h"
#include "PlugIns/Utilities/Plots/GuiThreadCall.h"
#include "PlugIns/Utilities/Thumbnails/PixmapCreationException.h"

#include <algorithm>
#include <cmath>

namespace PlugIn {

// Null stands both for a missing axis and for a missing parameter, so callers may pass an optional
// axis unchecked. The result points into the entry's own map and is valid only while that entry
// keeps the parameter.
const Kestrelle::Session::Parameter* findParameter(const AxisEntry* entry, const std::wstring& name)
{
    if (entry == nullptr) {
        return nullptr;
    }
    const auto found = entry->parameters.find(name);
    return found == entry->parameters.end() ? nullptr : &found->second;
}

double readNumber(const Kestrelle::Session::Parameter& parameter)
{
    return Base::Double(Base::String(parameter.value)).toDouble();
}

namespace {

// The axis name up to its first ".", then the unit in brackets.
QString axisTitle(const AxisEntry& axis)
{
    const std::wstring& name = axis.name;
    return toQString(name.substr(0, name.find(L'.'))) + " [" + toQString(axis.descriptor.physicalUnit) + "]";
}

// The points are checked in every case, the scale limits only when the page fixes them. The line
// comes from the caller, so that the failure names the place that built the page rather than this
// helper.
void checkFinite(const CurvePage& page, int line)
{
    for (const CurvePage::Series& series : page.series) {
        for (const QPointF& point : series.points) {
            if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
                failPixmap<PixmapCreationException>(L"The curve has values that cannot be drawn.", line);
            }
        }
    }
    if (page.fixedScales &&
        !(std::isfinite(page.xMinimum) && std::isfinite(page.xMaximum) && std::isfinite(page.yMinimum) &&
          std::isfinite(page.yMaximum))) {
        failPixmap<PixmapCreationException>(L"The curve has values that cannot be drawn.", line);
    }
}

// The lambda holds its own copy of the page, so nothing on this stack is shared with the GUI
// thread. The result has exactly one entry; an image that came back null gives a null pixmap, not
// an empty list.
std::vector<QPixmap> printCurve(const CurvePage& page, const std::atomic<bool>* runningFlag)
{
    const QImage image = runOnGuiThread([page] { return renderCurvePage(page); }, runningFlag);
    return {image.isNull() ? QPixmap() : QPixmap::fromImage(image)};
}

// The energy of the set and kind that the exporter noted in "Current_Energy", and whether the
// intensity keeps its unit.
struct CurrentEnergy {
    double energy = 0.0;
    bool unitless = false;
};

// The note reads "set_kind" and points to a second parameter that holds the energy: "3_p" leads to
// "DEM_Peak_Energy.3", "3_B2" to "DEM_Background_Energy_2.3". Without a note, or when the
// parameter it leads to is missing, the energy stays 0.
CurrentEnergy readCurrentEnergy(const AxisEntry* kinetic)
{
    CurrentEnergy current;
    const Kestrelle::Session::Parameter* noted = findParameter(kinetic, L"Current_Energy");
    if (noted == nullptr) {
        return current;
    }
    const std::wstring& text = noted->value;
    const size_t separator = text.find(L'_');
    const std::wstring set = text.substr(0, separator);
    // A note without "_" has an empty kind, which ends in the unitless branch below. The kind is
    // compared in lower case.
    const std::wstring kind =
        separator == std::wstring::npos ? std::wstring() : Base::String(text.substr(separator + 1)).toLower();
    std::wstring name;
    if (kind == L"p") {
        name = L"DEM_Peak_Energy." + set;
    } else if (kind == L"b" || kind == L"b1") {
        name = L"DEM_Background_Energy_1." + set;
    } else if (kind == L"b2") {
        // "pmb" keeps the unit but looks up no energy; a kind that is none of the listed ones
        // loses the unit as well.
        name = L"DEM_Background_Energy_2." + set;
    } else if (kind != L"pmb") {
        current.unitless = true;
    }
    if (!name.empty()) {
        if (const Kestrelle::Session::Parameter* energy = findParameter(kinetic, name)) {
            current.energy = readNumber(*energy);
        }
    }
    return current;
}

// A parameter of the kinetic axis by its plain name, else by its name indexed with the request's
// parameter index.
const Kestrelle::Session::Parameter* findIndexed(const AxisEntry* kinetic, const std::wstring& name, int index)
{
    // With index 2, "Transmission_Mode" is looked up first and "Transmission_Mode.2" after it. A
    // null axis gives null from both lookups.
    if (const Kestrelle::Session::Parameter* plain = findParameter(kinetic, name)) {
        return plain;
    }
    return findParameter(kinetic, name + L"." + std::to_wstring(index));
}

}  // namespace

// Places the values at equal steps, so the work lies in finding the start and step of the x axis.
// Without an index axis they come from an energy axis. With one, the cases are tried in order: a
// channel number axis gives energies from the dispersion, a line scan gives distances, and
// anything else is numbered from 1. The bricklet may be null here; it is then not taken for a line
// scan.
std::vector<QPixmap> PixmapRequest::createSpectrumPixmap(const CountedValues& data, BrickletInfo* bricklet,
                                                         Kestrelle::Session* /*session*/, const PixmapSize& /*size*/,
                                                         AxisInfo* axes)
{
    const std::vector<double>& values = data.values;
    if (values.size() < 2) {
        failPixmap<BrickletProcException>(L"Not enough data available to export bricklet.",
                                          L"Not enough data available to export object.", __LINE__);
    }
    if (axes == nullptr) {
        failPixmap<Base::Exception>(L"No valid axes information found.", __LINE__);
    }
    const AxisEntry* kinetic = axes->getKineticAxis();
    const AxisEntry* index = axes->getIndexAxis();
    const AxisEntry* channels = axes->getChannelNumberAxis();
    const AxisEntry* energyIndex = axes->getEnergyIndexAxis();

    CurvePage page;
    double start = 0.0;
    double step = 0.0;
    if (index == nullptr) {
        // An energy index axis with a single value has no usable step, so the kinetic axis takes
        // over then.
        if (energyIndex != nullptr && energyIndex->descriptor.valueCount > 1) {
            page.xTitle = QStringLiteral("Kinetic Energy [eV]");
            start = energyIndex->descriptor.physicalStart;
            step = energyIndex->descriptor.physicalIncrement;
        } else if (kinetic != nullptr) {
            page.xTitle = axisTitle(*kinetic);
            start = kinetic->descriptor.physicalStart;
            step = kinetic->descriptor.physicalIncrement;
        } else {
            failPixmap<Base::Exception>(L"No valid axes information found.", __LINE__);
        }
    }
    CurrentEnergy current;
    if (index != nullptr && kinetic != nullptr) {
        current = readCurrentEnergy(kinetic);
    }
    if (index != nullptr && channels != nullptr) {
        page.xTitle = QStringLiteral("Kinetic Energy [eV]");
        const Kestrelle::Session::Parameter* mode = findIndexed(kinetic, L"Transmission_Mode", m_parameterIndex);
        const Kestrelle::Session::Parameter* value = findIndexed(kinetic, L"Transmission_Value", m_parameterIndex);
        const double transmission = value == nullptr ? 0.0 : readNumber(*value);
        double factor = transmission;
        // In mode "0" the transmission value is itself the factor. In any other mode, or without
        // one, the factor is the energy divided by it, which is why 0 is refused only here: energy
        // 1000 and value 4 give 250.
        if (mode == nullptr || mode->value != L"0") {
            if (transmission == 0.0) {
                failPixmap<PixmapCreationException>(L"The transmission value of the spectrum is 0.", __LINE__);
            }
            factor = current.energy / transmission;
        }
        const int count = channels->descriptor.valueCount;
        const Kestrelle::Session::Parameter* slope = findParameter(channels, L"Dispersion_Slope");
        if (count >= 2 && slope != nullptr) {
            const Kestrelle::Session::Parameter* constant = findParameter(channels, L"Dispersion_Line_Constant");
            if (constant == nullptr) {
                failPixmap<PixmapCreationException>(L"The dispersion line constant of the spectrum is missing.",
                                                    __LINE__);
            }
            const double s = readNumber(*slope);
            const double c = readNumber(*constant);
            // Channels count from 1 to count, so the first lies at s + c and the last at count * s
            // + c. With energy 500, factor 100, s 0.01, c -0.03 and 5 channels the axis runs from
            // 498 to 502 in steps of 1.
            start = current.energy + factor * (s + c);
            const double end = current.energy + factor * (count * s + c);
            step = (end - start) / (count - 1);
        } else {
            // Without a dispersion there is no energy scale. The tiny step keeps the points at
            // distinct positions around the one energy: two values land 1e-9 below and 1e-9 above
            // it.
            start = current.energy - 1e-9;
            step = 2e-9;
        }
    } else if (index != nullptr && bricklet != nullptr && bricklet->isLineScan()) {
        page.xTitle = QString::fromWCharArray(L"Distance [\u00b5m]");
        start = 0.0;
        if (const Kestrelle::Session::Parameter* length = findParameter(index, L"Line_Scan_Length")) {
            const int clocks = index->descriptor.valueCount;
            if (clocks < 2) {
                failPixmap<PixmapCreationException>(L"The line scan has fewer than two points.", __LINE__);
            }
            // The length is scaled by a million to match the micrometre title and spread over the
            // gaps between the points: 0.002 with 5 clocks gives 2000 / 4 = 500 per step. The
            // check above keeps the divisor from being 0.
            step = readNumber(*length) * 1000000.0 / (clocks - 1);
        }
    } else if (index != nullptr) {
        page.xTitle = axisTitle(*index);
        start = 1.0;
        step = 1.0;
    }
    page.yTitle =
        current.unitless ? QStringLiteral("Intensity []") : "Intensity [" + toQString(axes->getChannelUnit()) + "]";
    CurvePage::Series series;
    series.pen = QPen(QBrush(Qt::black, Qt::SolidPattern), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    series.points.reserve(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        series.points.append(QPointF(start + static_cast<double>(i) * step, values[i]));
    }
    page.series.push_back(std::move(series));
    // Comes last, so that it catches bad values from the data as well as those that parameters
    // brought into start and step.
    checkFinite(page, __LINE__);
    return printCurve(page, m_runningFlag);
}

// Draws from the raw contents of the bricklet and ignores the passed values. The bricklet must not
// be null, as it is used unchecked; missing axes end in the failure below.
std::vector<QPixmap> PixmapRequest::createCurvePlotPixmap(const CountedValues& /*data*/, BrickletInfo* bricklet,
                                                          Kestrelle::Session* session, const PixmapSize& /*size*/,
                                                          AxisInfo* axes)
{
    const AxisEntry* trigger = axes == nullptr ? nullptr : axes->getFirstAxis();
    if (trigger == nullptr) {
        failPixmap<Base::Exception>(L"Trigger axis is missing.", __LINE__);
    }
    void* handle = bricklet->getBricklet();
    const QString xName = toQString(axes->getTriggerAxisName());
    QString xUnit = toQString(trigger->descriptor.physicalUnit);
    const QString yName = toQString(axes->getChannelName());
    QString yUnit = toQString(axes->getChannelUnit());
    // Compared on the channel's own unit, before yUnit is replaced: the values are converted to
    // volts further down, and the unit search has to start from "V" to match them.
    const bool decibels = axes->getChannelUnit() == L"dB_V";
    if (decibels) {
        yUnit = QStringLiteral("V");
    }

    // The contents are copied out before they are unloaded, so that the conversion below does not
    // read from the session's buffer. Missing contents leave the list empty, and the plot then has
    // axes but no curve.
    std::vector<int> raw;
    {
        const int* contents = nullptr;
        int count = 0;
        session->loadBrickletContents(handle, &contents, &count);
        if (contents != nullptr && count > 0) {
            raw.assign(contents, contents + count);
        }
        session->unloadBrickletContents(handle);
    }
    std::vector<double> values;
    values.reserve(raw.size());
    for (int value : raw) {
        const double physical = session->toPhysical(value, handle);
        // Undoes 20 * log10: 20 dB become 10 V, -40 dB become 0.01 V.
        values.push_back(decibels ? std::pow(10.0, physical / 20.0) : physical);
    }

    double low = 0.0;
    double high = 0.0;
    // An empty range has no smallest element to read, so the limits stay 0.
    if (!values.empty()) {
        const auto range = std::minmax_element(values.begin(), values.end());
        low = *range.first;
        high = *range.second;
    }
    const Base::UnitManager& units = Base::UnitManager::getInstance();
    const Base::Unit& yPreferred =
        units.getPreferredUnit(std::max(std::fabs(low), std::fabs(high)), Base::String(yUnit.toStdWString()));
    // The limits were taken from the unscaled values and must be divided along with them, or the
    // curve would leave its axis.
    if (yPreferred.factor != 1.0) {
        for (double& value : values) {
            value /= yPreferred.factor;
        }
        low /= yPreferred.factor;
        high /= yPreferred.factor;
        yUnit = toQString(yPreferred.symbol);
    }

    // A triangular trigger runs out and back within its clocks, so half of them make up the axis:
    // 10 clocks are 5 positions, each passed twice.
    const bool mirrored = trigger->descriptor.triangular;
    const int points = mirrored ? trigger->descriptor.valueCount / 2 : trigger->descriptor.valueCount;
    double start = trigger->descriptor.physicalStart;
    double step = trigger->descriptor.physicalIncrement;
    double end = start + step * (points - 1);
    // The end with the larger magnitude picks the unit. Start, step and end are then divided
    // together, since the points are built from the first two and the axis from the first and
    // last.
    const Base::Unit& xPreferred =
        units.getPreferredUnit(std::max(std::fabs(start), std::fabs(end)), Base::String(xUnit.toStdWString()));
    if (xPreferred.factor != 1.0) {
        start /= xPreferred.factor;
        step /= xPreferred.factor;
        end /= xPreferred.factor;
        xUnit = toQString(xPreferred.symbol);
    }

    CurvePage page;
    CurvePage::Series forward;
    CurvePage::Series backward;
    size_t next = 0;
    // The running position in the values is shared by both loops, so a curve that was cut short
    // just ends early. With 5 positions and 7 values the forward curve takes values 0 to 4, and
    // the backward curve puts values 5 and 6 at positions 4 and 3.
    for (int i = 0; i < points && next < values.size(); ++i, ++next) {
        forward.points.append(QPointF(start + i * step, values[next]));
    }
    if (mirrored) {
        for (int i = points - 1; i >= 0 && next < values.size(); --i, ++next) {
            backward.points.append(QPointF(start + i * step, values[next]));
        }
    }
    // All three at once: a "%" and digit in the channel name are part of the name, not a place.
    page.title =
        QStringLiteral("%1 %2-%3")
            .arg(yName, QString::number(bricklet->getRunCycleCount()), QString::number(bricklet->getScanCycleCount()));
    page.xTitle = QStringLiteral("%1 [%2]").arg(xName, xUnit);
    page.yTitle = QStringLiteral("%1 [%2]").arg(yName, yUnit);
    // The x axis spans the whole trigger range even if fewer values exist. Minimum and maximum are
    // sorted because a negative increment puts the end below the start.
    page.fixedScales = true;
    page.xMinimum = std::min(start, end);
    page.xMaximum = std::max(start, end);
    page.yMinimum = low;
    page.yMaximum = high;
    // The second pair of colours needs both the curve type and a predecessor bricklet; a
    // phase/amplitude curve without one is drawn like any other curve.
    const bool phaseAmplitude = session->getType(handle) == Kestrelle::Session::BTC_PhaseAmplitudeCurve &&
        session->getPredecessorBricklet(handle, nullptr) != nullptr;
    forward.pen = QPen(phaseAmplitude ? Qt::cyan : Qt::green);
    backward.pen = QPen(phaseAmplitude ? Qt::darkYellow : Qt::yellow);
    if (!forward.points.isEmpty()) {
        page.series.push_back(std::move(forward));
    }
    if (!backward.points.isEmpty()) {
        page.series.push_back(std::move(backward));
    }
    checkFinite(page, __LINE__);
    return printCurve(page, m_runningFlag);
}

}  // namespace PlugIn
