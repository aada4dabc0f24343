/*
 * Holds one bricklet's processed data, ids and display settings, and gives the default behaviour
 * that previewers of particular bricklet kinds override. Construction fixes the bricklet type from
 * the descriptor, then setIds attaches the previewer to its places. Text queries go through
 * readBricklet, so a bricklet without file data gives empty strings instead of a call to the
 * store. The display setters drop the cached pixmaps before changing their flag, and the two area
 * functions build the hover shapes used for tool tips.
 */
#include "Main/Previewers/Previewer.h"

#include "Main/Application/MainLog.h"
#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QDebug>
#include <QPainter>

namespace Main {

namespace {

// The store answers run cycle, scan cycle, names and texts only of a bricklet read from a file.
const Store::BrickletDescriptor* readBricklet(const Store::BrickletDescriptor* descriptor)
{
    // Folds two cases into one null result, no descriptor and a descriptor without a chunk, so
    // callers need a single check.
    return descriptor != nullptr && descriptor->getChunkBricklet() != nullptr ? descriptor : nullptr;
}

// The caller passes its own line number, because __LINE__ used in here would point at this helper.
[[noreturn]] void failToolTips(const Base::String& text, int line)
{
    // The specific reason goes to the trace alone; the log entry and the exception carry the
    // general text.
    BASE_TRACE(getPackageName(), Base::Error,
               text << L" - line " << line << L" in " << sourceFileName(__FILE__));
    BASE_ERRLOG(getPackageName(), Base::Error, L"Error implementing toolTips");
    throw Base::Exception(L"Error implementing toolTips");
}

}  // namespace

// Accepts null data: the type is then Unset and getBrickletDescriptor() returns null. The place
// count stays 0 and the bricklet list stays empty on this path.
Previewer::Previewer(ProcessedBrickletData* data) : processedData(data)
{
    setObjectName(QStringLiteral("Previewer"));
    const Store::BrickletDescriptor* descriptor = data != nullptr ? data->getBrickletDescriptor() : nullptr;
    brickletType = descriptor != nullptr ? descriptor->getBrickletType() : Store::BrickletDescriptor::Unset;
    // The type is stored as a plain int, so it is cast back to the enumeration for the name
    // lookup.
    brickletTypeName = toQString(Store::BrickletDescriptor::brickletTypeToString(
        static_cast<Store::BrickletDescriptor::enBrickletType>(brickletType)));
}

// The delegated constructor runs first, so processedData and the type are already set in the body.
// The wrapper made here is freed by the destructor.
Previewer::Previewer(const Store::BrickletDescriptor* descriptor, int placeCount)
    : Previewer(new ProcessedBrickletData(const_cast<Store::BrickletDescriptor*>(descriptor), nullptr, false))
{
    // At least one place is requested: 0 or a negative count becomes 1.
    idCount = placeCount < 1 ? 1 : placeCount;
    if (descriptor != nullptr) {
        bricklets.push_back(descriptor);
        processedData->setBricklets({const_cast<Store::BrickletDescriptor*>(descriptor)});
    }
}

Previewer::~Previewer()
{
    // Pointers handed out by getProcessedData() end their life here, so callers must not delete
    // them or keep them longer than the previewer.
    delete processedData;
}

void Previewer::prepareDisplay() { }

QPixmap Previewer::renderPixmap(int /*id*/)
{
    return QPixmap();
}

void Previewer::paint(QPainter* /*painter*/, int /*id*/, const QRect& /*target*/) { }

bool Previewer::hasSameData(const QVariant& data, int id) const
{
    // An id that is not held never matches, not even against an invalid QVariant, which a
    // comparison with getData() would accept.
    const auto found = idContents.constFind(id);
    // QVariant's equality converts between types (a number equals its text); the type must match.
    return found != idContents.constEnd() && found->userType() == data.userType() && *found == data;
}

QString Previewer::getDisplayString() const
{
    const Store::BrickletDescriptor* descriptor = readBricklet(getBrickletDescriptor());
    return descriptor == nullptr ? QString() : toQString(descriptor->getDisplayString());
}

int Previewer::getDirectionCode(int id) const
{
    return idDirections.value(id, 0);
}

// Replaces the whole list and resets the first id to its front, so a different choice through
// setFirstId must be made after this call.
void Previewer::setIds(const QVector<int>& newIds)
{
    if (newIds.isEmpty()) {
        return;
    }
    ids = newIds;
    firstId = newIds.front();
}

QString Previewer::getRunScanCycle()
{
    const Store::BrickletDescriptor* descriptor = readBricklet(getBrickletDescriptor());
    if (descriptor == nullptr) {
        return QString();
    }
    // Both numbers are written in base 10 without padding: run cycle 12 and scan cycle 3 give
    // "12-3".
    return QStringLiteral("%1-%2").arg(descriptor->getRunCycle(), 0, 10).arg(descriptor->getScanCycle(), 0, 10);
}

void Previewer::appendBricklet(const Store::BrickletDescriptor* /*bricklet*/) { }

ProcessedBrickletData* Previewer::getProcessedData()
{
    return processedData;
}

// Changes the caller's rectangle in place and returns the same one, so a second call shrinks it
// again. The setters move one edge each: a 200 by 150 rectangle at (0, 0) becomes 135 by 85 at
// (53, 25).
QRect& Previewer::adjustPlotRect(QRect& rect)
{
    rect.setLeft(rect.left() + 53);
    rect.setRight(rect.right() - 12);
    rect.setTop(rect.top() + 25);
    rect.setBottom(rect.bottom() - 40);
    return rect;
}

const Store::BrickletDescriptor* Previewer::getBrickletDescriptor() const
{
    return processedData != nullptr ? processedData->getBrickletDescriptor() : nullptr;
}

QString Previewer::getChannelGroupName()
{
    const Store::BrickletDescriptor* descriptor = readBricklet(getBrickletDescriptor());
    return descriptor == nullptr ? QString() : toQString(descriptor->getChannelGroupName());
}

void Previewer::setLogarithmicScaled(bool logarithmic)
{
    setCacheValid(false);
    logarithmicScaled = logarithmic;
    qDebug().noquote() << (logarithmic ? QStringLiteral("Logarithmic ") : QStringLiteral("Linear ")) +
            QStringLiteral("scaled");
}

// Passing true only sets the flag and leaves the cached pixmaps as they are; passing false also
// removes the pixmaps of all ids.
void Previewer::setCacheValid(bool valid)
{
    cacheValid = valid;
    if (!valid) {
        pixmapCache.clear();
    }
}

void Previewer::setRunScanCycleShown(bool shown)
{
    setCacheValid(false);
    runScanCycleState = shown;
}

void Previewer::setChannelNameShown(bool shown)
{
    setCacheValid(false);
    channelNameState = shown;
}

void Previewer::setAxesShown(bool shown)
{
    setCacheValid(false);
    // The state is stored before the scales are switched, so anything that asks hasAxes() during
    // that call gets the new value.
    axesState = shown;
    setScalesVisible(shown);
}

QRectF Previewer::pointArea(const QVector<QPointF>& points)
{
    if (points.size() != 1) {
        failToolTips(L"Incorrect usage of method, vector must contain exactly 1 point", __LINE__);
    }
    const QPointF& p = points.front();
    // The point (10, 20) gives the square from (6, 16) to (14, 24).
    return QRectF(p.x() - 4.0, p.y() - 4.0, 8.0, 8.0);
}

QPolygonF Previewer::lineArea(const QVector<QPointF>& points)
{
    if (points.size() != 2) {
        failToolTips(L"Incorrect usage of method, vector must contain exactly 2 points", __LINE__);
    }
    // The normal starts at the first point, so adding this offset to its ends gives the corners at
    // the second point. For (0, 0) to (10, 0) the corners are about (0, -4), (0, 4), (10, -4) and
    // (10, 4).
    const QPointF d = points[1] - points[0];
    QLineF normal = QLineF(points[0], points[1]).normalVector();
    normal.setLength(4.0);
    QLineF opposite = normal;
    opposite.setAngle(normal.angle() + 180.0);
    // In this order the outline crosses itself between the ends of the segment.
    return QPolygonF({normal.p2(), opposite.p2(), normal.p2() + d, opposite.p2() + d});
}

}  // namespace Main
