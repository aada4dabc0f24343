/*
 * Builds the point lists for curves that come from more than one bricklet. For a signal over time,
 * processData joins the forward curves of the whole bricklet list into point list 2, and
 * appendBricklet later extends that list in place, so processData has to run first: the append
 * continues from its points and its stored range. Both turn the curve over when the channel's
 * scale is inverting, using the sum of minimum and maximum as the mirror sum. The phase/amplitude
 * processor instead copies point list 0, which an earlier curve run must have filled, next to the
 * partner's curve.
 */
#include "Main/Processing/SignalOverTimeBrickletDataProcessor.h"

#include "Main/Processing/LoadedBricklet.h"

#include "Store/Kestrelle/Views/ViewSnapshot.h"

#include <limits>
#include <memory>

namespace Main {

void SignalOverTimeBrickletDataProcessor::processData(const int32_t*, int)
{
    QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    if (list.isEmpty()) {
        // An empty list means the own bricklet alone; the append goes to a local copy, so the
        // processed data's list stays empty.
        list.append(brickletDescriptor);
    }
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    int32_t ownIndex = 0;
    QVector<QPointF> concatenation;
    const Store::ChunkCCS::ChannelDescription* channel = nullptr;
    for (int i = 0; i < list.size(); ++i) {
        Store::BrickletDescriptor* bricklet = list[i];
        if (bricklet == nullptr) {
            continue;
        }
        std::vector<int32_t> forward;
        std::vector<int32_t> backward;
        {
            // The inner block ends the life of the loaded bricklet as soon as its curves are
            // copied out, so no two bricklets of the list are held by this loop at once.
            const LoadedBricklet loaded(bricklet);
            readCurveData(loaded.getValues(), loaded.getCount(), bricklet, forward, backward, channel);
        }
        QVector<QPointF> piece;
        toPointList(forward, piece, minimum, maximum);
        for (const QPointF& point : piece) {
            // The x values of the pieces are dropped and counted anew: pieces of 3 and 2 points
            // get x = 0 to 4 without a gap.
            concatenation.append(QPointF(concatenation.size(), point.y()));
        }
        if (bricklet == brickletDescriptor) {
            // The position counts null entries too: in the list {a, null, own} the variant is 2
            // although two curves were joined. It stays 0 if the own bricklet is not listed.
            ownIndex = i;
        }
    }
    // An inverting scale turns the whole curve about its final range, so that the pieces stay
    // at one height.
    if (channel != nullptr && toPhysicalValue(maximum, *channel) - toPhysicalValue(minimum, *channel) < 0) {
        mirrorPointList(concatenation, minimum + maximum);
    }
    processedData->getPointList2() = concatenation;
    // If the list held nothing but null entries, the limits still have their reversed start
    // values, so the stored range is left as it was.
    if (channel != nullptr) {
        processedData->setMinimumValue(minimum);
        processedData->setMaximumValue(maximum);
    }
    processedData->setVariant(ownIndex);
}

void SignalOverTimeBrickletDataProcessor::appendBricklet(Store::BrickletDescriptor* bricklet)
{
    if (bricklet == nullptr) {
        return;
    }
    QVector<QPointF>& stored = processedData->getPointList2();
    // The size is taken before anything is appended, since it is the x value of the first new
    // point.
    const int x0 = stored.size();
    const double oldMinimum = processedData->getMinimum();
    const double oldMaximum = processedData->getMaximum();
    double minimum = oldMinimum;
    double maximum = oldMaximum;
    std::vector<int32_t> forward;
    std::vector<int32_t> backward;
    const Store::ChunkCCS::ChannelDescription* channel = nullptr;
    {
        const LoadedBricklet loaded(bricklet);
        readCurveData(loaded.getValues(), loaded.getCount(), bricklet, forward, backward, channel);
    }
    QVector<QPointF> piece;
    toPointList(forward, piece, minimum, maximum);
    minimum = std::min(oldMinimum, minimum);
    maximum = std::max(oldMaximum, maximum);
    if (toPhysicalValue(maximum, *channel) - toPhysicalValue(minimum, *channel) < 0) {
        // The stored points were turned about the old range: they move with it, the new ones are
        // turned about the new one.
        const double shift = (minimum + maximum) - (oldMinimum + oldMaximum);
        // With an old range of 0 to 10, a raw height of 3 is stored as 7. If the new range is -2
        // to 10, the shift is -2 and the point moves to 5, which is 8 - 3, the same as mirroring
        // it about the new range.
        for (QPointF& point : stored) {
            point.setY(point.y() + shift);
        }
        mirrorPointList(piece, minimum + maximum);
    }
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
    for (int k = 0; k < piece.size(); ++k) {
        stored.append(QPointF(x0 + k, piece[k].y()));
    }
}

void PhaseAmplitudeBrickletDataProcessor::processData(const int32_t*, int)
{
    const QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    Store::BrickletDescriptor* partner = nullptr;
    // The first entry that is neither null nor the own bricklet is the partner; further entries
    // are ignored.
    for (Store::BrickletDescriptor* bricklet : list) {
        if (bricklet != nullptr && bricklet != brickletDescriptor) {
            partner = bricklet;
            break;
        }
    }
    std::unique_ptr<LoadedBricklet> loaded;
    if (partner != nullptr) {
        loaded = std::make_unique<LoadedBricklet>(partner);
    }
    // Other types count as the first component; a pair's bricklet without views is listed nowhere.
    int component = 0;
    if (brickletDescriptor->getBrickletType() == Store::BrickletDescriptor::PhaseAmplitudeCurve) {
        const Store::ViewSnapshot* views = brickletDescriptor->getViewSnapshot();
        component = views != nullptr ? views->getAtomicNumber(L"AmplPhase_V3") : -1;
    }
    // A missing view snapshot gives -1, which also counts as second here.
    const bool second = component != 0;
    std::vector<int32_t> forward;
    std::vector<int32_t> backward;
    const Store::ChunkCCS::ChannelDescription* channel = nullptr;
    if (loaded) {
        readCurveData(loaded->getValues(), loaded->getCount(), partner, forward, backward, channel);
        loaded.reset();
    }
    processedData->setVariant(second ? 1 : 2);
    // These limits serve the mirroring below and are not stored, so the partner's range does not
    // replace the one in the processed data.
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    if (second) {
        processedData->getPointList2() = processedData->getPointList0();
        toPointList(forward, processedData->getPointList3(), minimum, maximum);
        return;
    }
    processedData->getPointList3() = processedData->getPointList0();
    toPointList(forward, processedData->getPointList2(), minimum, maximum);
    // Without a partner the channel stays null, so it has to be tested before it is dereferenced.
    if (channel != nullptr && !processedData->getPointList2().isEmpty() &&
        toPhysicalValue(maximum, *channel) - toPhysicalValue(minimum, *channel) < 0) {
        mirrorPointList(processedData->getPointList2(), minimum + maximum);
    }
}

}  // namespace Main
