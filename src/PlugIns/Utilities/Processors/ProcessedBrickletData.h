#ifndef PLUGINUTILITIES_PROCESSEDBRICKLETDATA_H
#define PLUGINUTILITIES_PROCESSEDBRICKLETDATA_H

#include <QPointF>
#include <QVector>

#include <array>
#include <cstdint>
#include <vector>

namespace PlugIn {

// What the bricklet data processors make of one bricklet, for the thumbnail creator and the plots:
// eight point lists (curves: 0 forward, 1 backward; volume data: both sweep halves of fwd-up, bwd-up,
// fwd-down and bwd-down), four colour-index images (fwd-up, bwd-up, fwd-down, bwd-down; rows padded to
// multiples of 4 bytes), the image and slice sizes, the curves' value range and four incomplete flags.
// The caller owns it; the processors fill it in place.
class ProcessedBrickletData {
public:
    explicit ProcessedBrickletData(void* handle) : bricklet(handle) { }

    void* getBricklet() const { return bricklet; }

    QVector<QPointF>& getPointList(int index) { return pointLists.at(static_cast<size_t>(index)); }
    QVector<QPointF>& getPointList0() { return pointLists[0]; }
    QVector<QPointF>& getPointList1() { return pointLists[1]; }
    QVector<QPointF>& getPointList2() { return pointLists[2]; }
    QVector<QPointF>& getPointList3() { return pointLists[3]; }
    QVector<QPointF>& getPointList4() { return pointLists[4]; }
    QVector<QPointF>& getPointList5() { return pointLists[5]; }
    QVector<QPointF>& getPointList6() { return pointLists[6]; }
    QVector<QPointF>& getPointList7() { return pointLists[7]; }

    // 0 fwd-up, 1 bwd-up, 2 fwd-down, 3 bwd-down.
    std::vector<uint8_t>& getImageData(int index) { return images.at(static_cast<size_t>(index)); }
    std::vector<uint8_t>& getImageData0() { return images[0]; }
    std::vector<uint8_t>& getImageData1() { return images[1]; }
    std::vector<uint8_t>& getImageData2() { return images[2]; }
    std::vector<uint8_t>& getImageData3() { return images[3]; }

    int32_t getWidth() const { return width; }
    void setWidth(int32_t value) { width = value; }
    int32_t getHeight() const { return height; }
    void setHeight(int32_t value) { height = value; }
    int32_t getSliceWidth() const { return sliceWidth; }
    void setSliceWidth(int32_t value) { sliceWidth = value; }
    int32_t getSliceHeight() const { return sliceHeight; }
    void setSliceHeight(int32_t value) { sliceHeight = value; }
    int32_t getMinimum() const { return minimum; }
    void setMinimum(int32_t value) { minimum = value; }
    int32_t getMaximum() const { return maximum; }
    void setMaximum(int32_t value) { maximum = value; }

    bool isIncompleteFwdUp() const { return incompleteFwdUp; }
    void setIncompleteFwdUp(bool value) { incompleteFwdUp = value; }
    bool isIncompleteFwdDown() const { return incompleteFwdDown; }
    void setIncompleteFwdDown(bool value) { incompleteFwdDown = value; }
    bool isIncompleteBwdUp() const { return incompleteBwdUp; }
    void setIncompleteBwdUp(bool value) { incompleteBwdUp = value; }
    bool isIncompleteBwdDown() const { return incompleteBwdDown; }
    void setIncompleteBwdDown(bool value) { incompleteBwdDown = value; }

private:
    void* bricklet;
    std::array<QVector<QPointF>, 8> pointLists;
    std::array<std::vector<uint8_t>, 4> images;
    int32_t width = 0;
    int32_t height = 0;
    int32_t sliceWidth = 0;
    int32_t sliceHeight = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    bool incompleteFwdUp = false;
    bool incompleteFwdDown = false;
    bool incompleteBwdUp = false;
    bool incompleteBwdDown = false;
};

}  // namespace PlugIn

#endif
