/*
 * Draws images with markers at the positions where multipoint data was taken, and explains them in
 * tool tips. prepareDisplay reads the dependant bricklets, and addMarkers sorts the readings into
 * single points and whole sets. paint draws those and records the area of each marker, which
 * getToolTip searches later, so tool tips reflect the last painting. A processor, looked up once
 * and cached, serves the set and image selections. The two derived kinds differ here only in
 * object name and registration.
 */
#include "Main/PreviewerKinds/ESpImagePreviewers.h"

#include "Main/Application/MainLog.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/ESpDemImageBrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Main {

// The property sheets tell the ESp image kinds apart by these classes.
[[maybe_unused]] const bool espImagePreviewerKindsRegistered =
    (registerPreviewerKind<ESpDemImagePreviewer>(PreviewerKind::ESpDemImage),
     registerPreviewerKind<ESpImagePreviewer>(PreviewerKind::ESpImage),
     registerPreviewerKind<ESpRawDemImagePreviewer>(PreviewerKind::ESpRawDemImage), true);

namespace {

const wchar_t* const inconsistentMultipointText =
    L"Cannot display point markers due to inconsistent definitions of Multipoint Data";

bool isFiniteMarkerPoint(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// The first free sequence number from d on, past the markers from i on that carry it.
int nextFreeSequence(const QVector<ESpDemImagePreviewer::PointMarker>& markers, int i, int d)
{
    // With sequences 0, 1, 3 and a start at 0, the result is 2. The index is a copy, so the
    // caller's cursor does not move.
    while (i < markers.size() && markers[i].sequence == d) {
        ++d;
        ++i;
    }
    return d;
}

}  // namespace

ESpDemImagePreviewer::ESpDemImagePreviewer(ProcessedBrickletData* data)
    : ImagePreviewer(data), ESpImagePropertiesHolder(this)
{
    setObjectName(QStringLiteral("SamImagePreviewer"));
}

ESpDemImagePreviewer::~ESpDemImagePreviewer()
{
    // The map owns its records, which addMarkers allocates.
    qDeleteAll(multipointSets);
    multipointSets.clear();
}

void ESpDemImagePreviewer::prepareDisplay()
{
    ImagePreviewer::prepareDisplay();
    QVector<MultipointReading> readings;
    for (const Store::BrickletDescriptor* dependant : dependantBricklets) {
        if (dependant == nullptr) {
            continue;
        }
        MultipointReading reading;
        reading.read = dependant->getMultiPointSupplementaryData(&reading.record);
        reading.chunk = dependant->getChunkMarkerMultiPointSupplementaryData();
        reading.name = toQString(dependant->getDisplayString());
        // A failed read is kept as a reading too; addMarkers makes no marker from it.
        readings.append(reading);
    }
    addMarkers(readings);
    idCount = 1;
}

// A point index of -1 means that the record stands for a whole set; another index picks one point
// of it. Chunks of both sorts share one list, and a chunk's place in it becomes the sequence
// number of its single points.
void ESpDemImagePreviewer::addMarkers(const QVector<MultipointReading>& readings)
{
    if (!readings.isEmpty()) {
        setOperationPositionsAvailable(true);
    }
    for (const MultipointReading& reading : readings) {
        if (reading.read) {
            const Store::MultiPointSupplementaryData& record = reading.record;
            const int index = record.pointIndex;
            if (index == -1) {
                if (chunks.contains(reading.chunk)) {
                    // A second whole set from the same chunk is not stored; it only makes paint
                    // leave the names off all sets.
                    duplicateSetMarker = true;
                } else {
                    chunks.append(reading.chunk);
                    // A set of the same name is replaced and its old record freed; for a new name
                    // this deletes null, which does nothing. The record is copied because the
                    // reading lasts no longer than the caller's list.
                    delete multipointSets.value(reading.name);
                    multipointSets.insert(reading.name, new Store::MultiPointSupplementaryData(record));
                }
            } else {
                // The index has to lie within both coordinate arrays: with 5 x and 4 y values,
                // index 4 is refused. The exception ends the loop, and markers added before it
                // stay.
                if (index < 0 || static_cast<size_t>(index) >= record.physicalX.size() ||
                    static_cast<size_t>(index) >= record.physicalY.size()) {
                    BASE_TRACE(getPackageName(), Base::Error,
                               L"Index exceeds the size of multiPointData array - line " << __LINE__ << L" in "
                                                                                         << sourceFileName(__FILE__));
                    BASE_ERRLOG(getPackageName(), Base::Error, inconsistentMultipointText);
                    throw Base::Exception(inconsistentMultipointText);
                }
                if (!chunks.contains(reading.chunk)) {
                    chunks.append(reading.chunk);
                }
                PointMarker marker;
                marker.direction = record.dataIdInfo.itemIndex;
                marker.position =
                    QPointF(record.physicalX[static_cast<size_t>(index)], record.physicalY[static_cast<size_t>(index)]);
                // Points of the third chunk get sequence 2, which the tool tip shows as "Seq. 3".
                marker.sequence = chunks.indexOf(reading.chunk);
                marker.pointIndex = index;
                marker.name = reading.name;
                singlePointMarkers.append(marker);
            }
            setOperationPositionsAvailable(true);
        }
        tools.append(ToolTip);
    }
}

void ESpDemImagePreviewer::setIds(const QVector<int>& newIds)
{
    ImagePreviewer::setIds(newIds);
}

void ESpDemImagePreviewer::drawPointMarker(QPainter* painter, const QRect& plot, QPointF position,
                                           const MarkerKey::first_type& key, const QString& name)
{
    if (!isFiniteMarkerPoint(position)) {
        BASE_TRACE(L"Main", Base::Warning, L"ESpDemImagePreviewer: a marker position is not finite; skipped");
        return;
    }
    // Taken before mapToPlot turns the position into plot coordinates. The tool tip shows this
    // distance from the scan offset: 5 µm with an offset of 2 µm reads as 3 µm.
    const QPointF relative(position.x() - xScan.offset, position.y() - yScan.offset);
    mapToPlot(plot, position);
    drawMarker(painter, plot, position, 1);
    // A null name gives an empty list, by which getToolTip knows to leave out the name and its
    // colon.
    markerToolTips.append(ToolTipData<MarkerKey>({position}, qMakePair(key, relative),
                                                 name.isNull() ? QStringList() : QStringList{name}));
}

void ESpDemImagePreviewer::paint(QPainter* painter, int id, const QRect& target)
{
    // Done before the early return, so hidden markers leave no tool tips behind.
    markerToolTips.clear();
    const QRect plot = paintImage(painter, id, target, getAspectRatio());
    if (!isOperationPositionsShown()) {
        return;
    }
    for (const PointMarker& marker : singlePointMarkers) {
        if (getIdForDirection(marker.direction) == id) {
            drawPointMarker(painter, plot, marker.position, qMakePair(marker.sequence, marker.pointIndex), marker.name);
        }
    }
    int cursor = 0;
    // Whole sets take sequence numbers that the single points leave free. With single markers of
    // sequences 0 and 2, the sets get 1, 3, 4 and so on, in the order of their names.
    int d = singlePointMarkers.isEmpty() ? 0 : nextFreeSequence(singlePointMarkers, 0, 0);
    for (auto entry = multipointSets.constBegin(); entry != multipointSets.constEnd(); ++entry) {
        const Store::MultiPointSupplementaryData& record = **entry;
        if (getIdForDirection(record.dataIdInfo.itemIndex) == id) {
            // The shorter coordinate array limits the points, so that each one has both x and y.
            const size_t count = std::min(record.physicalX.size(), record.physicalY.size());
            for (size_t k = 0; k < count; ++k) {
                drawPointMarker(painter, plot, QPointF(record.physicalX[k], record.physicalY[k]),
                                qMakePair(d, static_cast<int>(k)), duplicateSetMarker ? QString() : entry.key());
            }
        }
        // The number advances for sets of another id as well, so a set keeps its number whichever
        // id is painted.
        if (cursor >= singlePointMarkers.size()) {
            ++d;
        } else {
            ++cursor;
            d = nextFreeSequence(singlePointMarkers, cursor, d + 1);
        }
    }
}

// Builds a table row for each marker under the position. Inactive tool tips leave the text
// untouched.
bool ESpDemImagePreviewer::getToolTip(QPointF position, QString& text)
{
    if (!toolTipActive) {
        return false;
    }
    QString lead;
    int lastSequence = -1;
    int lastPoint = -1;
    bool result = false;
    for (const ToolTipData<MarkerKey>& record : markerToolTips) {
        if (!record.getArea().toRectF().contains(position)) {
            continue;
        }
        const QStringList& names = record.getTexts();
        const QString separator = names.isEmpty() ? QString() : QStringLiteral(": ");
        const MarkerKey key = record.getContent().second;
        // An empty lead marks the first hit. It starts the text afresh with the position line, so
        // the coordinates shown are those of the first marker hit, even when several overlap.
        if (lead.isEmpty()) {
            double x = key.second.x();
            double y = key.second.y();
            QString xUnit;
            QString yUnit;
            scaleToSiPrefix(xUnit, L"m", x);
            scaleToSiPrefix(yUnit, L"m", y);
            text = QStringLiteral("<table style='white-space:pre'><tr><td>Position: (x,y) = </td><td>(%1 %2, %3 "
                                  "%4)</td></tr></table>")
                       .arg(x, 0, 'g', -1)
                       .arg(xUnit)
                       .arg(y, 0, 'g', -1)
                       .arg(yUnit);
            lead = QStringLiteral("<table style='white-space:pre'><tr>");
        }
        const int s = key.first.first;
        const int k = key.first.second;
        // Repeated numbers are left blank. Hits with keys (0, 0), (0, 1) and (2, 1) read "Seq. 1,
        // Pt. 1", then "Pt. 2" alone, then "Seq. 3, Pt. 2"; both numbers are shown counting from
        // 1.
        if (s == lastSequence) {
            text += k == lastPoint ? lead + QStringLiteral("<td></td><td></td>")
                                   : QStringLiteral("%1<td></td><td>Pt. %2%3</td>").arg(lead).arg(k + 1).arg(separator);
        } else {
            text +=
                QStringLiteral("%1<td>Seq. %2, </td><td>Pt. %3%4</td>").arg(lead).arg(s + 1).arg(k + 1).arg(separator);
        }
        // The name is escaped because the tool tip is HTML, where a "<" in it would start a tag.
        text += names.isEmpty() ? QStringLiteral("</tr>")
                                : QStringLiteral("<td>%1</td></tr>").arg(names.front().toHtmlEscaped());
        result = true;
        lastSequence = s;
        lastPoint = k;
        lead = QStringLiteral("<tr>");
    }
    text += QStringLiteral("</table>");
    return result;
}

// Looks the processor up on first use. If there is none, or it is of another kind, the cast leaves
// null and the next call tries again. Data that is not null is handed over on every call, not just
// the first.
BrickletDataProcessor* ESpDemImagePreviewer::getProcessor(ProcessedBrickletData* data)
{
    if (cachedProcessor == nullptr) {
        cachedProcessor =
            dynamic_cast<ESpDemImageBrickletDataProcessor*>(PreviewManager::getInstance().getProcessor(this));
    }
    if (cachedProcessor != nullptr && data != nullptr) {
        cachedProcessor->setProcessedBrickletData(data);
    }
    return cachedProcessor;
}

void ESpDemImagePreviewer::setProcessorPBSetIndex(int index)
{
    // Does not look the processor up: the index has no effect until getProcessor has found one.
    if (cachedProcessor != nullptr) {
        cachedProcessor->setSelectedSet(index);
    }
}

void ESpDemImagePreviewer::setProcessorImageSelection(int method)
{
    if (cachedProcessor == nullptr) {
        // Null fetches the processor without changing the data it works on.
        getProcessor(nullptr);
    }
    if (cachedProcessor != nullptr) {
        cachedProcessor->setDisplayMode(method);
    }
}

std::map<int, Base::String> ESpDemImagePreviewer::getPBSetNameMap() const
{
    return cachedProcessor != nullptr ? cachedProcessor->getSetLabels() : std::map<int, Base::String>();
}

QMap<int, QList<int>> ESpDemImagePreviewer::getPBSetMap() const
{
    QMap<int, QList<int>> sets;
    if (cachedProcessor == nullptr) {
        return sets;
    }
    const QMultiMap<int, int> planes = cachedProcessor->getSetPlanes();
    for (const int set : planes.uniqueKeys()) {
        QList<int> regions = planes.values(set);
        // QMultiMap returns the values of a key with the latest inserted first, so planes inserted
        // as 2 and 4 come as 4, 2 and are sorted to 2, 4.
        std::sort(regions.begin(), regions.end());
        sets.insert(set, regions);
    }
    return sets;
}

ESpImagePreviewer::ESpImagePreviewer(ProcessedBrickletData* data) : ESpDemImagePreviewer(data)
{
    // Replaces the name that the base constructor has just set.
    setObjectName(QStringLiteral("ESpImagePreviewer"));
}

ESpRawDemImagePreviewer::ESpRawDemImagePreviewer(ProcessedBrickletData* data) : ESpDemImagePreviewer(data)
{
    setObjectName(QStringLiteral("XPSImagePreviewer"));
}

}  // namespace Main
