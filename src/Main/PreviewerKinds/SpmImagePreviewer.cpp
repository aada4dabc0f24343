/*
 * Paints an SPM image and, on top of it, numbered markers for the curves and paths that were
 * measured on it. Preparation sorts the dependent bricklets into one position list per kind and
 * picks the kind to show at first. Each painting then draws the chosen kind, keeping the entries
 * whose scan direction belongs to the id being painted, and records a tool tip area for each
 * marker drawn. The tool tip lookup searches just those records, so its answers belong to the
 * latest painting.
 */
#include "Main/PreviewerKinds/SpmImagePreviewer.h"

#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QDebug>
#include <QPolygonF>

#include <cmath>

namespace Main {

// The property sheets tell the SPM image kind apart by this class.
[[maybe_unused]] const bool spmImagePreviewerKindRegistered =
    (registerPreviewerKind<SpmImagePreviewer>(PreviewerKind::SpmImage), true);

namespace {

bool isFinitePoint(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// "(x,y)=(2.5 nm, 0.725 nm)": each coordinate with the SI prefix that suits it.
QString positionText(double x, double y)
{
    QString xUnit;
    QString yUnit;
    // Each coordinate is scaled on its own, so one text can carry two different prefixes.
    ImagePreviewer::scaleToSiPrefix(xUnit, L"m", x);
    ImagePreviewer::scaleToSiPrefix(yUnit, L"m", y);
    return QStringLiteral("(x,y)=(%1 %2, %3 %4)").arg(x, 0, 'g', -1).arg(xUnit).arg(y, 0, 'g', -1).arg(yUnit);
}

}  // namespace

SpmImagePreviewer::SpmImagePreviewer(ProcessedBrickletData* data) : ImagePreviewer(data)
{
    setObjectName(QStringLiteral("SpmImagePreviewer"));
}

SpmImagePreviewer::~SpmImagePreviewer()
{
    spsPositions.clear();
    forcePositions.clear();
    atMaLocations.clear();
    pointToolTips.clear();
    lineToolTips.clear();
}

void SpmImagePreviewer::prepareDisplay()
{
    // The base prepares first; the background mode then starts from the variant the processed data
    // carries.
    ImagePreviewer::prepareDisplay();
    setBackgroundSubtractionMode(processedData->getVariant());
    takeOperations(dependantBricklets);
}

// Calling this again adds to the lists and flags, it does not reset them. A kind counts as
// available as soon as one bricklet of it depends on the image, even if that bricklet yields no
// position; the kind can then be chosen but draws nothing for it.
void SpmImagePreviewer::takeOperations(const std::vector<const Store::BrickletDescriptor*>& dependants)
{
    if (!dependants.empty()) {
        operationPositionsAvailable = true;
    }
    for (const Store::BrickletDescriptor* dependant : dependants) {
        if (dependant == nullptr) {
            continue;
        }
        switch (dependant->getBrickletType()) {
        case Store::BrickletDescriptor::SPMSpectroscopy:
        case Store::BrickletDescriptor::ForceCurve: {
            const bool force = dependant->getBrickletType() == Store::BrickletDescriptor::ForceCurve;
            QVector<Store::SpsPosition>& positions = force ? forcePositions : spsPositions;
            Store::SpsPosition position;
            if (dependant->getSpsPosition(&position) && !positions.contains(position)) {
                positions.append(position);
            }
            (force ? forceCurvesAvailable : spsCurvesAvailable) = true;
            break;
        }
        case Store::BrickletDescriptor::AtomManipulation: {
            Store::ProfileLocations locations;
            if (dependant->getProfileLocations(&locations) && !atMaLocations.contains(locations)) {
                atMaLocations.append(locations);
            }
            atMaCurvesAvailable = true;
            break;
        }
        default: break;
        }
        // Reached for dependants of other types too, so any dependant that is not null brings the
        // tool tip tool; the check keeps it from being listed twice.
        if (!tools.contains(ToolTip)) {
            tools.append(ToolTip);
        }
    }
    // The kind shown at first follows a fixed precedence: with force curves and manipulation paths
    // but no spectroscopy, force curves are chosen. Without any of the three the value falls back
    // to SpsCurves, which draws nothing while its flag is false.
    operationCurveType = spsCurvesAvailable ? SpsCurves
        : forceCurvesAvailable              ? ForceCurves
        : atMaCurvesAvailable               ? AtMaCurves
                                            : SpsCurves;
}

void SpmImagePreviewer::paint(QPainter* painter, int id, const QRect& target)
{
    paintImage(painter, id, target, getAspectRatio());
}

QRect SpmImagePreviewer::paintImage(QPainter* painter, int id, const QRect& target, double aspectRatio)
{
    // Dropping the old records first keeps tool tips from answering for markers of another id or
    // plot size. The base has to paint before the markers, both to lie beneath them and to supply
    // the plot rectangle they are mapped into.
    pointToolTips.clear();
    lineToolTips.clear();
    const QRect plot = ImagePreviewer::paintImage(painter, id, target, aspectRatio);
    if (operationPositionsShown && spsCurvesAvailable && operationCurveType == SpsCurves) {
        drawPositions(painter, id, plot, spsPositions);
    }
    if (operationPositionsShown && forceCurvesAvailable && operationCurveType == ForceCurves) {
        drawPositions(painter, id, plot, forcePositions);
    }
    if (operationPositionsShown && atMaCurvesAvailable && operationCurveType == AtMaCurves) {
        drawPaths(painter, id, plot);
    }
    return plot;
}

void SpmImagePreviewer::drawPositions(QPainter* painter, int id, const QRect& plot,
                                      const QVector<Store::SpsPosition>& positions)
{
    // Counts the markers drawn, not the list entries: if entries one and three belong to this id
    // and entry two does not, they are numbered 1 and 2. The same curve can therefore bear another
    // number when the list or the id changes.
    int n = 0;
    for (const Store::SpsPosition& position : positions) {
        if (getIdForDirection(position.dataIdInfo.itemIndex) != id) {
            continue;
        }
        QPointF p(position.physicalX, position.physicalY);
        if (!isFinitePoint(p)) {
            BASE_TRACE(L"Main", Base::Warning, L"SpmImagePreviewer: a marker position is not finite; skipped");
            continue;
        }
        // Taken before mapToPlot, which overwrites p with plot coordinates; the tool tip needs the
        // physical distance from the scan offset.
        const QPointF relative(p.x() - xScan.offset, p.y() - yScan.offset);
        mapToPlot(plot, p);
        drawMarker(painter, plot, p, 1);
        ++n;
        pointToolTips.append(ToolTipData<QPair<int, QPointF>>({p}, qMakePair(n, relative)));
    }
}

void SpmImagePreviewer::drawPaths(QPainter* painter, int id, const QRect& plot)
{
    int n = 0;
    for (const Store::ProfileLocations& locations : atMaLocations) {
        if (getIdForDirection(locations.dataIdInfo.itemIndex) != id) {
            continue;
        }
        QPointF a(locations.physicalX1, locations.physicalY1);
        QPointF b(locations.physicalX2, locations.physicalY2);
        if (!isFinitePoint(a) || !isFinitePoint(b)) {
            BASE_TRACE(L"Main", Base::Warning, L"SpmImagePreviewer: a path position is not finite; skipped");
            continue;
        }
        const QPointF offset(xScan.offset, yScan.offset);
        // Both ends are made relative to the scan offset while a and b still hold physical
        // coordinates; the mapping below replaces them.
        const QLineF key(a - offset, b - offset);
        mapToPlot(plot, a);
        mapToPlot(plot, b);
        drawArrow(painter, plot, QLineF(a, b), 1);
        ++n;
        lineToolTips.append(ToolTipData<QPair<int, QLineF>>({a, b}, qMakePair(n, key)));
    }
}

void SpmImagePreviewer::setToolTipActive(bool /*active*/)
{
    toolTipActive = true;
}

void SpmImagePreviewer::setOperationPositionsShown(bool shown)
{
    // The markers are part of the painted image, so a cached rendering would go on showing the
    // previous state.
    setCacheValid(false);
    operationPositionsShown = shown;
}

bool SpmImagePreviewer::getToolTip(QPointF position, QString& text)
{
    if (!toolTipActive) {
        return false;
    }
    // Within each list the first hit wins, which is the lowest number where markers overlap. The
    // path search runs even after a point was found and then overwrites its text. Without a hit,
    // text is left as the caller passed it.
    bool found = false;
    for (const auto& record : pointToolTips) {
        if (record.getArea().toRectF().contains(position)) {
            const QPair<int, QPointF> key = record.getContent().second;
            text = QStringLiteral("%1: ").arg(key.first) + positionText(key.second.x(), key.second.y());
            found = true;
            break;
        }
    }
    for (const auto& record : lineToolTips) {
        const QPolygonF area = record.getArea().value<QPolygonF>();
        if (area.containsPoint(position, Qt::WindingFill)) {
            qDebug() << "incidentArea: " << area;
            qDebug() << "pos: " << position;
            const QPair<int, QLineF> key = record.getContent().second;
            text = QStringLiteral("<table style='white-space:pre'><tr><td>%1:</td><td>Start</td><td>%2</td></tr>"
                                  "<tr><td></td><td>End</td><td>%3</td></tr></table>")
                       .arg(key.first)
                       .arg(positionText(key.second.x1(), key.second.y1()))
                       .arg(positionText(key.second.x2(), key.second.y2()));
            found = true;
            break;
        }
    }
    return found;
}

}  // namespace Main
