#ifndef MAIN_PROCESSING_IMAGEBRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_IMAGEBRICKLETDATAPROCESSOR_H

#include "Main/Processing/BrickletDataProcessor.h"

namespace Main {

// Turns a two-dimensional scanning-probe bricklet into up to four 8-bit images, one per scan
// direction, after removing the background with the configured method or the one the previewer sets.
class ImageBrickletDataProcessor : public BrickletDataProcessor {
public:
    enum BackgroundMethod { None = 0, Simple = 1, Advanced = 2, Linewise = 3 };

    explicit ImageBrickletDataProcessor(ProcessedBrickletData* data);

    void processData(const int32_t* values, int count) override;
    // Forward and up always; backward (half the width) for a "triangular" X axis, down (half the
    // height) for a "triangular" Y axis.
    virtual void setUpDirections(DirectionImageSet& set, const Store::ChunkCCS::AxisDescription& xAxis,
                                 const Store::ChunkCCS::AxisDescription& yAxis);

    void setBackgroundSubtraction(int method) { backgroundSubtraction = method; }
    int getBackgroundSubtraction() const { return backgroundSubtraction; }

    // "Main.ImageBrickletDataProcessor.DefaultBackgroundSubtraction" (default "Simple"), read from the
    // configuration once per program and mapped on every call.
    static int readDefaultBackgroundSubtraction();
    // "Simple" 1, "Advanced" 2, "Linewise" 3 (exact case), anything else 0.
    static int toBackgroundSubtraction(const Base::String& name);

    // The three levelling routines over one direction image of the set.
    void backgroundSubtractionSimple(std::vector<int32_t>& image, const DirectionImageSet& set, int direction);
    void backgroundSubtractionLeastSquares(std::vector<int32_t>& image, const DirectionImageSet& set, int direction);
    void backgroundSubtractionLinewise(std::vector<int32_t>& image, const DirectionImageSet& set, int direction);
    // The incomplete-line map of the direction code (none for other codes) and whether it is backward.
    static const QMap<int, int>* getIncompleteLines(const DirectionImageSet& set, int direction, bool& backward);

private:
    int backgroundSubtraction = Simple;
    bool unitChecked = false;
};

}  // namespace Main

#endif
