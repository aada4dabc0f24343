/*
 * Carries a processing result as plain state: a processor writes through the reference getters and
 * setters, and readers fetch the same members afterwards. Nothing ties the members together, so
 * whoever fills an image must also set the matching size, range and flags. There is no locking
 * either, so filling has to be finished before another thread reads.
 */
#ifndef MAIN_PROCESSING_PROCESSEDBRICKLETDATA_H
#define MAIN_PROCESSING_PROCESSEDBRICKLETDATA_H

#include <QPointF>
#include <QVector>

#include <cstdint>
#include <vector>

namespace Store {
// A forward declaration is enough, since the class only stores and passes pointers.
class BrickletDescriptor;
}

// The displayable result of processing one bricklet: curves as point lists, the images of the scan
// directions as 8-bit colour-index images, the data range, the image size and a handful of flags.
// Created empty by a requester, filled once by a processor run, read by previewers and thumbnails.
class ProcessedBrickletData {
public:
    // The list is copied and may be null, which leaves the chain empty.
    ProcessedBrickletData(Store::BrickletDescriptor* descriptor, const QVector<Store::BrickletDescriptor*>* bricklets,
                          bool fromDrop);
    // Copies duplicate the curves and images but share the descriptors, so each copy depends on
    // the same descriptors staying alive.
    ProcessedBrickletData(const ProcessedBrickletData&) = default;
    ProcessedBrickletData& operator=(const ProcessedBrickletData&) = default;

    // Whether any point list or image holds something.
    bool hasData() const;

    Store::BrickletDescriptor* getBrickletDescriptor() const { return brickletDescriptor; }
    // Returns a copy of the list; changes to it reach this object only through setBricklets.
    QVector<Store::BrickletDescriptor*> getBricklets() const { return bricklets; }
    void setBricklets(const QVector<Store::BrickletDescriptor*>& list) { bricklets = list; }

    // The point list getters hand out the member itself, so a caller appends in place and a
    // reference must not outlive this object.
    QVector<QPointF>& getPointList0() { return pointLists[0]; }
    QVector<QPointF>& getPointList1() { return pointLists[1]; }
    QVector<QPointF>& getPointList2() { return pointLists[2]; }
    QVector<QPointF>& getPointList3() { return pointLists[3]; }
    QVector<QPointF>& getPointList4() { return pointLists[4]; }
    QVector<QPointF>& getPointList5() { return pointLists[5]; }
    QVector<QPointF>& getPointList6() { return pointLists[6]; }
    QVector<QPointF>& getPointList7() { return pointLists[7]; }

    // Also writable in place; the number matches the direction order noted at imageData.
    std::vector<unsigned char>& getImageData0() { return imageData[0]; }
    std::vector<unsigned char>& getImageData1() { return imageData[1]; }
    std::vector<unsigned char>& getImageData2() { return imageData[2]; }
    std::vector<unsigned char>& getImageData3() { return imageData[3]; }

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    void setWidth(int32_t value) { width = value; }
    void setHeight(int32_t value) { height = value; }
    int32_t getWidth2() const { return width2; }
    int32_t getHeight2() const { return height2; }
    void setWidth2(int32_t value) { width2 = value; }
    void setHeight2(int32_t value) { height2 = value; }
    int32_t getVariant() const { return variant; }
    void setVariant(int32_t value) { variant = value; }
    // This and the next getter return references and have no setter; the counts are changed
    // through them.
    int32_t& getMissingForwardPoints() { return missingForwardPoints; }
    int32_t& getMissingBackwardPoints() { return missingBackwardPoints; }
    double getMinimum() const { return minimum; }
    double getMaximum() const { return maximum; }
    void setMinimumValue(double value) { minimum = value; }
    void setMaximumValue(double value) { maximum = value; }

    bool isFwdUpIncomplete() const { return fwdUpIncomplete; }
    bool isFwdDownIncomplete() const { return fwdDownIncomplete; }
    bool isBwdUpIncomplete() const { return bwdUpIncomplete; }
    bool isBwdDownIncomplete() const { return bwdDownIncomplete; }
    void setFwdUpIncomplete(bool value) { fwdUpIncomplete = value; }
    void setFwdDownIncomplete(bool value) { fwdDownIncomplete = value; }
    void setBwdUpIncomplete(bool value) { bwdUpIncomplete = value; }
    void setBwdDownIncomplete(bool value) { bwdDownIncomplete = value; }
    bool isFullProcessing() const { return fullProcessing; }
    void setFullProcessing(bool value) { fullProcessing = value; }
    bool isReducedSize() const { return reducedSize; }
    void setReducedSize(bool value) { reducedSize = value; }
    bool isFromDrop() const { return fromDrop; }
    void setFromDrop(bool value) { fromDrop = value; }

private:
    // Owned by its result set, never freed here.
    Store::BrickletDescriptor* brickletDescriptor;
    // The processed bricklet's continuation chain in chain order; none owned.
    QVector<Store::BrickletDescriptor*> bricklets;
    // Unused lists stay empty, which hasData relies on.
    QVector<QPointF> pointLists[8];
    // 0 forward-up, 1 backward-up, 2 forward-down, 3 backward-down; rows padded to 4 bytes.
    std::vector<unsigned char> imageData[4];
    int32_t width = 0;
    int32_t height = 0;
    int32_t width2 = 0;
    int32_t height2 = 0;
    int32_t variant = 0;
    int32_t missingForwardPoints = 0;
    int32_t missingBackwardPoints = 0;
    // Both limits start at 0, so a range of 0 to 0 does not show whether a processor has set it.
    double minimum = 0.0;
    double maximum = 0.0;
    // The incomplete flags start out false, so a direction counts as complete until a setter says
    // otherwise.
    bool fwdUpIncomplete = false;
    bool fwdDownIncomplete = false;
    bool bwdUpIncomplete = false;
    bool bwdDownIncomplete = false;
    bool fullProcessing = false;
    bool reducedSize = false;
    bool fromDrop = false;
};

#endif
