#ifndef PLUGINUTILITIES_IMAGEBRICKLETDATAPROCESSOR_H
#define PLUGINUTILITIES_IMAGEBRICKLETDATAPROCESSOR_H

#include "PlugIns/Utilities/Processors/BrickletDataProcessor.h"

namespace PlugIn {

// Scanning-probe images (2D SPM, Path Spectroscopy): one colour-index image per scan direction,
// after the sign of the transfer function and, for topography channels (unit "m" or "Meter"), the
// configured background subtraction.
class ImageBrickletDataProcessor : public BrickletDataProcessor {
public:
    enum BackgroundMode : int32_t {
        BackgroundNone = 0,
        BackgroundSimple = 1,
        BackgroundLeastSquares = 2,
        BackgroundLinewise = 3
    };

    ImageBrickletDataProcessor(Kestrelle::Session* session, ProcessedBrickletData* record);
    ~ImageBrickletDataProcessor() override;

    void processData(const std::vector<double>& data) override;

    int32_t getBackgroundMode() const { return _backgroundMode; }

    // "Main.ImageBrickletDataProcessor.DefaultBackgroundSubtraction" ("Simple" 1, "Advanced" 2,
    // "Linewise" 3, its default; any other text 0), read once per module.
    static int32_t readBackgroundSubtractionMode();
    // The mode of a setting text, exact and case-sensitive.
    static int32_t toBackgroundMode(const std::wstring& text);

    void setupDirections(const Kestrelle::Session::AxisDescriptor& x, const Kestrelle::Session::AxisDescriptor& y,
                         DirectionImageSet& set, std::vector<int32_t> images[4]);
    void backgroundSubtractionSimple(std::vector<int32_t>& image, const DirectionImageSet& set, int32_t direction);
    void backgroundSubtractionLeastSquares(std::vector<int32_t>& image, const DirectionImageSet& set,
                                           int32_t direction);
    void backgroundSubtractionLinewise(std::vector<int32_t>& image, const DirectionImageSet& set, int32_t direction);

protected:
    // Whether the transfer function turns the data round; a missing parameter counts as
    // `missingParameter` (1 for scanning-probe images, 0 for electron-spectroscopy images).
    bool isInverted(double missingParameter);
    void setBackgroundMode(int32_t mode) { _backgroundMode = mode; }

    // Holds the bricklet's raw values from load to unload, as given or negated, and how many of them
    // may be read (never more than were loaded).
    class RawValues {
    public:
        RawValues(Kestrelle::Session* session, void* bricklet, size_t requested);
        ~RawValues();
        RawValues(const RawValues&) = delete;
        RawValues& operator=(const RawValues&) = delete;

        void negate();
        const int32_t* data() const { return values; }
        int32_t size() const { return count; }

    private:
        Kestrelle::Session* session;
        void* bricklet;
        const int32_t* values = nullptr;
        int32_t count = 0;
        std::vector<int32_t> negated;
    };

private:
    int32_t _backgroundMode = BackgroundNone;
};

// Electron-spectroscopy images: one forward-down image of the axes' full sizes, no background
// correction.
class EspImageBrickletDataProcessor : public ImageBrickletDataProcessor {
public:
    EspImageBrickletDataProcessor(Kestrelle::Session* session, ProcessedBrickletData* record);

    void processData(const std::vector<double>& data) override;
};

}  // namespace PlugIn

#endif
